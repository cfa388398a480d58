#pragma once

#include <string_view>

#include "app/lessons/EarthCycle.h"

namespace arl::app {

// Day and night from the earth's turn about its vertical axis, as a negative fraction
// (just above -1 to 0).
class nightCycle : public EarthCycle {
public:
    static constexpr std::string_view kTypeName = "nightCycle";

    nightCycle() : EarthCycle(Angle::Y, -180.0f) {}
};

}  // namespace arl::app
