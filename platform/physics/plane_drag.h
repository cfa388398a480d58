#pragma once

#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace arl {

// Lets the learner move its object by dragging it: a press (mouse or finger) whose ray
// from the main camera first meets a collider of this object or of one below it grabs
// the object, and while the press is held the object slides on a plane through the
// grabbed point so that point stays under the pointer; the release lets go. Trigger
// colliders are looked through, so a zone around the object does not hide it. A press
// on a user-interface element is the element's, not the drag's.
class PlaneDrag final : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "PlaneDrag";

    // The plane's normal in world space: up, the floor's plane, by default.
    glm::vec3 planeNormal() const { return planeNormal_; }
    void setPlaneNormal(glm::vec3 n) { planeNormal_ = n; }
    bool isDragging() const { return dragging_; }

    void Update() override;
    void OnDisable() override { dragging_ = false; }
    void describe(Reflector& r) override;

private:
    bool grab(glm::vec2 pointer);
    void follow(glm::vec2 pointer);

    glm::vec3 planeNormal_{0.0f, 1.0f, 0.0f};
    bool dragging_ = false;
    glm::vec3 planePoint_{0.0f};  // where the press met the object
    glm::vec3 grabOffset_{0.0f};  // from that point to the object's position
};

}  // namespace arl
