#pragma once

namespace arl::app {

// A geographic position: degrees, and metres above sea level.
struct Location {
    float latitude = 0.0f;
    float longitude = 0.0f;
    float altitude = 0.0f;
};

}  // namespace arl::app
