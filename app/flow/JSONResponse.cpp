#include "app/flow/JSONResponse.h"

#include "platform/device/application.h"
#include "platform/input/input.h"
#include "platform/loop/engine.h"
#include "platform/settings/settings_store.h"

namespace arl::app {

void JSONResponse::Start() {
    endReachedListener_ =
        videoPlayer->onEndReached().add([this](VideoPlayer& source) { EndReached(source); });
    if (engine().settings().getInt(kSkipIntroKey) == 1) {
        videoPlayer->stop();
        UI->setActive(true);
    }
}

void JSONResponse::Update() {
    // A touch counts as the primary button. Holding it repeats this every frame; the
    // repeats change nothing more.
    if (!engine().input().buttonHeld(MouseButton::Primary)) return;
    unsubscribe();
    videoPlayer->stop();
    UI->setActive(true);
}

void JSONResponse::EndReached(VideoPlayer& /*source*/) { UI->setActive(true); }

void JSONResponse::OnClickExitApp() { engine().application().quit(); }

void JSONResponse::OnApplicationQuit() { engine().settings().deleteKey(kSkipIntroKey); }

// The player may outlive this screen; its notification must not reach it afterwards.
void JSONResponse::OnDestroy() { unsubscribe(); }

void JSONResponse::unsubscribe() {
    if (endReachedListener_ == 0) return;
    if (VideoPlayer* player = videoPlayer.tryGet())
        player->onEndReached().remove(endReachedListener_);
    endReachedListener_ = 0;
}

void JSONResponse::describe(Reflector& r) {
    r("videoPlayer", videoPlayer);
    r("UI", UI);
    r.bind("OnClickExitApp", [this] { OnClickExitApp(); });
}

}  // namespace arl::app
