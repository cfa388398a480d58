#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/renderer.h"

namespace arl::app {

// What the sky-cycle lessons share: every frame one local Euler angle of `earth` becomes
// f = angle × 0.5 ÷ divisor, a fraction of a turn, which goes to the log and to the
// material of the own renderer, whose lesson shader draws the moon's phase or day and
// night from it.
class EarthCycle : public Behaviour {
public:
    // Whatever turns it drives the cycle.
    Ref<SceneObject> earth;

    void Start() override;
    void Update() override;
    void describe(Reflector& r) override;

protected:
    enum class Angle { Y = 1, Z = 2 };
    EarthCycle(Angle angle, float divisor) : angle_(angle), divisor_(divisor) {}

    // The day-and-night shaders read f as one float.
    virtual void show(Material& material, float f) const;

private:
    Angle angle_;
    float divisor_;
    Ref<Renderer> rend;
};

}  // namespace arl::app
