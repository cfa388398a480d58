#include "platform/physics/collider.h"

#include "platform/loop/engine.h"
#include "platform/physics/physics_world.h"

namespace arl {

void Collider::OnEnable() { engine().physics().add(*this); }

void Collider::OnDisable() { engine().physics().remove(*this); }

void Collider::describe(Reflector& r) {
    r("shape", shape_, Domain::enumeration("a collider shape", Shape::Capsule));
    r("isTrigger", isTrigger_);
    r("center", center_);
    r("size", size_);
    r("radius", radius_, Domain::notNegative());
    r("height", height_, Domain::notNegative());
    r("direction", direction_, Domain::enumeration("an axis", Axis::Z));
}

}  // namespace arl
