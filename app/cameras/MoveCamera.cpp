/*
 * Reads the buttons first, then lets each mode left on move the transform, in the order turn, pan,
 * zoom. The modes are separate flags and can run together, but they share one mouseOrigin:
 * pressing a second button during a drag restarts the first drag's offset from the new point too.
 */
#include "app/cameras/MoveCamera.h"

#include <stdexcept>

#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/loop/engine.h"
#include "platform/render/camera.h"

namespace arl::app {

void MoveCamera::Update() {
    pressAndRelease();
    Transform& t = transform();
    if (isRotating) {
        const glm::vec3 v = viewportOffset();
        // Pitch goes about the camera's own right axis and yaw about world up, so a level camera
        // gains no roll. The pivot is its own position, so only the direction changes. At
        // turnSpeed 4, an offset of 0.25 across turns it 1 degree a frame.
        t.rotateAround(t.position(), t.right(), -v.y * turnSpeed);
        t.rotateAround(t.position(), kUp, v.x * turnSpeed);
    }
    if (isPanning) {
        const glm::vec3 v = viewportOffset();
        t.translate({v.x * panSpeed, v.y * panSpeed, 0.0f}, Space::Self);
    }
    if (isZooming) {
        const glm::vec3 v = viewportOffset();
        t.translate(v.y * zoomSpeed * t.forward(), Space::World);
    }
}

void MoveCamera::pressAndRelease() {
    const Input& input = engine().input();
    const glm::vec3 pointer{input.pointerPosition(), 0.0f};
    if (input.buttonWentDown(MouseButton::Primary)) {
        mouseOrigin = pointer;
        isRotating = true;
    }
    if (input.buttonWentDown(MouseButton::Secondary)) {
        mouseOrigin = pointer;
        isPanning = true;
    }
    if (input.buttonWentDown(MouseButton::Middle)) {
        mouseOrigin = pointer;
        isZooming = true;
    }
    // Comes after the presses, so a mode lasts only while its button still counts as held.
    if (!input.buttonHeld(MouseButton::Primary)) isRotating = false;
    if (!input.buttonHeld(MouseButton::Secondary)) isPanning = false;
    if (!input.buttonHeld(MouseButton::Middle)) isZooming = false;
}

glm::vec3 MoveCamera::viewportOffset() const {
    const Camera* main = Camera::main(engine());
    // Asked for only during a drag, so a scene without a main camera runs until the first press
    // and throws then.
    if (!main)
        throw std::runtime_error(
            "MoveCamera needs a main camera: an enabled Camera on an "
            "active object tagged \"MainCamera\"");
    const glm::vec3 pointer{engine().input().pointerPosition(), 0.0f};
    return main->screenToViewportPoint(pointer - mouseOrigin);
}

void MoveCamera::describe(Reflector& r) {
    r("turnSpeed", turnSpeed);
    r("panSpeed", panSpeed);
    r("zoomSpeed", zoomSpeed);
    r.state("mouseOrigin", mouseOrigin);
    r.state("isPanning", isPanning);
    r.state("isRotating", isRotating);
    r.state("isZooming", isZooming);
}

}  // namespace arl::app
