#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/scenes/scene_manager.h"

namespace arl::app {

// Loads a scene by name on top of the open ones, and from then on makes every scene
// that finishes loading the active scene.
class Beta_SceneManger : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Beta_SceneManger";

    void LoadScene(const std::string& ArScene);
    void describe(Reflector& r) override;

private:
    // Makes the scene just loaded the active scene; the load mode is ignored.
    static void SceneHdri(SceneManager& scenes, Scene& scene, LoadSceneMode ldm);
};

}  // namespace arl::app
