#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/video/video_player.h"

namespace arl::app {

// An intro screen that takes the video picture and itself away when the video ends or
// the skip button is pressed.
class VideoFinished : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "VideoFinished";

    Ref<VideoPlayer> VideoIntro;
    Ref<SceneObject> RawImage;

    void Start() override;
    void describe(Reflector& r) override;

    void SkipIntro();

private:
    void EndReached(VideoPlayer& vp);
};

}  // namespace arl::app
