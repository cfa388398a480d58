/*
 * Three routes end in activating UI: the video's end, the skip setting read in Start, and a held
 * primary button polled in Update. The subscription made in Start is kept in endReached_, so that
 * the button route can drop it.
 */
#include "app/flow/JSONResponse.h"

#include "platform/device/application.h"
#include "platform/input/input.h"
#include "platform/loop/engine.h"
#include "platform/settings/settings_store.h"

namespace arl::app {

void JSONResponse::Start() {
    endReached_ =
        videoPlayer->onEndReached().connect([this](VideoPlayer& source) { EndReached(source); });
    if (engine().settings().getInt(kSkipIntroKey) == 1) {
        videoPlayer->stop();
        UI->setActive(true);
    }
}

void JSONResponse::Update() {
    // A touch counts as the primary button. Holding it repeats this every frame; the
    // repeats change nothing more.
    if (!engine().input().buttonHeld(MouseButton::Primary)) return;
    // Dropped before the stop, so nothing the player does from here on reaches EndReached.
    endReached_.disconnect();
    videoPlayer->stop();
    UI->setActive(true);
}

void JSONResponse::EndReached(VideoPlayer& /*source*/) { UI->setActive(true); }

void JSONResponse::OnClickExitApp() { engine().application().quit(); }

// Removes the key instead of storing another value, so a skip does not carry over into the next
// run.
void JSONResponse::OnApplicationQuit() { engine().settings().deleteKey(kSkipIntroKey); }

void JSONResponse::describe(Reflector& r) {
    r("videoPlayer", videoPlayer);
    r("UI", UI);
    r.bind("OnClickExitApp", [this] { OnClickExitApp(); });
}

}  // namespace arl::app
