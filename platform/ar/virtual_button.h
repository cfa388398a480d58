#pragma once

#include <string>
#include <string_view>

#include "platform/ar/tracking_source.h"
#include "platform/core/component.h"
#include "platform/core/signal.h"

namespace arl {

// A region of a printed page that the tracker reports as pressed while the learner's
// hand covers it. The pressed and released notifications pass the button; they come
// from the tracker's poll, once per change of state, while the button is active and
// enabled. Listeners that capture a component are removed by that component before it
// goes (in its OnDestroy), as the button may outlive it.
class VirtualButton final : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "VirtualButton";

    // The name the tracking source knows the button by: the authoring-time name, or the
    // object's name when that is empty.
    const std::string& buttonName() const;
    void setButtonName(std::string name) { buttonName_ = std::move(name); }
    bool isPressed() const { return pressed_; }

    Signal<VirtualButton&>& onPressed() { return pressedSignal_; }
    Signal<VirtualButton&>& onReleased() { return releasedSignal_; }

    void OnEnable() override;
    void OnDisable() override;
    void describe(Reflector& r) override;

private:
    friend class ArTracker;

    std::string buttonName_;
    bool pressed_ = false;
    TrackingSlotCache slot_;
    Signal<VirtualButton&> pressedSignal_;
    Signal<VirtualButton&> releasedSignal_;
};

}  // namespace arl
