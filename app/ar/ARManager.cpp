#include "app/ar/ARManager.h"

#include "platform/device/application.h"
#include "platform/loop/engine.h"
#include "platform/scenes/scene_manager.h"

namespace arl::app {

namespace {

// Clears `working` when the load routine ends, however it ends. The engine carries a
// load through even when the routine waiting for it is cut short, typically because its
// component lives in a scene the single-mode load replaces; without this the flag would
// stay set and block every target for the rest of the process.
struct ClearWorkingOnExit {
    ClearWorkingOnExit() = default;
    ClearWorkingOnExit(const ClearWorkingOnExit&) = delete;
    ClearWorkingOnExit& operator=(const ClearWorkingOnExit&) = delete;
    ~ClearWorkingOnExit() { ARManager::working = false; }
};

}  // namespace

void ARManager::resetSharedFlags() {
    appIsPaused = false;
    loaded = false;
    working = false;
    lostQueued = false;
}

void ARManager::OnApplicationPause(bool paused) { appIsPaused = paused; }

void ARManager::describe(Reflector& r) { TargetHandler::describe(r); }

void ARManager::OnTrackingFound() {
    // The content under the target shows on every found event, whatever the flags say.
    TargetHandler::OnTrackingFound();
    if (appIsPaused || working || loaded || lostQueued) return;
    loaded = true;
    working = true;
    startRoutine(LoadLevel(targetName()));
}

Routine ARManager::LoadLevel(std::string levelName) {
    const ClearWorkingOnExit clearWorking;
    auto operation = engine().scenes().loadSceneAsync(levelName, LoadSceneMode::Single);
    if (operation)
        co_await waitUntilDone(operation);
    else
        co_await nextFrame();  // the engine has reported the unknown scene
    // `working` is cleared as the routine ends; `loaded` stays set until a lost event.
}

void ARManager::OnTrackingLost() {
    if (working) {
        // Not replayed when the load completes: it only holds off further loads.
        lostQueued = true;
        return;
    }
    working = true;
    lostQueued = false;
    TargetHandler::OnTrackingLost();
    DestroyLevelData(targetName());
    engine().application().collectMemory();
    loaded = false;
    working = false;
}

void ARManager::DestroyLevelData(const std::string& objectName) {
    if (SceneObject* level = engine().find(objectName)) engine().destroy(*level);
    engine().application().unloadUnusedAssets();
}

}  // namespace arl::app
