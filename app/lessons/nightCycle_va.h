#pragma once

#include <string_view>

#include "app/lessons/EarthCycle.h"

namespace arl::app {

// Day and night from the earth's turn about its forward axis (0 to just under 1).
class nightCycle_va : public EarthCycle {
public:
    static constexpr std::string_view kTypeName = "nightCycle_va";

    nightCycle_va() : EarthCycle(Angle::Z, 180.0f) {}
};

}  // namespace arl::app
