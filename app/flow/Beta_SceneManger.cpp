#include "app/flow/Beta_SceneManger.h"

#include "platform/loop/engine.h"
#include "platform/scenes/scene_manager.h"

namespace arl::app {

void Beta_SceneManger::LoadScene(const std::string& ArScene) {
    SceneManager& scenes = engine().scenes();
    scenes.loadSceneAsync(ArScene, LoadSceneMode::Additive);
    // The subscription outlives this component (it is never removed), so the handler
    // holds only the scene manager, which owns the subscription, and never this.
    scenes.sceneLoaded.add(
        [&scenes](Scene& scene, LoadSceneMode ldm) { SceneHdri(scenes, scene, ldm); });
}

void Beta_SceneManger::SceneHdri(SceneManager& scenes, Scene& scene, LoadSceneMode /*ldm*/) {
    scenes.setActiveScene(scene);
}

void Beta_SceneManger::describe(Reflector& r) {
    r.bind(
        "LoadScene", [this](const std::string& scene) { LoadScene(scene); }, Domain::sceneName());
}

}  // namespace arl::app
