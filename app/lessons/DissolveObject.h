#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"

namespace arl::app {

// Drives a dissolve shader: a horizontal cut-off plane rises and falls through the model,
// half its height above and below the object's origin, in an endless 8-second cycle that
// starts at the origin and rises first. The object must carry a renderer.
class DissolveObject : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "DissolveObject";

    void Awake() override;
    void Update() override;
    void describe(Reflector& r) override;

private:
    void SetHeight(float height);

    // Passed to the shader unchanged.
    float noiseStrength = 0.25f;
    // World units; the plane travels half of it either side of the origin.
    float objectHeight = 1.0f;
    // The own renderer's own instance.
    Ref<Material> material;
};

}  // namespace arl::app
