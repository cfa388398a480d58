#pragma once

#include <string_view>

#include "app/lessons/Location.h"
#include "platform/core/component.h"

namespace arl::app {

// A fixed geographic position set at authoring time. Content gives the record's members
// as fields of their own: "position.latitude", "position.longitude", "position.altitude".
class GpsLocation : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "GpsLocation";

    // The authoring-time position.
    const Location& Position() const { return position; }

    void describe(Reflector& r) override;

private:
    Location position;
};

}  // namespace arl::app
