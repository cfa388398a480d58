/*
 * Invokes one event from Start, and another from a routine that each DelayAnimation call starts.
 */
#include "app/menu/DelayTransitions.h"

namespace arl::app {

void DelayTransitions::Start() { transitions.invoke(); }

void DelayTransitions::describe(Reflector& r) {
    r("transitions", transitions);
    r("DelayTime", DelayTime, Domain::notNegative());
    r("DelayAniamtion", DelayAniamtion);
    r.bind("DelayAnimation", [this] { DelayAnimation(); });
}

void DelayTransitions::DelayAnimation() { startRoutine(DelayTransition(DelayTime)); }

// The wait is passed by value, so changing DelayTime later leaves pending waits alone.
Routine DelayTransitions::DelayTransition(float time) {
    co_await waitSeconds(time);
    DelayAniamtion.invoke();
}

}  // namespace arl::app
