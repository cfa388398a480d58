#include "app/flow/VideoFinished.h"

#include "platform/core/log.h"
#include "platform/loop/engine.h"

namespace arl::app {

void VideoFinished::Start() {
    // The player may outlive this screen (a looping one ends again): the listener goes
    // with the screen.
    VideoIntro->onEndReached().add(*this, [this](VideoPlayer& vp) { EndReached(vp); });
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

void VideoFinished::describe(Reflector& r) {
    r("VideoIntro", VideoIntro);
    r("RawImage", RawImage);
    r.bind("SkipIntro", [this] { SkipIntro(); });
}

}  // namespace arl::app
