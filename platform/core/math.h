#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace arl {

// Maths helpers with the engine's conventions: x right, y up, z forward; angles in
// degrees; a positive angle about an axis turns by the right-hand rule, so +90 about up
// takes forward to right and +90 about right tilts forward down. Products A * B apply B
// first. docs/engine-conventions.md has the details.

inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

// A turn of `degrees` about `axis` (any length); a zero axis gives no turn.
glm::quat angleAxis(float degrees, glm::vec3 axis);

// Euler angles (x, y, z) in degrees: z about forward first, then x about right, then y
// about up: angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward).
glm::quat eulerToQuat(glm::vec3 degrees);

// The Euler angles of a rotation, each in [0, 360). The decomposition has x in
// [-90, 90] before wrapping; at x = +-90 the turns about up and forward coincide and the
// whole of it is read as y, with z = 0.
glm::vec3 quatToEuler(glm::quat rotation);

// The rotation whose forward axis points along `forward` and whose up axis is as close
// to `up` as possible. A forward of (nearly) zero length gives the identity; an up
// parallel to forward gives the smallest turn taking forward to `forward`.
glm::quat lookRotation(glm::vec3 forward, glm::vec3 up = kUp);

// Spherical interpolation from a to b, the short way, with t clamped to [0, 1].
glm::quat slerpClamped(glm::quat a, glm::quat b, float t);

// The matrix that scales, then rotates, then translates (column vectors).
glm::mat4 trs(glm::vec3 translation, glm::quat rotation, glm::vec3 scale);

// Vector equality of the engine: the squared length of the difference below 1e-10.
bool approxEqual(glm::vec3 a, glm::vec3 b);

float clamp01(float t);
float lerpClamped(float a, float b, float t);

// t wrapped into [0, length), for negative t too.
float repeat(float t, float length);

// The shortest signed turn in degrees from `current` to `target`, in (-180, 180].
float deltaAngle(float current, float target);

// `current` moved towards `target` by at most `maxDelta`, never past it.
float moveTowards(float current, float target, float maxDelta);

}  // namespace arl
