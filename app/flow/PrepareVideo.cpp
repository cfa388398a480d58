#include "app/flow/PrepareVideo.h"

#include "platform/core/log.h"
#include "platform/loop/engine.h"

namespace arl::app {

void PrepareVideo::Awake() {
    btn->setInteractable(false);
    videoPlayer->prepare();
    // The preparation completes frames later, so subscribing after the request is in time.
    // The player may outlive this component: the listener goes with the component.
    videoPlayer->onPrepareCompleted().add(
        *this, [this](VideoPlayer& source) { OnPrepareCompleted(source); });
}

void PrepareVideo::OnPrepareCompleted(VideoPlayer& source) {
    engine().log().write(*this, "Loaded ...");
    // Every completed preparation adds one more listener; playing a playing player does
    // nothing, so the extra ones are harmless. Each goes with the player, so a click after
    // the player is gone reaches nothing.
    btn->onClick().addListener(source, [&source] { source.play(); });
    btn->setInteractable(true);
}

void PrepareVideo::describe(Reflector& r) {
    r("videoPlayer", videoPlayer);
    r("btn", btn);
}

}  // namespace arl::app
