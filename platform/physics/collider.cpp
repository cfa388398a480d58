/*
 * Enters a collider into the physics world while it is enabled and turns its local form into world
 * measures. The world reads those measures at each step or ray cast, so edits to the form or scale
 * take effect then. It also reflects the form's fields.
 */
#include "platform/physics/collider.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/loop/engine.h"
#include "platform/physics/physics_world.h"

namespace arl {

void Collider::OnEnable() { engine().physics().add(*this); }

// Its pairs are dropped without OnTriggerExit on either side; enabling it again starts with a
// fresh OnTriggerEnter.
void Collider::OnDisable() { engine().physics().remove(*this); }

glm::vec3 Collider::worldMeasures() const {
    const glm::vec3 scale = glm::abs(transform().lossyScale());
    switch (shape()) {
        case Shape::Box: return glm::abs(form_.size) * scale * 0.5f;
        case Shape::Sphere:
            return {form_.radius * std::max({scale.x, scale.y, scale.z}), 0.0f, 0.0f};
        case Shape::Capsule: {
            const int axis = static_cast<int>(direction());
            // The larger cross scale keeps the capsule round: radius 0.5, height 2 along Y and
            // scale (1, 3, 2) give radius 1, length 6 and cylinder length 4.
            const float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float radius = form_.radius * radial;
            const float length = std::max(form_.height * scale[axis], 2.0f * radius);
            return {radius, length - 2.0f * radius, static_cast<float>(axis)};
        }
    }
    // Reached only when the stored number is none of the three shapes.
    return glm::vec3(0.0f);
}

void Collider::describe(Reflector& r) {
    r("shape", form_.shape, Domain::enumeration("a collider shape", Shape::Capsule));
    r("isTrigger", form_.isTrigger);
    r("center", form_.center);
    r("size", form_.size, Domain::notNegative());
    r("radius", form_.radius, Domain::notNegative());
    r("height", form_.height, Domain::notNegative());
    r("direction", form_.direction, Domain::enumeration("an axis", Axis::Z));
    // The names of the colliders' objects, in the order the last physics step told of them.
    r.state("touching", [this] {
        StateNames touching;
        // Empty while the collider is out of the physics world.
        for (const Collider* other : engine().physics().touching(*this))
            touching.names.push_back(other->object().name());
        return touching;
    });
}

}  // namespace arl
