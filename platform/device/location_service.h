#pragma once

#include <optional>
#include <string_view>

namespace arl {

enum class LocationStatus { Stopped, Initializing, Running, Failed };

std::string_view locationStatusName(LocationStatus status);
// The status by its lower-case name ("stopped", "initializing", "running", "failed").
std::optional<LocationStatus> locationStatusFromName(std::string_view name);

// One position reading of the device: degrees, metres, and seconds since 1970.
struct LocationFix {
    float latitude = 0.0f;
    float longitude = 0.0f;
    float altitude = 0.0f;
    float horizontalAccuracy = 0.0f;
    double timestamp = 0.0;
};

// The device's location service. The app switches it on and reads its status and last
// fix; the device side (an input script, or a host's real receiver) says whether the
// user allows location, how far the service has got and where the device is. Headless,
// nothing moves by itself: the service is not enabled by the user, stopped, with an
// all-zero fix until told otherwise.
class LocationService {
public:
    // The app's side.
    bool isEnabledByUser() const { return enabledByUser_; }
    // Asks for fixes within `desiredAccuracy` metres, each after `updateDistance` metres
    // of movement. A stopped or failed service begins initialising; one the user has not
    // enabled fails; one already initialising or running carries on with the new settings.
    void start(float desiredAccuracy = 10.0f, float updateDistance = 10.0f);
    void stop() { status_ = LocationStatus::Stopped; }
    LocationStatus status() const { return status_; }
    const LocationFix& lastFix() const { return lastFix_; }
    // What the last start asked for; unset before the first.
    std::optional<float> desiredAccuracy() const { return desiredAccuracy_; }
    std::optional<float> updateDistance() const { return updateDistance_; }

    // The device's side. Withdrawing the user's consent fails a service that is on.
    void setEnabledByUser(bool enabled);
    void setStatus(LocationStatus status) { status_ = status; }
    void setFix(const LocationFix& fix) { lastFix_ = fix; }

private:
    bool enabledByUser_ = false;
    LocationStatus status_ = LocationStatus::Stopped;
    LocationFix lastFix_;
    std::optional<float> desiredAccuracy_;
    std::optional<float> updateDistance_;
};

}  // namespace arl
