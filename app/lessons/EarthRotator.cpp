/*
 * Turns the object by speed times the frame's duration, so the rate does not depend on the frame
 * rate.
 */
#include "app/lessons/EarthRotator.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/loop/engine.h"

namespace arl::app {

void EarthRotator::Update() {
    transform().rotate({0.0f, -speed * engine().time().deltaTime, 0.0f}, Space::Self);
}

void EarthRotator::describe(Reflector& r) { r("speed", speed); }

}  // namespace arl::app
