/*
 * Registers the three members of position under dotted names, with range limits on latitude and
 * longitude only.
 */
#include "app/lessons/GpsLocation.h"

namespace arl::app {

void GpsLocation::describe(Reflector& r) {
    r("position.latitude", position.latitude, Domain::between(-90.0, 90.0));
    r("position.longitude", position.longitude, Domain::between(-180.0, 180.0));
    r("position.altitude", position.altitude);
}

}  // namespace arl::app
