#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace arl {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Overshoot of the back curves: about 10 % past the end.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// Elastic curves swing with a period of 0.3 of the tween (0.225 for in-out, which packs
// two halves into one tween) at full amplitude.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

float cube(float x) { return x * x * x; }

}  // namespace

float ease(Ease type, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (type) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t) / 2.0f;
        case Ease::InCubic: return cube(t);
        case Ease::OutCubic: return 1.0f - cube(1.0f - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * cube(t) : 1.0f - cube(2.0f - 2.0f * t) / 2.0f;
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return (1.0f - std::cos(kPi * t)) / 2.0f;
        case Ease::InBack: return (kBack + 1.0f) * cube(t) - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * cube(u) + kBack * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
            }
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
        }
        // The elastic formulas miss 0 and 1 by a hair; the ends are pinned so a finished
        // tween lands exactly on its target.
        case Ease::InElastic:
            if (t == 0.0f || t == 1.0f) return t;
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
        case Ease::OutElastic:
            if (t == 0.0f || t == 1.0f) return t;
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
        case Ease::InOutElastic:
            if (t == 0.0f || t == 1.0f) return t;
            if (t < 0.5f)
                return -std::exp2(20.0f * t - 10.0f) *
                       std::sin((20.0f * t - 11.125f) * kElasticInOut) / 2.0f;
            return std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut) /
                       2.0f +
                   1.0f;
    }
    return t;
}

}  // namespace arl
