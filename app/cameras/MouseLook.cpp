/*
 * Turns a camera from mouse movement on each physics step, in one of three ways chosen by axes.
 * One way adds a turn to the current rotation without limits; the others accumulate clamped angles
 * in rotationX and rotationY and overwrite the local rotation with them.
 */
#include "app/cameras/MouseLook.h"

#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/loop/engine.h"

namespace arl::app {

namespace {

// Limits without wrapping: 370 between -360 and 360 becomes 360, not 10.
float clampAngle(float a, float lo, float hi) { return a < lo ? lo : a > hi ? hi : a; }

}  // namespace

void MouseLook::FixedUpdate() {
    switch (static_cast<RotationAxes>(axes)) {
        case RotationAxes::MouseX:
            camera->transform().rotate(kUp, engine().input().axis("Mouse X") * sensitivityX,
                                       Space::Self);
            break;
        case RotationAxes::MouseXAndY: lookXAndY(); break;
        default: lookY(); break;
    }
}

// Only on a frame in which the primary button went down: every physics step of that
// frame sees it.
void MouseLook::lookXAndY() {
    const Input& input = engine().input();
    if (!input.buttonWentDown(MouseButton::Primary)) return;
    rotationX += input.axis("Mouse X") * sensitivityX;
    // The stored angle itself is clamped, so overshoot is not saved up: with maximumY at 60, 58 +
    // 5 stays at 60, and a following -3 gives 57 at once.
    rotationY = clampAngle(rotationY + input.axis("Mouse Y") * sensitivityY, minimumY, maximumY);
    rotationX = clampAngle(rotationX, minimumX, maximumX);
    camera->transform().setLocalEulerAngles({rotationY, -rotationX, 0.0f});
}

void MouseLook::lookY() {
    rotationY =
        clampAngle(rotationY + engine().input().axis("Mouse Y") * sensitivityY, minimumY, maximumY);
    // Yaw and roll are written as zero, so any local turn about those axes is lost on each step.
    camera->transform().setLocalEulerAngles({-rotationY, 0.0f, 0.0f});
}

void MouseLook::describe(Reflector& r) {
    r("axes", axes);
    r("sensitivityX", sensitivityX);
    r("sensitivityY", sensitivityY);
    r("minimumX", minimumX);
    r("maximumX", maximumX);
    r("minimumY", minimumY);
    r("maximumY", maximumY);
    r.state("rotationY", rotationY);
    r.state("rotationX", rotationX);
    r("camera", camera);
}

}  // namespace arl::app
