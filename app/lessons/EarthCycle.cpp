/*
 * Reads one local angle of earth each frame, scales it and hands it to show, which a subclass can
 * override to feed its shader differently.
 */
#include "app/lessons/EarthCycle.h"

#include "platform/core/log.h"
#include "platform/core/log_format.h"
#include "platform/core/scene_object.h"
#include "platform/loop/engine.h"

namespace arl::app {

void EarthCycle::Start() { rend = object().getComponent<Renderer>(); }

void EarthCycle::Update() {
    // The enum's values double as vector indices: Y is 1, Z is 2.
    const float angle = earth->transform().localEulerAngles()[static_cast<int>(angle_)];
    // With divisor 180, an angle of 90 degrees gives 0.25.
    const float f = angle * 0.5f / divisor_;
    engine().log().write(*this, logValue(f));
    show(rend->material(), f);
}

void EarthCycle::show(Material& material, float f) const {
    material.setFloat("Vector1_4385052A", f);
}

void EarthCycle::describe(Reflector& r) {
    r("rend", rend);
    r("earth", earth);
}

}  // namespace arl::app
