#include "app/ar/AR_UI.h"

#include "app/flow/load_progress.h"
#include "platform/device/application.h"
#include "platform/loop/engine.h"
#include "platform/scenes/scene_manager.h"

namespace arl::app {

namespace {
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
    while (!showLoadProgress(*operation, *progressBar)) co_await nextFrame();
}

}  // namespace arl::app
