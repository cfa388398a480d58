/*
 * Start launches one routine that switches the location service on, checks its status once a
 * second while it initialises, and then logs a timeout, a failure or the last fix. If the user has
 * disabled the service, the routine ends before starting it and logs nothing.
 */
#include "app/lessons/GpsNavigation.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/log_format.h"
#include "platform/device/location_service.h"
#include "platform/loop/engine.h"

namespace arl::app {

namespace {
constexpr float kDesiredAccuracy = 10.0f;  // metres
constexpr float kUpdateDistance = 10.0f;   // metres
constexpr int kMaxWaitSeconds = 20;

std::string locationLine(const LocationFix& fix) {
    return fmt::format("Location: {} {} {} {} {}", logValue(fix.latitude), logValue(fix.longitude),
                       logValue(fix.altitude), logValue(fix.horizontalAccuracy),
                       logValue(fix.timestamp));
}
}  // namespace

void GpsNavigation::Start() { startRoutine(ReadLocation()); }

Routine GpsNavigation::ReadLocation() {
    LocationService& location = engine().location();
    if (!location.isEnabledByUser()) co_return;
    location.start(kDesiredAccuracy, kUpdateDistance);
    // Counts waits, not measured time: a service ready after 3 waits leaves 17 and goes on, while
    // the twentieth wait leaves 0, which is logged as a timeout.
    int maxWait = kMaxWaitSeconds;
    while (location.status() == LocationStatus::Initializing && maxWait > 0) {
        co_await waitSeconds(1.0);
        --maxWait;
    }
    // A service that got ready during the last wait still counts as too late.
    if (maxWait < 1) {
        engine().log().write(*this, "Timed out");
        co_return;
    }
    if (location.status() == LocationStatus::Failed) {
        engine().log().write(*this, "Unable to determine device location");
        co_return;
    }
    engine().log().write(*this, locationLine(location.lastFix()));
}

}  // namespace arl::app
