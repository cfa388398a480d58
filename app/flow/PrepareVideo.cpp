#include "app/flow/PrepareVideo.h"

#include "platform/core/log.h"
#include "platform/loop/engine.h"

namespace arl::app {

void PrepareVideo::Awake() {
    btn->setInteractable(false);
    videoPlayer->prepare();
    // The preparation completes frames later, so subscribing after the request is in time.
    preparedListener_ = videoPlayer->onPrepareCompleted().add(
        [this](VideoPlayer& source) { OnPrepareCompleted(source); });
}

void PrepareVideo::OnPrepareCompleted(VideoPlayer& source) {
    engine().log().write(*this, "Loaded ...");
    // Every completed preparation adds one more listener; playing a playing player does
    // nothing, so the extra ones are harmless. The reference keeps a click after the
    // player is gone from reaching it.
    btn->onClick().addListener([player = Ref<VideoPlayer>(source)] {
        if (VideoPlayer* p = player.tryGet()) p->play();
    });
    btn->setInteractable(true);
}

// The player may outlive this component; its notification must not reach it afterwards.
void PrepareVideo::OnDestroy() {
    if (preparedListener_ == 0) return;
    if (VideoPlayer* player = videoPlayer.tryGet())
        player->onPrepareCompleted().remove(preparedListener_);
    preparedListener_ = 0;
}

void PrepareVideo::describe(Reflector& r) {
    r("videoPlayer", videoPlayer);
    r("btn", btn);
}

}  // namespace arl::app
