#include "app/ar/VirtualButtonEventHandler.h"

#include "platform/core/scene_object.h"

namespace arl::app {

void VirtualButtonEventHandler::Start() {
    std::vector<VirtualButton*> found;
    object().getComponentsInChildren<VirtualButton>(found);  // active objects only
    for (VirtualButton* vb : found) {
        virtualButtons.emplace_back(vb);
        // The buttons may outlive this handler; its listeners go with it.
        vb->onPressed().add(*this, [this](VirtualButton& b) { OnButtonPressedHandler(b); });
        vb->onReleased().add(*this, [this](VirtualButton& b) { OnButtonReleasedHandler(b); });
    }
}

void VirtualButtonEventHandler::describe(Reflector& r) {
    r("OnButtonPressed", OnButtonPressed);
    r("OnButtonReleased", OnButtonReleased);
    r("btnplay", btnplay);
}

void VirtualButtonEventHandler::OnButtonPressedHandler(VirtualButton& /*vb*/) {
    OnButtonPressed.invoke();
    // As a tap would, but straight to the listeners: the button's interactable flag and
    // canvas groups are not asked.
    if (Button* play = btnplay.tryGet()) play->onClick().invoke();
}

void VirtualButtonEventHandler::OnButtonReleasedHandler(VirtualButton& /*vb*/) {
    OnButtonReleased.invoke();
}

}  // namespace arl::app
