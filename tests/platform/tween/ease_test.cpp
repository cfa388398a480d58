#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/tween/ease.h"

namespace arl {
namespace {

constexpr std::array kAllEases = {
    Ease::Linear,    Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
    Ease::InCubic,   Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,
    Ease::OutSine,   Ease::InOutSine, Ease::InBack,     Ease::OutBack,
    Ease::InOutBack, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
};

TEST(TweenEase, EveryEaseStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(ease(e, 0.0f), 0.0f);
        EXPECT_EQ(ease(e, 1.0f), 1.0f);
        EXPECT_EQ(ease(e, -0.5f), 0.0f);
        EXPECT_EQ(ease(e, 1.5f), 1.0f);
    }
}

struct EaseCase {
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

INSTANTIATE_TEST_SUITE_P(
    TweenEquations, TweenEaseValues,
    ::testing::Values(
        EaseCase{Ease::Linear, 0.25f, 0.25f}, EaseCase{Ease::Linear, 0.7f, 0.7f},
        EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
        EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
        EaseCase{Ease::InCubic, 0.5f, 0.125f},
        // 1 − (1 − t)³
        EaseCase{Ease::OutCubic, 0.25f, 0.578125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
        EaseCase{Ease::OutCubic, 0.75f, 0.984375f},
        // 4t³ below one half, 1 − (2 − 2t)³ / 2 above
        EaseCase{Ease::InOutCubic, 0.25f, 0.0625f}, EaseCase{Ease::InOutCubic, 0.5f, 0.5f},
        EaseCase{Ease::InOutCubic, 0.75f, 0.9375f},
        EaseCase{Ease::InOutCubic, 1.0f / 3.0f, 4.0f / 27.0f},
        EaseCase{Ease::InSine, 0.5f, 0.29289322f}, EaseCase{Ease::OutSine, 0.5f, 0.70710678f},
        EaseCase{Ease::InOutSine, 0.25f, 0.14644661f}, EaseCase{Ease::InBack, 0.5f, -0.0876975f},
        EaseCase{Ease::OutBack, 0.5f, 1.0876975f}, EaseCase{Ease::InOutBack, 0.25f, -0.0996818f},
        EaseCase{Ease::InOutBack, 0.75f, 1.0996818f},
        // 2^(−10t)·sin((10t − 0.75)·2π/3) + 1: overshoots, then rings down
        EaseCase{Ease::OutElastic, 0.1f, 1.25f}, EaseCase{Ease::OutElastic, 0.25f, 0.91161165f},
        EaseCase{Ease::OutElastic, 0.5f, 1.015625f}, EaseCase{Ease::InElastic, 0.9f, -0.25f},
        EaseCase{Ease::InOutElastic, 0.25f, 0.01196944f},
        EaseCase{Ease::InOutElastic, 0.75f, 0.98803056f}));

}  // namespace
}  // namespace arl
