#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/picture.h"

namespace arl {

// Focus modes of the AR camera, by their numbers.
enum class FocusMode : std::int32_t {
    Default = 0,         // the device's own setting
    SingleAuto = 1,      // focuses once when asked
    ContinuousAuto = 2,  // refocuses by itself
    Infinity = 3,
    Macro = 4,
};

// The physical camera behind the tracker. It runs while the tracker runs and is not
// paused; each time it comes up (tracker start, resume after a pause) it is back in the
// default focus mode, so a wanted mode has to be set again then.
//
// What it sees is its current frame, shown behind the AR scene. Headless there is no
// camera to read: it sees a still picture that content or a test gives it (setStill),
// standing for the page the learner points it at, and nothing while it is not running.
class ArCameraDevice {
public:
    bool isRunning() const { return running_; }
    FocusMode focusMode() const { return mode_; }

    // False, and the mode unchanged, when the camera is not running or does not have the
    // mode. Every request is recorded, accepted or not.
    bool setFocusMode(FocusMode mode);
    const std::vector<FocusMode>& focusModeRequests() const { return requests_; }

    // The frame it sees now, while it runs: the picture of the tracking source's camera,
    // or its still picture when the source has no camera; else none.
    std::shared_ptr<const Picture> frame() const {
        return running_ ? (seen_ ? seen_ : still_) : nullptr;
    }
    void setStill(std::shared_ptr<const Picture> picture) { still_ = std::move(picture); }

    // What the device can do; every mode by default. Tests take modes away.
    bool supportsFocusMode(FocusMode mode) const;
    void setFocusModeSupported(FocusMode mode, bool supported);

private:
    friend class ArTracker;
    void start();
    void stop() { running_ = false; }

    bool running_ = false;
    FocusMode mode_ = FocusMode::Default;
    std::uint32_t unsupported_ = 0;  // one bit per mode number
    std::vector<FocusMode> requests_;
    std::shared_ptr<const Picture> still_;
    std::shared_ptr<const Picture> seen_;  // the tracking source's camera picture
};

}  // namespace arl
