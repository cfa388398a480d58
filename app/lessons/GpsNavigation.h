#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace arl::app {

// Reads the device's position once at start-up and writes it to the log. The location
// service is left running afterwards.
class GpsNavigation : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "GpsNavigation";

    void Start() override;

private:
    // Switches the location service on, waits up to 20 s for it and logs the outcome.
    Routine ReadLocation();
};

}  // namespace arl::app
