/*
 * Runs one routine that holds a single-mode scene load back from switching, eases the mask's fill
 * towards the load's progress each frame, and releases the hold once progress reaches kLoadReady.
 */
#include "app/flow/Bootstrapper.h"

#include <algorithm>

#include "app/flow/load_progress.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/scenes/scene_manager.h"

namespace arl::app {

void Bootstrapper::Start() { startRoutine(LoadSceneAsync()); }

void Bootstrapper::describe(Reflector& r) {
    r("sceneToLoad", sceneToLoad, Domain::sceneName());
    r("loadingMask", loadingMask);
    r("loadingSpeed", loadingSpeed, Domain::notNegative());
}

Routine Bootstrapper::LoadSceneAsync() {
    auto operation = engine().scenes().loadSceneAsync(sceneToLoad, LoadSceneMode::Single);
    if (!operation) co_return;
    operation->hold();
    for (;;) {
        if (operation->isDone()) co_return;
        const float target = std::clamp(operation->progress() / kLoadReady, 0.0f, 1.0f);
        // Clamped so that a long frame cannot overshoot the target: at speed 0.5 a frame of 0.02 s
        // closes 1% of the gap, and one of 2 s or more closes all of it.
        const float blend = std::clamp(engine().time().deltaTime * loadingSpeed, 0.0f, 1.0f);
        const float fill = loadingMask->fillAmount();
        loadingMask->setFillAmount(fill + (target - fill) * blend);
        // Progress alone decides this; the mask may still be short of full.
        if (operation->progress() >= kLoadReady) operation->release();
        co_await nextFrame();
    }
}

}  // namespace arl::app
