/*
 * Moves an object over the navigation mesh, by its velocity each frame or by a given offset at
 * once. Agents join the engine's navigation while enabled; advance() and move() both end in
 * moveOnMesh(), which asks the mesh for the reachable point and writes it to the transform.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/loop/engine.h"
#include "platform/navigation/navigation.h"

namespace arl {

namespace {

// Keeps the direction: speed 2 slowed by 0.5 scales the velocity by 0.75. A speed at or below
// `amount` gives zero, which avoids reversing and, at rest, dividing by zero.
glm::vec3 slowedBy(glm::vec3 velocity, float amount) {
    const float speed = glm::length(velocity);
    return speed <= amount ? glm::vec3(0.0f) : velocity * ((speed - amount) / speed);
}

}  // namespace

void NavMeshAgent::setSpeed(float speed) { speed_ = std::max(speed, 0.0f); }

void NavMeshAgent::setAcceleration(float acceleration) {
    acceleration_ = std::max(acceleration, 0.0f);
}

void NavMeshAgent::setVelocity(glm::vec3 velocity) {
    velocity_ = velocity;
    velocitySet_ = true;
}

void NavMeshAgent::move(glm::vec3 delta) { moveOnMesh(delta); }

void NavMeshAgent::OnEnable() { engine().navigation().addAgent(*this); }

void NavMeshAgent::OnDisable() { engine().navigation().removeAgent(*this); }

void NavMeshAgent::describe(Reflector& r) {
    r("speed", speed_, Domain::notNegative());
    r("acceleration", acceleration_, Domain::notNegative());
    r.state("velocity", [this] { return velocity(); });
}

void NavMeshAgent::advance(float deltaTime) {
    if (!velocitySet_) velocity_ = slowedBy(velocity_, acceleration_ * deltaTime);
    // Cleared each frame, so a velocity not set again starts to slow in the next one.
    velocitySet_ = false;
    moveOnMesh(velocity_ * deltaTime);
}

void NavMeshAgent::moveOnMesh(glm::vec3 delta) {
    const NavMesh* mesh = engine().navigation().mesh();
    const auto to = mesh ? mesh->moveAlong(transform().position(), delta) : std::nullopt;
    if (!to) {
        // Logs only on the change from on to off, not every frame; a missing mesh counts as off.
        if (onMesh_)
            engine().log().write(
                *this,
                fmt::format("NavMeshAgent on \"{}\" is not on a navigation mesh", object().name()));
        onMesh_ = false;
        return;
    }
    onMesh_ = true;
    transform().setPosition(*to);
}

}  // namespace arl
