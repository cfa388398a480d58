#include "app/lessons/MoonSystem.h"

#include <glm/vec4.hpp>

namespace arl::app {

// The phase shader takes f in its other slot for the last hundredth of a turn (z from
// 356.4 to 360 degrees).
void MoonSystem::show(Material& material, float f) const {
    const glm::vec4 phase =
        f > 0.99f && f < 1.0f ? glm::vec4(f, 0.0f, -1.0f, 0.0f) : glm::vec4(-1.0f, 0.0f, f, 0.0f);
    material.setVector("Vector3_BB28AB1D", phase);
}

}  // namespace arl::app
