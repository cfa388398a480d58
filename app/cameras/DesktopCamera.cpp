/*
 * One frame of mouse and key state becomes a motion, with the turn and the move worked out
 * independently. Key movement is scaled by frame time, while the mouse axes are used as they come.
 */
#include "app/cameras/DesktopCamera.h"

#include <array>
#include <utility>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace arl::app {

bool DesktopCamera::CycleCamera(const Input& input) const { return input.keyWentDown(Key::C); }

CameraMotion DesktopCamera::CalculateNextTransform(const Input& input, float deltaTime,
                                                   glm::vec3 right, glm::vec3 /*up*/,
                                                   glm::vec3 forward) {
    CameraMotion motion;
    if (input.buttonHeld(MouseButton::Secondary)) {
        const float mx = input.axis("Mouse X");
        const float my = input.axis("Mouse Y");
        // The right-hand factor acts first: pitch about the object's right axis, then yaw about
        // the fixed kUp.
        motion.rotation =
            angleAxis(mx * Camera.LookSpeed, kUp) * angleAxis(-my * Camera.LookSpeed, right);
    }
    // Keys do not add up: the last held key of this order sets the move.
    const float step = Camera.MoveSpeed * deltaTime;
    // E and Q use kUp, so they stay vertical however far the view is pitched.
    const std::array<std::pair<Key, glm::vec3>, 6> keys{{
        {Key::W, forward},
        {Key::S, -forward},
        {Key::A, -right},
        {Key::D, right},
        {Key::E, kUp},
        {Key::Q, -kUp},
    }};
    for (const auto& [key, direction] : keys)
        if (input.keyHeld(key)) motion.translation = direction * step;
    return motion;
}

}  // namespace arl::app
