/*
 * Turns the stick's push into a heading and moves the character by one of two routes, chosen by
 * hasRootMotion. Without root motion Update sets the agent's velocity; with it OnAnimatorMove
 * hands the animation's own step to the agent. Start has to run first, since it finds the animator
 * both routes rely on.
 */
#include "app/devscenes/TestCharacter.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "app/devscenes/main_camera.h"
#include "platform/core/log.h"
#include "platform/core/log_format.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/render/camera.h"

namespace arl::app {

namespace {

constexpr float kDampTime = 0.05f;  // seconds for the "x" parameter to follow the stick
constexpr float kDegreesPerRadian = 57.29578f;

}  // namespace

void TestCharacter::Start() {
    _animator = object().require<Animator>(*this);
    CheckRootMotion();
}

void TestCharacter::CheckRootMotion() {
    hasRootMotion = _animator->applyRootMotion();
    engine().log().write(*this, logValue(hasRootMotion));
}

void TestCharacter::Update() {
    const glm::vec2 v = joystick->value();
    const float dt = engine().time().deltaTime;
    _animator->setFloat("x", glm::length(v), kDampTime, dt);
    // Returns only after "x" has been fed, so the parameter still eases to zero once the stick is
    // let go, while the character keeps its last facing.
    if (approxEqual(glm::vec3(v, 0.0f), glm::vec3(0.0f))) return;
    const glm::quat target = heading(v);
    transform().setRotation(slerpClamped(transform().rotation(), target, rotationSpeed * dt));
    if (hasRootMotion) return;
    // Uses the target heading, not the current rotation, so the run goes the pushed way while the
    // body is still turning.
    const glm::vec3 dir = target * kForward;
    _agent->setVelocity(dir * _agent->speed() * glm::length(v));
}

// Handling the callback keeps the animator from moving the object itself, with root
// motion or without.
void TestCharacter::OnAnimatorMove() {
    if (hasRootMotion) _agent->move(_animator->deltaPosition());
}

glm::quat TestCharacter::heading(glm::vec2 push) const {
    const glm::vec3 f = mainCamera(*this).transform().forward();
    // Dropping y keeps the heading level however the camera is pitched.
    const glm::quat base = lookRotation({f.x, 0.0f, f.z}, kUp);
    // With x first, the angle is measured from stick-up towards the right: a push of (0, 1) gives
    // 0 degrees, (1, 0) gives 90 and (-1, 0) gives -90.
    const glm::quat offset = angleAxis(std::atan2(push.x, push.y) * kDegreesPerRadian, kUp);
    return base * offset;
}

void TestCharacter::describe(Reflector& r) {
    r("_agent", _agent);
    r("rotationSpeed", rotationSpeed);
    r("joystick", joystick);
    r.state("hasRootMotion", hasRootMotion);
}

}  // namespace arl::app
