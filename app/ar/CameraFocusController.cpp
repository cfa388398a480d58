#include "app/ar/CameraFocusController.h"

#include "platform/ar/ar_tracker.h"
#include "platform/loop/engine.h"

namespace arl::app {

void CameraFocusController::Start() {
    // Both kept for the component's whole life; the tracker drops them when it goes.
    engine().tracker().addStartedListener(*this, [this] { OnTrackerStarted(); });
    engine().tracker().addPauseListener(*this, [this](bool paused) { OnPaused(paused); });
}

void CameraFocusController::OnTrackerStarted() {
    engine().tracker().camera().setFocusMode(FocusMode::ContinuousAuto);
}

void CameraFocusController::OnPaused(bool paused) {
    if (!paused) engine().tracker().camera().setFocusMode(FocusMode::ContinuousAuto);
}

}  // namespace arl::app
