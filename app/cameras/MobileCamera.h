#pragma once

#include <string_view>

#include "app/cameras/CommonCamera.h"

namespace arl {
struct Touch;
}

namespace arl::app {

// The touch camera mode. One finger turns the view; a double tap and hold flies forward
// while the finger keeps steering; two fingers pan and zoom; three fingers landing in one
// frame ask for the next camera.
class MobileCamera final : public CameraMode {
public:
    static constexpr std::string_view kTypeName = "MobileCamera";

    float PanSpeed = 1.0f;   // world units per pixel of two-finger drag
    float ZoomSpeed = 1.0f;  // world units per pixel of change in finger spread

    void describe(Reflector& r) {
        CameraMode::describe(r);
        r("PanSpeed", PanSpeed);
        r("ZoomSpeed", ZoomSpeed);
    }

    bool CycleCamera(const Input& input) const override;
    CameraMotion CalculateNextTransform(const Input& input, float deltaTime, glm::vec3 right,
                                        glm::vec3 up, glm::vec3 forward) override;

    // The double-tap forward-flight latch. It belongs to the asset, so every controller
    // that refers to this asset shares it.
    bool Moving = false;

private:
    CameraMotion oneFinger(const Touch& touch, float deltaTime, glm::vec3 right, glm::vec3 forward);
    CameraMotion twoFingers(const Touch& a, const Touch& b, glm::vec3 right, glm::vec3 up,
                            glm::vec3 forward) const;
};

}  // namespace arl::app
