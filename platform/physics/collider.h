#pragma once

#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace arl {

struct PhysicsBody;

// A shape that takes part in physics while it is active and enabled: the physics world
// finds its overlaps with triggers and ray casts hit it. It follows the transform it sits
// on: before each physics step (and each ray cast) it takes the object's world position
// and rotation, and its size is scaled by the object's world scale. AR targets switch
// the colliders of their content on and off with the enabled flag.
class Collider : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Collider";

    enum class Shape : std::int32_t { Box, Sphere, Capsule };
    // The local axis a capsule's length runs along.
    enum class Axis : std::int32_t { X, Y, Z };

    Shape shape() const { return static_cast<Shape>(shape_); }
    void setShape(Shape s) { shape_ = static_cast<std::int32_t>(s); }
    // A trigger only reports overlaps; two colliders that are not triggers never do.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger) { isTrigger_ = trigger; }
    // The shape's middle in the object's local space.
    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 c) { center_ = c; }
    // A box's full edge lengths.
    glm::vec3 size() const { return size_; }
    void setSize(glm::vec3 s) { size_ = s; }
    // A sphere's or capsule's radius.
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r; }
    // A capsule's whole length, end cap to end cap; never less than its diameter.
    float height() const { return height_; }
    void setHeight(float h) { height_ = h; }
    Axis direction() const { return static_cast<Axis>(direction_); }
    void setDirection(Axis a) { direction_ = static_cast<std::int32_t>(a); }

    // The shape's measures in world units, scaled by the object's world scale: a box's
    // half extents; a sphere's radius in x; a capsule's radius, cylinder length and axis.
    glm::vec3 worldMeasures() const;

    void OnEnable() override;
    void OnDisable() override;
    void describe(Reflector& r) override;

private:
    friend class PhysicsWorld;

    std::int32_t shape_ = static_cast<std::int32_t>(Shape::Box);
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    std::int32_t direction_ = static_cast<std::int32_t>(Axis::Y);
    PhysicsBody* body_ = nullptr;  // in the physics world while set
};

}  // namespace arl
