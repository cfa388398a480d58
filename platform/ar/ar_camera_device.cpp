/*
 * Keeps the focus mode of the camera device, refusing a mode that is unknown, marked unsupported
 * or asked for while the device is stopped.
 */
#include "platform/ar/ar_camera_device.h"

namespace arl {

namespace {

// Has to hold before bit() is used, because a number outside 0 to 4 could shift by 32 or more,
// which is undefined.
bool known(FocusMode mode) {
    const auto n = static_cast<std::int32_t>(mode);
    return n >= 0 && n <= static_cast<std::int32_t>(FocusMode::Macro);
}

std::uint32_t bit(FocusMode mode) { return 1u << static_cast<std::uint32_t>(mode); }

}  // namespace

bool ArCameraDevice::setFocusMode(FocusMode mode) {
    requests_.push_back(mode);
    if (!running_ || !supportsFocusMode(mode)) return false;
    mode_ = mode;
    return true;
}

bool ArCameraDevice::supportsFocusMode(FocusMode mode) const {
    return known(mode) && (unsupported_ & bit(mode)) == 0;
}

void ArCameraDevice::setFocusModeSupported(FocusMode mode, bool supported) {
    if (!known(mode)) return;
    if (supported)
        unsupported_ &= ~bit(mode);
    else
        unsupported_ |= bit(mode);
}

void ArCameraDevice::start() {
    running_ = true;
    mode_ = FocusMode::Default;
}

}  // namespace arl
