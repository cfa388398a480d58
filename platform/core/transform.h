#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/math.h"

namespace arl {

class SceneObject;

enum class Space { World, Self };

// Position, rotation and scale of a scene object relative to its parent, and the link to
// that parent. The scene object keeps the list of children; the transform only knows
// its parent. World values are computed on demand by walking up the parents, so moving
// a parent moves its whole subtree at once and there is no cache to invalidate.
// Nothing here allocates.
class Transform {
public:
    explicit Transform(SceneObject* owner = nullptr) : owner_(owner) {}

    SceneObject* object() const { return owner_; }

    // Hierarchy link.
    Transform* parent() const { return parent_; }
    // Links this transform under `newParent` (nullptr detaches). With worldPositionStays
    // the local values are recomputed so that world position, rotation and scale stay
    // (scale as far as it can be kept without skew); otherwise the local values stay.
    // Refuses, returning false and changing nothing, to attach to itself or below itself.
    bool attachTo(Transform* newParent, bool worldPositionStays);
    // True when `ancestor` is this transform's parent, or that parent's, and so on.
    bool isDescendantOf(const Transform* ancestor) const;

    // Local values, relative to the parent.
    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(glm::vec3 position) { localPosition_ = position; }
    glm::quat localRotation() const { return localRotation_; }
    // Rotations are kept at unit length, so repeated products do not drift.
    void setLocalRotation(glm::quat rotation);
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(glm::vec3 scale) { localScale_ = scale; }
    glm::vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalEulerAngles(glm::vec3 degrees) { setLocalRotation(eulerToQuat(degrees)); }

    // World values.
    glm::vec3 position() const;
    void setPosition(glm::vec3 position);
    glm::quat rotation() const;
    void setRotation(glm::quat rotation);
    glm::vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setEulerAngles(glm::vec3 degrees) { setRotation(eulerToQuat(degrees)); }
    // The world scale as seen along the object's own axes; exact unless a parent with
    // non-uniform scale is rotated against its child, where the world matrix has skew.
    glm::vec3 lossyScale() const;

    // World axes of the object.
    glm::vec3 right() const { return rotation() * kRight; }
    glm::vec3 up() const { return rotation() * kUp; }
    glm::vec3 forward() const { return rotation() * kForward; }
    // Turns the object so its forward axis points along `direction`, up as close to
    // world up as possible. A zero direction leaves the rotation as it is.
    void setForward(glm::vec3 direction);
    // Turns the object so its up axis points along `direction`, forward as close to
    // the current forward as possible. A zero direction leaves the rotation as it is.
    void setUp(glm::vec3 direction);

    // Local space to world space and back (column vectors; A * B applies B first).
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    // Points: scale, rotation and position of every level.
    glm::vec3 transformPoint(glm::vec3 point) const;
    glm::vec3 inverseTransformPoint(glm::vec3 point) const;
    // Directions: rotation only; the length is kept.
    glm::vec3 transformDirection(glm::vec3 direction) const { return rotation() * direction; }
    glm::vec3 inverseTransformDirection(glm::vec3 direction) const;
    // Vectors: rotation and scale, no position.
    glm::vec3 transformVector(glm::vec3 vector) const;
    glm::vec3 inverseTransformVector(glm::vec3 vector) const;

    // Turning. In Space::Self the angles and axis are in the object's own axes, in
    // Space::World in world axes; the object turns about its own position.
    void rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);
    void rotate(glm::vec3 axis, float degrees, Space relativeTo = Space::Self);
    // Turns the object about the world axis through the world point: its position moves
    // around the point and its rotation turns by the same amount.
    void rotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
    // Points the forward axis at `worldTarget`, up as close to `worldUp` as possible. A
    // target at the object's own position leaves the rotation as it is.
    void lookAt(glm::vec3 worldTarget, glm::vec3 worldUp = kUp);
    // Moves by `translation` in world units, along the world axes or the object's own
    // axes (rotation only: the object's scale does not stretch the move).
    void translate(glm::vec3 translation, Space relativeTo = Space::Self);

private:
    glm::mat4 localMatrix() const;
    glm::mat4 localInverseMatrix() const;
    // From the parent's space into this transform's local space.
    glm::vec3 fromParentPoint(glm::vec3 point) const;
    glm::vec3 fromParentVector(glm::vec3 vector) const;

    SceneObject* owner_ = nullptr;
    Transform* parent_ = nullptr;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_ = glm::identity<glm::quat>();
    glm::vec3 localScale_{1.0f};
};

}  // namespace arl
