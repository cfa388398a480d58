#include "app/menu/HelperHandDummy.h"

#include "platform/core/transform.h"
#include "platform/device/application.h"
#include "platform/loop/engine.h"
#include "platform/tween/tweens.h"

namespace arl::app {

namespace {
// Time given to the device to turn to landscape when it is not there yet.
constexpr double kRotationWait = 3.0;
constexpr float kSlideTime = 0.5f;
}  // namespace

void HelperHandDummy::Start() { startRoutine(WaitForScreenRotation()); }

void HelperHandDummy::describe(Reflector& r) {
    r("offset", offset);
    r("X", X);
    r("Y", Y);
    r.bind("Disable", [this] { Disable(); });
    r.routineNamed("WaitForScreenRotation", [this] { return WaitForScreenRotation(); });
}

void HelperHandDummy::Disable() {
    engine().tweens().pause(object());
    engine().destroy(object());
}

Routine HelperHandDummy::WaitForScreenRotation() {
    // The orientation is looked at once; whatever it is after the wait, the slide starts.
    if (engine().application().orientation() != ScreenOrientation::LandscapeLeft)
        co_await waitSeconds(kRotationWait);
    Tweens& tweens = engine().tweens();
    if (X) {
        const float x = transform().localPosition().x;
        tweens.moveLocalX(object(), x + offset, kSlideTime)
            .setEase(Ease::InOutCubic)
            .setLoopPingPong();
    }
    if (Y) {
        const float y = transform().localPosition().y;
        tweens.moveLocalY(object(), y + offset, kSlideTime)
            .setEase(Ease::InOutCubic)
            .setLoopPingPong();
    }
}

}  // namespace arl::app
