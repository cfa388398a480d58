#include "platform/core/math.h"

#include <cmath>
#include <numbers>

#include <glm/gtx/quaternion.hpp>

namespace arl {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

glm::quat makeQuat(double x, double y, double z, double w) {
    // Set by name: the constructor's argument order differs between glm versions.
    glm::quat q;
    q.x = static_cast<float>(x);
    q.y = static_cast<float>(y);
    q.z = static_cast<float>(z);
    q.w = static_cast<float>(w);
    return q;
}

// Degrees wrapped into [0, 360). Wrapping happens in double; a value that rounds up to
// 360 as a float, and -0, read as 0.
float wrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const auto result = static_cast<float>(wrapped);
    return result >= 360.0f || result == 0.0f ? 0.0f : result;
}

}  // namespace

glm::quat angleAxis(float degrees, glm::vec3 axis) {
    const float length = glm::length(axis);
    if (!(length > 1e-12f)) return glm::identity<glm::quat>();
    return glm::angleAxis(glm::radians(degrees), axis / length);
}

glm::quat eulerToQuat(glm::vec3 degrees) {
    // The product angleAxis(y) * angleAxis(x) * angleAxis(z) written out in half angles,
    // in double, so that quarter and half turns come out as exact as a float allows.
    const double hx = 0.5 * degrees.x * kDegToRad;
    const double hy = 0.5 * degrees.y * kDegToRad;
    const double hz = 0.5 * degrees.z * kDegToRad;
    const double cx = std::cos(hx), sx = std::sin(hx);
    const double cy = std::cos(hy), sy = std::sin(hy);
    const double cz = std::cos(hz), sz = std::sin(hz);
    return makeQuat(cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz,
                    cy * cx * sz - sy * sx * cz, cy * cx * cz + sy * sx * sz);
}

glm::vec3 quatToEuler(glm::quat rotation) {
    // With half angles (cx, sx, ...) of the decomposition, the product above gives
    //   y + z = (cx - sx) sin(hy + hz),   w - x = (cx - sx) cos(hy + hz),
    //   y - z = (cx + sx) sin(hy - hz),   w + x = (cx + sx) cos(hy - hz).
    // Both factors are non-negative for x in [-90, 90], so their lengths give the pitch
    // and the angles give the sum and difference of yaw and roll. This stays accurate
    // near the poles, where only one of sum and difference is defined, and reads q and
    // -q alike.
    const double x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    const double plus = std::hypot(y - z, w + x);   // cx + sx
    const double minus = std::hypot(y + z, w - x);  // cx - sx
    const double norm = plus + minus;
    if (!(norm > 0.0)) return glm::vec3(0.0f);

    const double pitch = 2.0 * std::atan2(plus - minus, norm);
    double sum = std::atan2(y + z, w - x);
    double difference = std::atan2(y - z, w + x);
    // At a pole the undefined half follows the defined one, which makes z = 0.
    constexpr double kPole = 1e-6;
    if (minus < kPole * norm) sum = difference;
    if (plus < kPole * norm) difference = sum;
    return {wrapDegrees(pitch * kRadToDeg), wrapDegrees((sum + difference) * kRadToDeg),
            wrapDegrees((sum - difference) * kRadToDeg)};
}

glm::quat lookRotation(glm::vec3 forward, glm::vec3 up) {
    if (approxEqual(forward, glm::vec3(0.0f))) return glm::identity<glm::quat>();
    const glm::vec3 f = glm::normalize(forward);
    const glm::vec3 side = glm::cross(up, f);
    const float sideLength = glm::length(side);
    if (!(sideLength > 1e-6f * glm::length(up))) {
        // No usable up: take the smallest turn from the forward axis.
        return glm::rotation(kForward, f);
    }
    const glm::vec3 right = side / sideLength;
    const glm::vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

glm::quat slerpClamped(glm::quat a, glm::quat b, float t) {
    return glm::normalize(glm::slerp(a, b, clamp01(t)));
}

glm::mat4 trs(glm::vec3 translation, glm::quat rotation, glm::vec3 scale) {
    const glm::mat3 r = glm::mat3_cast(rotation);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(r[0] * scale.x, 0.0f);
    m[1] = glm::vec4(r[1] * scale.y, 0.0f);
    m[2] = glm::vec4(r[2] * scale.z, 0.0f);
    m[3] = glm::vec4(translation, 1.0f);
    return m;
}

bool approxEqual(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

float clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

float lerpClamped(float a, float b, float t) { return a + (b - a) * clamp01(t); }

float repeat(float t, float length) {
    const float r = t - std::floor(t / length) * length;
    return r >= length || r < 0.0f ? 0.0f : r;
}

float deltaAngle(float current, float target) {
    const float d = repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace arl
