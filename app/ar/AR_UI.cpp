#include "app/ar/AR_UI.h"

#include "platform/loop/engine.h"

namespace arl::app {

namespace {
// The engine's progress for a load that waits only for the switch.
constexpr float kLoadReady = 0.9f;
// The start-up scene, which loads the main scene again.
constexpr int kFirstScene = 0;
}  // namespace

void AR_UI::describe(Reflector& r) {
    r("progressHolder", progressHolder);
    r("progressBar", progressBar);
    r.bind("HomeBtn", [this] { HomeBtn(); });
    r.bind("ExitApplication", [this] { ExitApplication(); });
    r.routineNamed("LoadMainMenu", [this] { return LoadMainMenu(); });
}

void AR_UI::HomeBtn() {
    progressHolder->setActive(true);
    // Nothing holds off a second press: each starts another load of the first scene.
    startRoutine("LoadMainMenu");
}

void AR_UI::ExitApplication() { engine().application().quit(); }

Routine AR_UI::LoadMainMenu() {
    // Not held: the engine switches as soon as the load is complete.
    auto operation = engine().scenes().loadSceneAsync(kFirstScene, LoadSceneMode::Single);
    if (!operation) co_return;
    for (;;) {
        const float progress = operation->progress();
        if (progress >= kLoadReady) {
            progressBar->setFillAmount(1.0f);
            co_return;
        }
        progressBar->setFillAmount(progress / kLoadReady);
        co_await nextFrame();
    }
}

}  // namespace arl::app
