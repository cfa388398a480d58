/*
 * Converts between a transform's local space and world space by walking the parent chain: the
 * innermost level is applied first on the way out and last on the way back. World setters first
 * bring their argument into the parent's space and then store only local values. Rotation writes
 * go through setLocalRotation, and the code relies on the unit length it keeps wherever a
 * conjugate stands in for the inverse. The loops and the recursion end because attachTo refuses a
 * link that would close a cycle.
 */
#include "platform/core/transform.h"

#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace arl {
namespace {

// A zero scale flattens an axis; undoing it maps that axis to 0 rather than to infinity.
glm::vec3 inverseScale(glm::vec3 scale) {
    return {scale.x != 0.0f ? 1.0f / scale.x : 0.0f, scale.y != 0.0f ? 1.0f / scale.y : 0.0f,
            scale.z != 0.0f ? 1.0f / scale.z : 0.0f};
}

// The scale of a linear map along the axes of a rotation: exact for rotation times scale.
glm::vec3 scaleAlong(const glm::mat3& linear, glm::quat rotation) {
    // Column i of rotation times scale is axis i times its scale factor, so a dot product with
    // that unit axis gives the factor back, sign included. A quarter turn about z with scale (2,
    // 3, 1) has first column (0, 2, 0) and first axis (0, 1, 0), which gives 2.
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return {glm::dot(axes[0], linear[0]), glm::dot(axes[1], linear[1]),
            glm::dot(axes[2], linear[2])};
}

}  // namespace

bool Transform::attachTo(Transform* newParent, bool worldPositionStays) {
    // isDescendantOf starts at the parent and does not count the transform itself, so attaching to
    // itself needs its own test.
    if (newParent == this || (newParent != nullptr && newParent->isDescendantOf(this))) {
        return false;
    }
    if (!worldPositionStays) {
        parent_ = newParent;
        return true;
    }
    // These must be read before parent_ changes, since each is computed through the old chain.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::mat3 worldLinear(localToWorldMatrix());

    parent_ = newParent;
    if (parent_ == nullptr) {
        localPosition_ = worldPosition;
        setLocalRotation(worldRotation);
        localScale_ = scaleAlong(worldLinear, localRotation_);
        return true;
    }
    // With an unrotated parent at x = 10 and scale 2, a child at world x = 14 gets local x = (14 -
    // 10) / 2 = 2.
    localPosition_ = parent_->inverseTransformPoint(worldPosition);
    setLocalRotation(glm::conjugate(parent_->rotation()) * worldRotation);
    // What remains of the world map once the new parent is undone. Its scale is read along
    // localRotation_, so this has to follow setLocalRotation.
    const glm::mat3 relative = glm::mat3(parent_->worldToLocalMatrix()) * worldLinear;
    localScale_ = scaleAlong(relative, localRotation_);
    return true;
}

bool Transform::isDescendantOf(const Transform* ancestor) const {
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

void Transform::setLocalRotation(glm::quat rotation) {
    // A unit rotation is stored as given, so it reads back bit for bit.
    const float lengthSquared = glm::dot(rotation, rotation);
    localRotation_ = std::fabs(lengthSquared - 1.0f) > 1e-6f ? glm::normalize(rotation) : rotation;
}

glm::vec3 Transform::position() const {
    return parent_ != nullptr ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(glm::vec3 position) {
    localPosition_ = parent_ != nullptr ? parent_->inverseTransformPoint(position) : position;
}

glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    // Each parent multiplies on the left because its turn applies after the child's.
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

void Transform::setRotation(glm::quat rotation) {
    // Solves parent * local = rotation for local.
    setLocalRotation(parent_ != nullptr ? glm::conjugate(parent_->rotation()) * rotation
                                        : rotation);
}

glm::vec3 Transform::lossyScale() const {
    return scaleAlong(glm::mat3(localToWorldMatrix()), rotation());
}

void Transform::setForward(glm::vec3 direction) {
    if (approxEqual(direction, glm::vec3(0.0f))) return;
    setRotation(lookRotation(direction, kUp));
}

void Transform::setUp(glm::vec3 direction) {
    if (approxEqual(direction, glm::vec3(0.0f))) return;
    const glm::vec3 newUp = glm::normalize(direction);
    const glm::vec3 currentForward = forward();
    // Removing the part along newUp leaves a forward at right angles to it: (0, 0.6, 0.8) with up
    // (0, 1, 0) loses 0.6 in y and becomes (0, 0, 0.8).
    const glm::vec3 newForward = currentForward - newUp * glm::dot(currentForward, newUp);
    if (approxEqual(newForward, glm::vec3(0.0f))) {
        // The current forward lies along the new up: take the smallest turn of the up axis.
        setRotation(glm::rotation(up(), newUp) * rotation());
        return;
    }
    setRotation(lookRotation(newForward, newUp));
}

glm::mat4 Transform::localMatrix() const {
    return trs(localPosition_, localRotation_, localScale_);
}

glm::mat4 Transform::localInverseMatrix() const {
    // (T R S)^-1 = S^-1 R^T T^-1, without a general inverse.
    const glm::vec3 inv = inverseScale(localScale_);
    const glm::mat3 rt = glm::transpose(glm::mat3_cast(localRotation_));
    // Multiplying every column by inv component by component scales the rows, which puts S^-1
    // after R^T.
    const glm::mat3 linear(inv * rt[0], inv * rt[1], inv * rt[2]);
    glm::mat4 m(linear);
    // The offset goes through the linear part too: position x = 10 and scale 2 give a factor of
    // 0.5 and an offset of -5, so x = 14 maps to 7 - 5 = 2.
    m[3] = glm::vec4(linear * -localPosition_, 1.0f);
    return m;
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 m = localMatrix();
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) m = t->localMatrix() * m;
    return m;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    glm::mat4 m = localInverseMatrix();
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) {
        // Parent inverses go on the right, so the outermost level is undone first.
        m = m * t->localInverseMatrix();
    }
    return m;
}

glm::vec3 Transform::fromParentPoint(glm::vec3 point) const {
    return inverseScale(localScale_) * (glm::conjugate(localRotation_) * (point - localPosition_));
}

glm::vec3 Transform::fromParentVector(glm::vec3 vector) const {
    return inverseScale(localScale_) * (glm::conjugate(localRotation_) * vector);
}

glm::vec3 Transform::transformPoint(glm::vec3 point) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        // After this step the point is in the space of t's parent, ready for the next level.
        point = t->localPosition_ + t->localRotation_ * (t->localScale_ * point);
    }
    return point;
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 point) const {
    // Undo the outermost parent first; the depth of the recursion is the depth of the
    // hierarchy, which attachTo keeps free of cycles.
    if (parent_ != nullptr) point = parent_->inverseTransformPoint(point);
    return fromParentPoint(point);
}

glm::vec3 Transform::inverseTransformDirection(glm::vec3 direction) const {
    return glm::conjugate(rotation()) * direction;
}

glm::vec3 Transform::transformVector(glm::vec3 vector) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        vector = t->localRotation_ * (t->localScale_ * vector);
    }
    return vector;
}

glm::vec3 Transform::inverseTransformVector(glm::vec3 vector) const {
    if (parent_ != nullptr) vector = parent_->inverseTransformVector(vector);
    return fromParentVector(vector);
}

void Transform::rotate(glm::vec3 eulerDegrees, Space relativeTo) {
    const glm::quat turn = eulerToQuat(eulerDegrees);
    if (relativeTo == Space::Self) {
        // A factor on the right turns about the object's own axes; the world case puts it on the
        // left.
        setLocalRotation(localRotation_ * turn);
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::rotate(glm::vec3 axis, float degrees, Space relativeTo) {
    const glm::quat turn = angleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        setLocalRotation(localRotation_ * turn);
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::rotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    const glm::quat turn = angleAxis(degrees, axis);
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

void Transform::lookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
    const glm::vec3 direction = worldTarget - position();
    if (approxEqual(direction, glm::vec3(0.0f))) return;
    setRotation(lookRotation(direction, worldUp));
}

void Transform::translate(glm::vec3 translation, Space relativeTo) {
    const glm::vec3 move =
        relativeTo == Space::Self ? transformDirection(translation) : translation;
    setPosition(position() + move);
}

}  // namespace arl
