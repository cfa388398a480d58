#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace arl::app {

enum class RotationAxes : std::int32_t { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

// Turns a camera from the pointer's movement on one or both axes, within angle limits,
// every physics step.
class MouseLook : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "MouseLook";

    // A RotationAxes by its number; content writes 0, 1 or 2.
    std::int32_t axes = static_cast<std::int32_t>(RotationAxes::MouseXAndY);
    float sensitivityX = 15.0f;
    float sensitivityY = 15.0f;
    float minimumX = -60.0f;
    float maximumX = 60.0f;
    float minimumY = -60.0f;
    float maximumY = 60.0f;
    Ref<SceneObject> camera;  // what turns

    float accumulatedX() const { return rotationX; }
    float accumulatedY() const { return rotationY; }

    void FixedUpdate() override;
    void describe(Reflector& r) override;

private:
    void lookXAndY();
    void lookY();

    float rotationY = 0.0f;
    float rotationX = 0.0f;
};

}  // namespace arl::app
