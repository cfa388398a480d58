#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/signal.h"
#include "platform/video/video_player.h"

namespace arl::app {

// The intro screen: shows the main user interface when the intro video ends, when the
// learner touches the screen, or at once when the settings say the intro is not to be
// played. Every quit clears that setting again.
class JSONResponse : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "JSONResponse";
    // The settings key (an int) whose value 1 skips the intro.
    static constexpr std::string_view kSkipIntroKey = "DONT_PLAY_INTRO";

    Ref<VideoPlayer> videoPlayer;
    Ref<SceneObject> UI;

    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    void describe(Reflector& r) override;

    void OnClickExitApp();

private:
    void EndReached(VideoPlayer& source);

    // Ended by a touch, or with this screen: the player may outlive it.
    Connection endReached_;
};

}  // namespace arl::app
