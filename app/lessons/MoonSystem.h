#pragma once

#include <string_view>

#include "app/lessons/EarthCycle.h"

namespace arl::app {

// The moon's phase from the earth's turn about its forward axis.
class MoonSystem : public EarthCycle {
public:
    static constexpr std::string_view kTypeName = "MoonSystem";

    MoonSystem() : EarthCycle(Angle::Z, 180.0f) {}

protected:
    void show(Material& material, float f) const override;
};

}  // namespace arl::app
