#pragma once

#include <string_view>

#include "app/cameras/CommonCamera.h"

namespace arl::app {

// The mouse-and-keyboard camera mode: the right button held turns the view with the
// pointer, W A S D E Q move, C asks for the next camera. Has no state of its own.
class DesktopCamera final : public CameraMode {
public:
    static constexpr std::string_view kTypeName = "DesktopCamera";

    bool CycleCamera(const Input& input) const override;
    CameraMotion CalculateNextTransform(const Input& input, float deltaTime, glm::vec3 right,
                                        glm::vec3 up, glm::vec3 forward) override;
};

}  // namespace arl::app
