/*
 * Turns a held primary press into movement of the object across a plane. Update runs the cycle:
 * grab tests a new press with a ray cast and stores the hit point and an offset, then follow meets
 * the pointer's ray with the plane through that point and places the object. The stored values
 * belong to the current drag, so follow relies on a grab that succeeded.
 */
#include "platform/physics/plane_drag.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/loop/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/ui/pointer_dispatcher.h"

namespace arl {

void PlaneDrag::Update() {
    const Input& input = engine().input();
    if (!dragging_ && input.buttonWentDown(MouseButton::Primary))
        dragging_ = grab(input.pointerPosition());
    if (!dragging_) return;
    follow(input.pointerPosition());
    // Tested after follow, so the object still moves to the pointer's position in the frame of the
    // release.
    if (!input.buttonHeld(MouseButton::Primary)) dragging_ = false;
}

bool PlaneDrag::grab(glm::vec2 pointer) {
    if (engine().pointerEvents().objectUnder(pointer)) return false;
    const Camera* camera = Camera::main(engine());
    if (!camera) return false;
    RaycastHit hit;
    if (!engine().physics().raycast(camera->screenPointToRay(pointer), camera->farClipPlane, hit,
                                    false))
        return false;
    SceneObject& touched = hit.collider->object();
    if (&touched != &object() && !touched.isDescendantOf(object())) return false;
    planePoint_ = hit.point;
    grabOffset_ = transform().position() - hit.point;
    return true;
}

void PlaneDrag::follow(glm::vec2 pointer) {
    const Camera* camera = Camera::main(engine());
    if (!camera || glm::length(planeNormal_) == 0.0f) return;
    const Ray ray = camera->screenPointToRay(pointer);
    const glm::vec3 normal = glm::normalize(planeNormal_);
    const float facing = glm::dot(normal, ray.direction);
    // A ray along the plane, or one leaving it behind the camera, has no point under
    // the pointer: the object stays where it is.
    if (std::abs(facing) < 1e-6f) return;
    // Solves dot(origin + direction * along - planePoint_, normal) = 0. With the origin at height
    // 5, the plane at height 1, the normal up and facing -0.5, along is (1 - 5) / -0.5 = 8.
    const float along = glm::dot(planePoint_ - ray.origin, normal) / facing;
    if (along < 0.0f) return;
    transform().setPosition(ray.origin + ray.direction * along + grabOffset_);
}

void PlaneDrag::describe(Reflector& r) { r("planeNormal", planeNormal_); }

}  // namespace arl
