#pragma once

#include <gtest/gtest.h>

#include "platform/core/math.h"

namespace arl::testing {

inline void expectVecNear(glm::vec3 actual, glm::vec3 expected, float tol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Two quaternions are the same rotation when they turn every axis alike (q and -q too).
inline void expectSameRotation(glm::quat actual, glm::quat expected, float tol) {
    expectVecNear(actual * kRight, expected * kRight, tol);
    expectVecNear(actual * kUp, expected * kUp, tol);
    expectVecNear(actual * kForward, expected * kForward, tol);
}

}  // namespace arl::testing
