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

    // What the collider is in its object's local space: its kind, size and middle.
    struct Form {
        std::int32_t shape = static_cast<std::int32_t>(Shape::Box);
        bool isTrigger = false;
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};
        float radius = 0.5f;
        float height = 2.0f;
        std::int32_t direction = static_cast<std::int32_t>(Axis::Y);
        bool operator==(const Form&) const = default;
    };

    Shape shape() const { return static_cast<Shape>(form_.shape); }
    void setShape(Shape s) { form_.shape = static_cast<std::int32_t>(s); }
    // A trigger only reports overlaps; two colliders that are not triggers never do.
    bool isTrigger() const { return form_.isTrigger; }
    void setTrigger(bool trigger) { form_.isTrigger = trigger; }
    // The shape's middle in the object's local space.
    glm::vec3 center() const { return form_.center; }
    void setCenter(glm::vec3 c) { form_.center = c; }
    // A box's full edge lengths.
    glm::vec3 size() const { return form_.size; }
    void setSize(glm::vec3 s) { form_.size = s; }
    // A sphere's or capsule's radius.
    float radius() const { return form_.radius; }
    void setRadius(float r) { form_.radius = r; }
    // A capsule's whole length, end cap to end cap; never less than its diameter.
    float height() const { return form_.height; }
    void setHeight(float h) { form_.height = h; }
    Axis direction() const { return static_cast<Axis>(form_.direction); }
    void setDirection(Axis a) { form_.direction = static_cast<std::int32_t>(a); }
    const Form& form() const { return form_; }

    // The shape's measures in world units, scaled by the object's world scale: a box's
    // half extents; a sphere's radius in x; a capsule's radius, cylinder length and axis.
    glm::vec3 worldMeasures() const;

    void OnEnable() override;
    void OnDisable() override;
    void describe(Reflector& r) override;

private:
    friend class PhysicsWorld;

    Form form_;
    PhysicsBody* body_ = nullptr;  // in the physics world while set
};

}  // namespace arl
