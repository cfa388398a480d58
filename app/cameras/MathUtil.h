#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace arl::app {

// The small helpers the portal arithmetic uses.
class MathUtil {
public:
    MathUtil() = delete;

    static constexpr glm::vec3 ZeroV3{0.0f, 0.0f, 0.0f};
    static constexpr glm::vec3 OneV3{1.0f, 1.0f, 1.0f};

    // The rotation whose forward axis is m's third column and whose up axis is as close
    // as it can be to m's second column: for rotation, uniform scale and translation,
    // the matrix's rotation.
    static glm::quat QuaternionFromMatrix(const glm::mat4& m);
    static glm::vec4 PosToV4(glm::vec3 v) { return {v, 1.0f}; }
    static glm::vec3 ToV3(glm::vec4 v) { return {v.x, v.y, v.z}; }
};

}  // namespace arl::app
