#pragma once

#include <string>
#include <string_view>

#include "platform/ar/tracking_source.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace arl {

// The base behaviour of an image target. The tracker tells it each change of the
// target's tracking status; becoming found calls OnTrackingFound, ceasing to be found
// calls OnTrackingLost. Derived classes override those two and call the base versions
// for the standard handling: found enables the renderers, colliders and canvases on the
// target and everything below it (inactive objects included), then raises onTargetFound;
// lost disables them, then raises onTargetLost. When the tracker first sees a target that
// is not found, the content is disabled without a lost call, so content placed under a
// target stays hidden until the target is found.
//
// Tracking follows OnEnable and OnDisable, which are therefore final here; derived
// classes use the other callbacks. A derived describe() calls TargetHandler::describe.
class TargetHandler : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "TargetHandler";

    // The target's name: the authoring-time name, or the object's name when that is empty.
    const std::string& targetName() const;
    void setTargetName(std::string name) { targetName_ = std::move(name); }

    TrackingStatus status() const { return status_; }
    bool isFound() const { return arl::isFound(status_); }

    Event<>& onTargetFound() { return onTargetFound_; }
    Event<>& onTargetLost() { return onTargetLost_; }

    void OnEnable() final;
    void OnDisable() final;
    void describe(Reflector& r) override;

protected:
    virtual void OnTrackingFound();
    virtual void OnTrackingLost();
    // Switches the content below the target: renderers, colliders and canvases, inactive
    // ones too.
    void setContentEnabled(bool enabled);

private:
    friend class ArTracker;
    enum class Change { None, Found, Lost, Hide };
    // Takes the status the tracker sees now and says what it means.
    Change observe(TrackingStatus now);

    std::string targetName_;
    Event<> onTargetFound_;
    Event<> onTargetLost_;
    TrackingStatus status_ = TrackingStatus::NotTracked;
    bool seen_ = false;
    TrackingSlotCache slot_;
};

}  // namespace arl
