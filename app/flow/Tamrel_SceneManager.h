#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace arl::app {

// The main scene's manager: the language choice, the music toggle, the return button
// and opening another scene by build index behind a progress bar.
class Tamrel_SceneManager : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Tamrel_SceneManager";

    Ref<Button> arabicLangugeButton;
    Ref<Button> englishLangugeButton;
    Ref<Button> frenshLangugeButton;
    Ref<SceneObject> mainMenu;
    Ref<AudioSource> backgroundMusic;
    Ref<Button> toggleMusic;
    Ref<Button> returnButton;
    Ref<SceneObject> progressBarHolder;
    Ref<Image> progressBar;

    void Start() override;
    void describe(Reflector& r) override;

    void SetScene(std::int32_t id) { _sceneid = id; }
    void OpenScene();

private:
    void OnLangugeChoise(const std::string& lang);
    void OnToggleMusic();
    void OnClickReturn();
    Routine LoadScene();

    std::int32_t _sceneid = 0;
    // The first child of the music button: the button's other look.
    Ref<SceneObject> toggleMusicChild;
};

}  // namespace arl::app
