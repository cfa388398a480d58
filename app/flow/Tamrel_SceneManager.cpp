/*
 * Connects the menu's buttons to the language setting, the menu's visibility and the music, and
 * loads another scene while a bar shows the progress. Opening a scene takes two calls in order:
 * SetScene stores the build index, then OpenScene starts the routine that reads it. Without the
 * first call, index 0 is loaded.
 */
#include "app/flow/Tamrel_SceneManager.h"

#include <stdexcept>

#include <fmt/format.h>

#include "app/flow/load_progress.h"
#include "platform/device/application.h"
#include "platform/loop/engine.h"
#include "platform/scenes/scene_manager.h"
#include "platform/settings/settings_store.h"

namespace arl::app {

namespace {
constexpr int kFrameRate = 60;
}  // namespace

void Tamrel_SceneManager::Start() {
    // Found by its place in the hierarchy, so the other look has to stay the button's first child.
    toggleMusicChild = toggleMusic->object().child(0);
    engine().application().setTargetFrameRate(kFrameRate);
    arabicLangugeButton->onClick().addListener([this] { OnLangugeChoise("ar"); });
    englishLangugeButton->onClick().addListener([this] { OnLangugeChoise("en"); });
    frenshLangugeButton->onClick().addListener([this] { OnLangugeChoise("fr"); });
    toggleMusic->onClick().addListener([this] { OnToggleMusic(); });
    returnButton->onClick().addListener([this] { OnClickReturn(); });
}

void Tamrel_SceneManager::describe(Reflector& r) {
    r("arabicLangugeButton", arabicLangugeButton);
    r("englishLangugeButton", englishLangugeButton);
    r("frenshLangugeButton", frenshLangugeButton);
    r("mainMenu", mainMenu);
    r("backgroundMusic", backgroundMusic);
    r("toggleMusic", toggleMusic);
    r("returnButton", returnButton);
    r("progressBarHolder", progressBarHolder);
    r("progressBar", progressBar);
    r.state("_sceneid", _sceneid);
    r.state("toggleMusicChild", toggleMusicChild);
    r.bind(
        "SetScene", [this](std::int32_t id) { SetScene(id); }, Domain::buildIndex());
    r.bind("OpenScene", [this] { OpenScene(); });
    // OpenScene starts the routine by this name, so the two strings have to match.
    r.routineNamed("LoadScene", [this] { return LoadScene(); });
}

// Stores the language code under "Lang" and closes the menu; the return button opens it again for
// another choice.
void Tamrel_SceneManager::OnLangugeChoise(const std::string& lang) {
    engine().settings().setString("Lang", lang);
    mainMenu->setActive(false);
}

void Tamrel_SceneManager::OnToggleMusic() {
    // Each of the three flips from its own current value, so looks authored out of step
    // stay out of step.
    backgroundMusic->setMute(!backgroundMusic->mute());
    Image* look = toggleMusic->targetGraphic();
    if (!look)
        throw std::runtime_error(
            fmt::format("the music button \"{}\" has no image", toggleMusic->object().name()));
    // Switches the image alone, not the button's object, because deactivating that would hide the
    // child look along with it.
    look->setEnabled(!look->enabled());
    toggleMusicChild->setActive(!toggleMusicChild->activeSelf());
}

void Tamrel_SceneManager::OnClickReturn() { mainMenu->setActive(true); }

void Tamrel_SceneManager::OpenScene() { startRoutine("LoadScene"); }

// Runs as a routine: it hands the load and the bar to showLoadProgress once a frame until that
// returns true, so the frames go on while the scene loads.
Routine Tamrel_SceneManager::LoadScene() {
    auto operation = engine().scenes().loadSceneAsync(_sceneid, LoadSceneMode::Single);
    progressBarHolder->setActive(true);
    // Without an operation there is no progress to follow, so the routine ends here.
    if (!operation) co_return;
    while (!showLoadProgress(*operation, *progressBar)) co_await nextFrame();
}

}  // namespace arl::app
