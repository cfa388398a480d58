#include "app/ar/SceneOrientation.h"

#include "platform/ar/ar_tracker.h"
#include "platform/device/application.h"
#include "platform/loop/engine.h"

namespace arl::app {

void SceneOrientation::Awake() {
    engine().application().requestOrientation(static_cast<ScreenOrientation>(orientation));
    if (SceneObject* childTargets = engine().find("ChildTargets")) engine().destroy(*childTargets);
    // Kept for the component's whole life; the tracker drops it when the component goes.
    engine().tracker().addStartedListener(*this, [this] { OnTrackerStarted(); });
}

void SceneOrientation::describe(Reflector& r) {
    r("orientation", orientation,
      Domain::enumeration("a screen orientation", ScreenOrientation::AutoRotation));
}

void SceneOrientation::OnTrackerStarted() {
    // A camera that refuses the mode keeps its own; nothing to report.
    engine().tracker().camera().setFocusMode(FocusMode::ContinuousAuto);
}

}  // namespace arl::app
