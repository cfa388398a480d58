#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace arl::app {

// Keeps the AR camera in continuous auto-focus: the camera comes back in its default
// mode each time the AR engine starts or resumes, so the mode is asked for again then.
class CameraFocusController : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "CameraFocusController";

    void Start() override;

private:
    void OnTrackerStarted();
    void OnPaused(bool paused);
};

}  // namespace arl::app
