/*
 * Turns the status the tracker polls into showing or hiding the content below a target. Enabling
 * registers the handler, each poll passes a status to observe(), and the answer leads the tracker
 * to call the found, lost or hide handling.
 */
#include "platform/ar/target_handler.h"

#include <vector>

#include "platform/ar/ar_tracker.h"
#include "platform/core/scene_object.h"
#include "platform/loop/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"

namespace arl {

namespace {

template <class T>
void enableAllBelow(SceneObject& root, bool enabled) {
    std::vector<T*> found;
    root.getComponentsInChildren<T>(found, true);
    for (T* c : found) c->setEnabled(enabled);
}

}  // namespace

const std::string& TargetHandler::targetName() const {
    return targetName_.empty() ? object().name() : targetName_;
}

void TargetHandler::OnEnable() { engine().tracker().addTarget(*this); }

void TargetHandler::OnDisable() { engine().tracker().removeTarget(*this); }

void TargetHandler::OnTrackingFound() {
    // The content is switched before the event is raised, so listeners see the final state and can
    // still adjust it.
    setContentEnabled(true);
    onTargetFound_.invoke();
}

void TargetHandler::OnTrackingLost() {
    setContentEnabled(false);
    onTargetLost_.invoke();
}

void TargetHandler::setContentEnabled(bool enabled) {
    enableAllBelow<Renderer>(object(), enabled);
    enableAllBelow<Collider>(object(), enabled);
    enableAllBelow<Canvas>(object(), enabled);
}

TargetHandler::Change TargetHandler::observe(TrackingStatus now) {
    const TrackingStatus before = status_;
    status_ = now;
    // The first look hides content that is not found. If the target is found at once, the initial
    // NotTracked makes it a Found below.
    if (!seen_) {
        seen_ = true;
        if (!arl::isFound(now)) return Change::Hide;
    }
    // Tracked to Extended is no change, as both count as found.
    if (arl::isFound(before) == arl::isFound(now)) return Change::None;
    return arl::isFound(now) ? Change::Found : Change::Lost;
}

void TargetHandler::describe(Reflector& r) {
    r("targetName", targetName_);
    r("OnTargetFound", onTargetFound_);
    r("OnTargetLost", onTargetLost_);
}

}  // namespace arl
