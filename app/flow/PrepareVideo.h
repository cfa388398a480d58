#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"
#include "platform/video/video_player.h"

namespace arl::app {

// A video with a play button that can be used only once the video is prepared.
class PrepareVideo : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "PrepareVideo";

    Ref<VideoPlayer> videoPlayer;
    Ref<Button> btn;

    void Awake() override;
    void describe(Reflector& r) override;

private:
    void OnPrepareCompleted(VideoPlayer& source);
};

}  // namespace arl::app
