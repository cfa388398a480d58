#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace arl::app {

// Fires one event before the first frame, and another a set time after each request.
class DelayTransitions : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "DelayTransitions";

    // Fired before the first frame.
    Event<> transitions;
    // Seconds of game time between DelayAnimation and DelayAniamtion.
    float DelayTime = 1.0f;
    Event<> DelayAniamtion;

    void Start() override;
    void describe(Reflector& r) override;

    // Fires DelayAniamtion DelayTime seconds from now. Each call waits on its own;
    // calls do not cancel one another.
    void DelayAnimation();

private:
    Routine DelayTransition(float time);
};

}  // namespace arl::app
