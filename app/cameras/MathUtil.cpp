/*
 * Turns a matrix into a rotation by handing two columns to lookRotation.
 */
#include "app/cameras/MathUtil.h"

#include "platform/core/math.h"

namespace arl::app {

glm::quat MathUtil::QuaternionFromMatrix(const glm::mat4& m) {
    return lookRotation(glm::vec3(m[2]), glm::vec3(m[1]));
}

}  // namespace arl::app
