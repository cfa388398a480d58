#include "app/devscenes/Move.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"

namespace arl::app {

void Move::Start() { vLastPos = transform().position(); }

void Move::Update() {
    Transform& t = transform();
    const float dt = engine().time().deltaTime;
    vLastPos = t.position();
    fTime += dt * CurveSpeed;
    const float s = std::sin(fTime);
    t.setPosition(t.position() + glm::vec3((MoveSpeed + s) * dt, (MoveSpeed - s) * dt, 0.0f));
}

void Move::describe(Reflector& r) {
    r("CurveSpeed", CurveSpeed);
    r("MoveSpeed", MoveSpeed);
    r("fTime", fTime);
    r("vLastPos", vLastPos);
}

}  // namespace arl::app
