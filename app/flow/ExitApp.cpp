/*
 * Passes the click straight to the application's quit and makes it bindable by name in describe.
 */
#include "app/flow/ExitApp.h"

#include "platform/device/application.h"
#include "platform/loop/engine.h"

namespace arl::app {

void ExitApp::OnClickExitApp() { engine().application().quit(); }

void ExitApp::describe(Reflector& r) {
    r.bind("OnClickExitApp", [this] { OnClickExitApp(); });
}

}  // namespace arl::app
