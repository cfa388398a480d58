#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace arl::app {

// Draws a fan of `lineCount` spokes after each camera renders: from the object's origin
// to a circle of `radius` in its local x-y plane, shading from green to red, 80 % opaque.
class NewBehaviourScript : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "NewBehaviourScript";

    std::int32_t lineCount = 100;
    float radius = 3.0f;

    // Makes the line material shared by every fan, once for the run.
    static void CreateLineMaterial();
    // The shared line material, or null before the first fan is drawn.
    static const Material* sharedLineMaterial() { return lineMaterial.get(); }
    // Forgets the shared material, so a test starts as a fresh run does.
    static void resetLineMaterial() { lineMaterial.reset(); }

    void OnRenderObject() override;
    void describe(Reflector& r) override;

private:
    static inline std::unique_ptr<Material> lineMaterial;
};

}  // namespace arl::app
