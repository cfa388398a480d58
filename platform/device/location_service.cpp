/*
 * Maps location statuses to and from their names and decides how starting the service or changing
 * the user's consent moves its status.
 */
#include "platform/device/location_service.h"

#include <array>
#include <utility>

namespace arl {

namespace {
// Both lookups read this table, so a new status needs a row here and a larger count.
constexpr std::array<std::pair<LocationStatus, std::string_view>, 4> kStatusNames = {{
    {LocationStatus::Stopped, "stopped"},
    {LocationStatus::Initializing, "initializing"},
    {LocationStatus::Running, "running"},
    {LocationStatus::Failed, "failed"},
}};
}  // namespace

std::string_view locationStatusName(LocationStatus status) {
    for (const auto& [s, name] : kStatusNames)
        if (s == status) return name;
    return "unknown";
}

std::optional<LocationStatus> locationStatusFromName(std::string_view name) {
    for (const auto& [s, n] : kStatusNames)
        if (n == name) return s;
    return std::nullopt;
}

void LocationService::start(float desiredAccuracy, float updateDistance) {
    desiredAccuracy_ = desiredAccuracy;
    updateDistance_ = updateDistance;
    // The settings above are stored even when the start fails here.
    if (!enabledByUser_)
        status_ = LocationStatus::Failed;
    else if (status_ == LocationStatus::Stopped || status_ == LocationStatus::Failed)
        status_ = LocationStatus::Initializing;
}

void LocationService::setEnabledByUser(bool enabled) {
    enabledByUser_ = enabled;
    // Granting consent again does not revive a failed service; that takes another start or a
    // setStatus.
    if (!enabled && status_ != LocationStatus::Stopped) status_ = LocationStatus::Failed;
}

}  // namespace arl
