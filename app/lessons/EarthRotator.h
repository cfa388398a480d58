#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace arl::app {

// Spins its object about its own vertical axis, in the negative sense.
class EarthRotator : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "EarthRotator";

    // Degrees per second.
    float speed = 1.0f;

    void Update() override;
    void describe(Reflector& r) override;
};

}  // namespace arl::app
