#pragma once

#include <cstdint>

namespace arl {

// How a tween's fraction of time maps to its fraction of the way. Each one maps 0 to 0
// and 1 to 1; the elastic and back ones leave [0, 1] in between.
enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
};

// The eased fraction for a time fraction `t`, which is clamped to [0, 1] first.
float ease(Ease type, float t);

}  // namespace arl
