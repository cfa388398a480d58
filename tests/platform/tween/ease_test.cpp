/*
 * Checks the easing function at its two end points and at chosen points in between. The first test
 * walks a table of eases and demands exact results at 0 and 1 and for input beyond them. The
 * parameterized test then compares single points with expected numbers, within a small tolerance.
 * The two complement each other: the first says nothing about the curve's shape, the second
 * nothing about exact ends.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/tween/ease.h"
#include "support/case_names.h"

namespace arl {
namespace {

// The list is kept by hand and its size is deduced from the entries, so a new Ease is checked at
// its ends only once it is added here.
constexpr std::array kAllEases = {
    Ease::Linear,    Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
    Ease::InCubic,   Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,
    Ease::OutSine,   Ease::InOutSine, Ease::InBack,     Ease::OutBack,
    Ease::InOutBack, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
};

TEST(TweenEase, EveryEaseStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(static_cast<int>(e));
        // Exact equality matters because tweens are expected to land on their target to the last
        // bit. The out-elastic equation quoted below gives about 1.0005 at t = 1 (2^-10 times sin
        // of 30 degrees, plus 1), so the formula alone would not pass.
        EXPECT_EQ(ease(e, 0.0f), 0.0f);
        EXPECT_EQ(ease(e, 1.0f), 1.0f);
        EXPECT_EQ(ease(e, -0.5f), 0.0f);
        EXPECT_EQ(ease(e, 1.5f), 1.0f);
    }
}

struct EaseCase {
    const char* name;
    Ease ease;
    float t;
    float expected;
};

// Values worked out from the standard equations by hand.
class TweenEaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TweenEaseValues, MatchTheEquation) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(ease(c.ease, c.t), c.expected, 1e-5f);
}

// In and out forms mirror each other, out(t) = 1 - in(1 - t), which cross-checks the rows: InBack
// gives -0.0876975 at 0.5 and OutBack 1.0876975, and InElastic at 0.9 is 1 - 1.25 = -0.25.
INSTANTIATE_TEST_SUITE_P(
    TweenEquations, TweenEaseValues,
    ::testing::Values(EaseCase{"LinearAt0.25", Ease::Linear, 0.25f, 0.25f},
                      EaseCase{"LinearAt0.7", Ease::Linear, 0.7f, 0.7f},
                      EaseCase{"InQuadAt0.5", Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{"OutQuadAt0.5", Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{"InOutQuadAt0.25", Ease::InOutQuad, 0.25f, 0.125f},
                      EaseCase{"InOutQuadAt0.75", Ease::InOutQuad, 0.75f, 0.875f},
                      EaseCase{"InCubicAt0.5", Ease::InCubic, 0.5f, 0.125f},
                      // 1 − (1 − t)³
                      EaseCase{"OutCubicAt0.25", Ease::OutCubic, 0.25f, 0.578125f},
                      EaseCase{"OutCubicAt0.5", Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{"OutCubicAt0.75", Ease::OutCubic, 0.75f, 0.984375f},
                      // 4t³ below one half, 1 − (2 − 2t)³ / 2 above
                      EaseCase{"InOutCubicAt0.25", Ease::InOutCubic, 0.25f, 0.0625f},
                      EaseCase{"InOutCubicAt0.5", Ease::InOutCubic, 0.5f, 0.5f},
                      EaseCase{"InOutCubicAt0.75", Ease::InOutCubic, 0.75f, 0.9375f},
                      EaseCase{"InOutCubicAtAThird", Ease::InOutCubic, 1.0f / 3.0f, 4.0f / 27.0f},
                      EaseCase{"InSineAt0.5", Ease::InSine, 0.5f, 0.29289322f},
                      EaseCase{"OutSineAt0.5", Ease::OutSine, 0.5f, 0.70710678f},
                      EaseCase{"InOutSineAt0.25", Ease::InOutSine, 0.25f, 0.14644661f},
                      EaseCase{"InBackAt0.5", Ease::InBack, 0.5f, -0.0876975f},
                      EaseCase{"OutBackAt0.5", Ease::OutBack, 0.5f, 1.0876975f},
                      EaseCase{"InOutBackAt0.25", Ease::InOutBack, 0.25f, -0.0996818f},
                      EaseCase{"InOutBackAt0.75", Ease::InOutBack, 0.75f, 1.0996818f},
                      // 2^(−10t)·sin((10t − 0.75)·2π/3) + 1: overshoots, then rings down
                      EaseCase{"OutElasticAt0.1", Ease::OutElastic, 0.1f, 1.25f},
                      EaseCase{"OutElasticAt0.25", Ease::OutElastic, 0.25f, 0.91161165f},
                      EaseCase{"OutElasticAt0.5", Ease::OutElastic, 0.5f, 1.015625f},
                      EaseCase{"InElasticAt0.9", Ease::InElastic, 0.9f, -0.25f},
                      EaseCase{"InOutElasticAt0.25", Ease::InOutElastic, 0.25f, 0.01196944f},
                      EaseCase{"InOutElasticAt0.75", Ease::InOutElastic, 0.75f, 0.98803056f}),
    testing::CaseName{});

}  // namespace
}  // namespace arl
