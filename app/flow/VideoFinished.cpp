#include "app/flow/VideoFinished.h"

#include "platform/core/log.h"
#include "platform/loop/engine.h"

namespace arl::app {

void VideoFinished::Start() {
    endReachedListener_ =
        VideoIntro->onEndReached().add([this](VideoPlayer& vp) { EndReached(vp); });
}

void VideoFinished::EndReached(VideoPlayer& /*vp*/) {
    engine().log().write(*this, "Finished playing");
    engine().destroy(*RawImage);
    engine().destroy(object());
}

void VideoFinished::SkipIntro() {
    engine().destroy(*RawImage);
    engine().destroy(object());
    // Destruction waits for the end of the frame, so the player is still there to stop.
    VideoIntro->stop();
}

// The player may outlive this screen (a looping one ends again); nothing may reach it then.
void VideoFinished::OnDestroy() {
    if (endReachedListener_ == 0) return;
    if (VideoPlayer* player = VideoIntro.tryGet())
        player->onEndReached().remove(endReachedListener_);
    endReachedListener_ = 0;
}

void VideoFinished::describe(Reflector& r) {
    r("VideoIntro", VideoIntro);
    r("RawImage", RawImage);
    r.bind("SkipIntro", [this] { SkipIntro(); });
}

}  // namespace arl::app
