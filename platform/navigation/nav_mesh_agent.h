#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace arl {

// Moves its object on the engine's navigation mesh. Each frame, after the animators, an
// enabled agent moves its object by its velocity times the frame time along the mesh,
// never off it: at an edge it slides along, and the height is the mesh's. A velocity set
// by code holds for the frame it is set in (or the next one, when set after the agents
// have moved); in a frame where nothing sets it the agent slows to rest at its
// `acceleration`. An agent whose object is not near the mesh stays where it is, with one
// log line until it is on the mesh again.
class NavMeshAgent : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "NavMeshAgent";

    // The agent's running speed, for the code that steers it; the agent itself never
    // limits a velocity it is given.
    float speed() const { return speed_; }
    void setSpeed(float speed);
    float acceleration() const { return acceleration_; }
    void setAcceleration(float acceleration);

    glm::vec3 velocity() const { return velocity_; }
    void setVelocity(glm::vec3 velocity);

    // Moves the object by `delta` along the mesh at once (the animation's root motion),
    // as a frame's velocity would.
    void move(glm::vec3 delta);

    void OnEnable() override;
    void OnDisable() override;
    void describe(Reflector& r) override;

    // One frame of `deltaTime` scaled seconds; the engine calls it.
    void advance(float deltaTime);

private:
    void moveOnMesh(glm::vec3 delta);

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    glm::vec3 velocity_{0.0f};
    bool velocitySet_ = false;  // since the agents last moved
    bool onMesh_ = true;        // until it is found off the mesh
};

}  // namespace arl
