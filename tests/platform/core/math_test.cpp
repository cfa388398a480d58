/*
 * Pins down the conventions of the math functions: which way positive angles turn, the order in
 * which Euler angles apply, and what the functions return for degenerate input. Most tests walk a
 * table of inputs and expected results. Expected rotations come from glm directly or from
 * angleAxis, whose directions the first test fixes with plain vectors. Rotations are compared as
 * rotations rather than by component, since q and -q are the same turn.
 */
#include "platform/core/math.h"
#include "support/math_expect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include <glm/gtx/quaternion.hpp>

namespace arl {
namespace {

constexpr float kVecTol = 1e-5f;
// Coarser than the vector tolerance because angles run up to 360, where neighbouring floats are
// already about 3e-5 apart.
constexpr float kDegTol = 1e-3f;

void expectVecNear(glm::vec3 actual, glm::vec3 expected, float tol = kVecTol) {
    testing::expectVecNear(actual, expected, tol);
}

void expectSameRotation(glm::quat actual, glm::quat expected, float tol = kVecTol) {
    testing::expectSameRotation(actual, expected, tol);
}

// The range is half open: a full turn must read as 0, never as 360.
void expectEulerInRange(glm::vec3 e) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(e[i], 0.0f);
        EXPECT_LT(e[i], 360.0f);
    }
}

// Goes straight to glm, so the expected values do not depend on the arl::angleAxis being tested.
// The axis must have unit length.
glm::quat glmAngleAxis(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

TEST(MathConvention, TurnDirections) {
    struct Case {
        glm::quat turn;
        glm::vec3 from;
        glm::vec3 to;
    };
    const std::vector<Case> cases = {
        // +90 about up turns forward towards right, right towards back.
        {eulerToQuat({0, 90, 0}), kForward, kRight},
        {eulerToQuat({0, 90, 0}), kRight, -kForward},
        // +90 about right tilts forward down and up forward.
        {eulerToQuat({90, 0, 0}), kForward, -kUp},
        {eulerToQuat({90, 0, 0}), kUp, kForward},
        // +90 about forward turns right towards up.
        {eulerToQuat({0, 0, 90}), kRight, kUp},
        {angleAxis(90.0f, kUp), kForward, kRight},
        {angleAxis(90.0f, {0, 5, 0}), kForward, kRight},
        {angleAxis(-90.0f, kRight), kForward, kUp},
    };
    // The axis {0, 5, 0} in the table is not of unit length; it must give the same turn as kUp.
    for (const auto& c : cases) expectVecNear(c.turn * c.from, c.to);
}

TEST(MathConvention, AngleAxisWithZeroAxisIsNoTurn) {
    // A zero axis has no direction to normalize, and dividing by its length would give NaN. The
    // exact comparison asks for the identity itself.
    const glm::quat q = angleAxis(45.0f, glm::vec3(0.0f));
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_EQ(q.x, 0.0f);
}

TEST(MathEuler, ToQuatAppliesForwardThenRightThenUp) {
    const std::vector<glm::vec3> cases = {
        {30, 0, 0}, {0, 30, 0}, {0, 0, 30}, {10, 20, 30}, {-75, 200, 310}, {120, -45, 80},
    };
    for (const auto& e : cases) {
        // A quaternion product applies its right-hand factor first, so z acts first, then x, then
        // y.
        const glm::quat expected =
            glmAngleAxis(e.y, kUp) * glmAngleAxis(e.x, kRight) * glmAngleAxis(e.z, kForward);
        expectSameRotation(eulerToQuat(e), expected);
    }
}

TEST(MathEuler, ReadsBackEachAngleModulo360) {
    struct Case {
        glm::vec3 set;
        glm::vec3 read;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 90, 0}, {0, 90, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 180, 0}, {0, 180, 0}},
        {{0, -180, 0}, {0, 180, 0}},
        {{0, 450, 0}, {0, 90, 0}},
        {{0, -330, 0}, {0, 30, 0}},
        {{45, 0, 0}, {45, 0, 0}},
        {{-45, 0, 0}, {315, 0, 0}},
        {{90, 0, 0}, {90, 0, 0}},
        {{-90, 0, 0}, {270, 0, 0}},
        {{0, 0, -30}, {0, 0, 330}},
        {{0, 0, 180}, {0, 0, 180}},
        {{0, 0, 400}, {0, 0, 40}},
        {{30, 200, -60}, {30, 200, 300}},
        {{-10, -20, 370}, {350, 340, 10}},
        // A pitch past the pole reads back as the equivalent turn with x in [-90, 90].
        {{120, 0, 0}, {60, 180, 180}},
        // At the poles the turns about up and forward coincide; all of it reads as y.
        {{90, 50, 20}, {90, 30, 0}},
        {{-90, 10, 40}, {270, 50, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "set " << c.set.x << ", " << c.set.y << ", " << c.set.z);
        // Any set of angles comes back in one standard form. At the upper pole only y - z matters,
        // so {90, 50, 20} reads y = 50 - 20 = 30; at the lower pole it is y + z, so {-90, 10, 40}
        // reads y = 10 + 40 = 50.
        const glm::vec3 e = quatToEuler(eulerToQuat(c.set));
        expectEulerInRange(e);
        expectVecNear(e, c.read, kDegTol);
    }
}

TEST(MathEuler, RoundTripGrid) {
    // The pitch stays within 85 degrees of level. Past 90 the same turn reads back as other
    // angles, and at the poles y and z merge, so comparing angle by angle would fail there.
    for (float x = -85.0f; x <= 85.0f; x += 17.0f) {
        for (float y = -350.0f; y <= 350.0f; y += 50.0f) {
            for (float z = -350.0f; z <= 350.0f; z += 50.0f) {
                const glm::vec3 e = quatToEuler(eulerToQuat({x, y, z}));
                expectEulerInRange(e);
                // Compared through deltaAngle because the values may differ by whole turns: -350
                // reads back as 10.
                EXPECT_NEAR(deltaAngle(e.x, x), 0.0f, kDegTol);
                EXPECT_NEAR(deltaAngle(e.y, y), 0.0f, kDegTol);
                EXPECT_NEAR(deltaAngle(e.z, z), 0.0f, kDegTol);
            }
        }
    }
}

TEST(MathEuler, ReadBackRebuildsAnyRotation) {
    // The fixed seed repeats the same rotations on each run, so a failure can be reproduced.
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> component(-1.0f, 1.0f);
    for (int i = 0; i < 500; ++i) {
        glm::quat q;
        q.x = component(random);
        q.y = component(random);
        q.z = component(random);
        q.w = component(random);
        // Only unit quaternions stand for pure rotations, and the random parts can have any length
        // up to 2.
        q = glm::normalize(q);
        const glm::vec3 e = quatToEuler(q);
        expectEulerInRange(e);
        // These two ranges are a pitch from -90 to 90 once negative values have been wrapped by
        // 360.
        EXPECT_TRUE(e.x <= 90.0f + kDegTol || e.x >= 270.0f - kDegTol) << e.x;
        expectSameRotation(eulerToQuat(e), q, 1e-4f);
        // The other quaternion of the same rotation reads the same.
        expectVecNear(quatToEuler(-q), e, kDegTol);
    }
}

TEST(MathEuler, StaysAccurateNearThePoles) {
    const std::vector<glm::vec3> cases = {
        {89.99f, 10, 20}, {89.9999f, 10, 20}, {-89.999f, 300, 40}, {90.001f, 70, 5}};
    for (const auto& e : cases) {
        const glm::quat q = eulerToQuat(e);
        // So close to a pole, tiny rounding errors shift y and z a lot while their combined turn
        // hardly changes. The test therefore compares the rebuilt rotation, not the angles.
        expectSameRotation(eulerToQuat(quatToEuler(q)), q, 1e-5f);
    }
}

TEST(MathLookRotation, PointsForwardWithUpClosestToHint) {
    struct Case {
        glm::vec3 forward;
        glm::vec3 up;
    };
    const std::vector<Case> cases = {
        {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},          {{0, 0, -1}, {0, 1, 0}},
        {{0, 3, 3}, {0, 1, 0}}, {{1, -2, 0.5}, {0, 1, 0}},       {{0, 0, 2}, {1, 1, 0}},
        {{1, 0, 0}, {0, 7, 0}}, {{0.2f, 0.9f, 0.1f}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        const glm::quat q = lookRotation(c.forward, c.up);
        const glm::vec3 f = glm::normalize(c.forward);
        // Neither input needs unit length, as {0, 3, 3} and {0, 7, 0} in the table show, so both
        // are normalized for the checks.
        const glm::vec3 hint = glm::normalize(c.up);
        expectVecNear(q * kForward, f);
        // The right axis is perpendicular to the hint, so the up axis is the hint's part
        // perpendicular to forward.
        EXPECT_NEAR(glm::dot(q * kRight, hint), 0.0f, kVecTol);
        // For forward {0, 3, 3} and hint {0, 1, 0}, f is about (0, 0.71, 0.71) and the dot product
        // 0.71. That leaves (0, 0.5, -0.5), so up is about (0, 0.71, -0.71).
        expectVecNear(q * kUp, glm::normalize(hint - f * glm::dot(hint, f)));
    }
    expectSameRotation(lookRotation({1, 0, 0}), angleAxis(90.0f, kUp));
    expectSameRotation(lookRotation({0, 0, -1}), angleAxis(180.0f, kUp));
}

TEST(MathLookRotation, DegenerateInputs) {
    const glm::quat identity = glm::identity<glm::quat>();
    expectSameRotation(lookRotation(glm::vec3(0.0f)), identity);
    // A forward vector this short counts as zero: its direction would be mostly noise.
    expectSameRotation(lookRotation({0, 0, 1e-6f}), identity);
    // Forward along up: the smallest turn that points forward there, no NaN.
    expectSameRotation(lookRotation({0, -1, 0}), angleAxis(90.0f, kRight));
    // With forward along up, their cross product is zero and gives no right axis, so the answer
    // needs a rule of its own.
    expectSameRotation(lookRotation({0, 2, 0}), angleAxis(-90.0f, kRight));
    // With a zero hint, or one directly against forward, the roll is not settled by the input, so
    // only the forward direction is checked.
    expectVecNear(lookRotation({1, 0, 0}, glm::vec3(0.0f)) * kForward, kRight);
    expectVecNear(lookRotation({0, 0, -1}, {0, 0, 1}) * kForward, -kForward);
}

TEST(MathSlerp, ClampsAndTakesTheShortWay) {
    const glm::quat a = glm::identity<glm::quat>();
    const glm::quat b = angleAxis(90.0f, kUp);
    expectSameRotation(slerpClamped(a, b, -1.0f), a);
    expectSameRotation(slerpClamped(a, b, 0.0f), a);
    expectSameRotation(slerpClamped(a, b, 0.5f), angleAxis(45.0f, kUp));
    expectSameRotation(slerpClamped(a, b, 1.0f), b);
    expectSameRotation(slerpClamped(a, b, 3.0f), b);
    // 270 one way is 90 the other: halfway is -45.
    expectSameRotation(slerpClamped(a, angleAxis(270.0f, kUp), 0.5f), angleAxis(-45.0f, kUp));
    // -b is the same turn as b, but its dot product with `a` is negative, about -0.71. Without
    // flipping a sign, the path would go the long way round.
    expectSameRotation(slerpClamped(a, -b, 0.5f), angleAxis(45.0f, kUp));
    // Between nearly equal rotations the sine in the slerp formula is close to zero; the result
    // must still have unit length.
    const glm::quat nearlySame = slerpClamped(a, angleAxis(1e-3f, kUp), 0.5f);
    EXPECT_NEAR(glm::length(nearlySame), 1.0f, 1e-6f);
}

TEST(MathTrs, MatchesScaleThenRotateThenTranslate) {
    const glm::mat4 m = trs({1, 2, 3}, angleAxis(90.0f, kUp), {2, 3, 4});
    // Scaling makes (0, 0, 4), the turn makes (4, 0, 0) and the move makes (5, 2, 3). Another
    // order of steps would give another point.
    expectVecNear(glm::vec3(m * glm::vec4(0, 0, 1, 1)), {1 + 4, 2, 3});
    expectVecNear(glm::vec3(m * glm::vec4(0, 1, 0, 1)), {1, 2 + 3, 3});
    // With w = 0 the vector is a direction, so it is scaled and turned but not moved.
    expectVecNear(glm::vec3(m * glm::vec4(0, 0, 1, 0)), {4, 0, 0});
    // A half turn about up maps (x, y, z) to (-x, y, -z).
    const glm::mat4 half = trs(glm::vec3(0.0f), angleAxis(180.0f, kUp), glm::vec3(1.0f));
    expectVecNear(glm::vec3(half * glm::vec4(1, 2, 3, 1)), {-1, 2, -3});
}

TEST(MathApproxEqual, SquaredDistanceBelowTolerance) {
    struct Case {
        glm::vec3 b;
        bool equal;
    };
    const glm::vec3 a{1, 2, 3};
    const std::vector<Case> cases = {
        {{1, 2, 3}, true},          {{1 + 5e-6f, 2, 3}, true}, {{1, 2 - 5e-6f, 3 + 5e-6f}, true},
        {{1 + 2e-5f, 2, 3}, false}, {{1, 2, 3.001f}, false},   {{-1, -2, -3}, false},
    };
    // The limit applies to the squared distance: 5e-6 off on two axes gives 5e-11 and is equal,
    // 2e-5 off on one axis gives 4e-10 and is not.
    for (const auto& c : cases) EXPECT_EQ(approxEqual(a, c.b), c.equal) << c.b.x;
}

TEST(MathScalars, RepeatDeltaAngleMoveTowards) {
    struct Repeat {
        float t, length, expected;
    };
    for (const auto& c : std::vector<Repeat>{{370, 360, 10},
                                             {-10, 360, 350},
                                             {720, 360, 0},
                                             {-720, 360, 0},
                                             {5.5f, 2, 1.5f},
                                             {-0.5f, 2, 1.5f},
                                             {-1e-9f, 360, 0}}) {
        const float r = repeat(c.t, c.length);
        EXPECT_NEAR(r, c.expected, 1e-4f) << c.t;
        EXPECT_GE(r, 0.0f);
        // Strictly below: for -1e-9, adding 360 rounds to exactly 360 in float, which must not be
        // returned.
        EXPECT_LT(r, c.length);
    }

    struct Delta {
        float current, target, expected;
    };
    for (const auto& c : std::vector<Delta>{{10, 350, -20},
                                            {350, 10, 20},
                                            {0, 180, 180},
                                            {0, -180, 180},
                                            {0, 540, 180},
                                            {0, 190, -170},
                                            {30, 30, 0},
                                            {-720, 45, 45}}) {
        // The result lies above -180 and up to 180 inclusive, so both half turns, to 180 and to
        // -180, give 180. A target of 190 is nearer the other way and gives -170.
        EXPECT_NEAR(deltaAngle(c.current, c.target), c.expected, 1e-4f)
            << c.current << " -> " << c.target;
    }

    struct Move {
        float current, target, maxDelta, expected;
    };
    for (const auto& c : std::vector<Move>{
             {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {-2, -1, 1, -1}}) {
        // The step is capped at the remaining distance, so going from 0 to 10 by 20 stops at 10.
        // The sign comes from the target: from 10 to 0 by 3 gives 7.
        EXPECT_FLOAT_EQ(moveTowards(c.current, c.target, c.maxDelta), c.expected);
    }
}

TEST(MathScalars, ClampedLerp) {
    EXPECT_FLOAT_EQ(clamp01(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(clamp01(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(clamp01(1.7f), 1.0f);
    EXPECT_FLOAT_EQ(lerpClamped(0, 10, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(lerpClamped(0, 10, -1), 0.0f);
    // t = 2 is cut to 1, which gives the end value -6; unclamped it would be 4 + 2 * (-10) = -16.
    EXPECT_FLOAT_EQ(lerpClamped(4, -6, 2), -6.0f);
}

}  // namespace
}  // namespace arl
