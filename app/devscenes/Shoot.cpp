/*
 * On release, Update builds a ray from the pointer, casts it against the physics world and
 * instantiates the mark at the hit. The camera is looked up only then, so a missing one raises its
 * error on a shot, not while idle.
 */
#include "app/devscenes/Shoot.h"

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "app/devscenes/main_camera.h"
#include "platform/core/math.h"
#include "platform/input/input.h"
#include "platform/loop/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"

namespace arl::app {

namespace {

// From the hit point to the mark, in world axes whatever the surface's orientation.
constexpr glm::vec3 kMarkOffset{-0.02f, 0.02f, -0.03f};

}  // namespace

void Shoot::Update() {
    const Input& input = engine().input();
    if (!input.buttonWentUp(MouseButton::Primary)) return;
    const Ray ray = mainCamera(*this).screenPointToRay(input.pointerPosition());
    RaycastHit hit;
    if (!engine().physics().raycast(ray, shootDistance, hit)) return;
    // glm::rotation expects unit vectors, hence the normalize. On a floor with normal (0, 1, 0)
    // the result is the identity.
    engine().instantiate(*bulletHole, hit.point + kMarkOffset,
                         glm::rotation(kUp, glm::normalize(hit.normal)));
}

void Shoot::describe(Reflector& r) {
    r("bulletHole", bulletHole);
    r("shootDistance", shootDistance);
}

}  // namespace arl::app
