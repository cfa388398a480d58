#include "app/ar/VirtualButtonEventHandler.h"

#include "platform/core/scene_object.h"

namespace arl::app {

void VirtualButtonEventHandler::Start() {
    std::vector<VirtualButton*> found;
    object().getComponentsInChildren<VirtualButton>(found);  // active objects only
    for (VirtualButton* vb : found) {
        virtualButtons.emplace_back(vb);
        registrations_.push_back(
            {vb->onPressed().add([this](VirtualButton& b) { OnButtonPressedHandler(b); }),
             vb->onReleased().add([this](VirtualButton& b) { OnButtonReleasedHandler(b); })});
    }
}

void VirtualButtonEventHandler::OnDestroy() {
    // The buttons may outlive this handler; their listeners must not.
    for (std::size_t i = 0; i < virtualButtons.size(); ++i) {
        if (VirtualButton* vb = virtualButtons[i].tryGet()) {
            vb->onPressed().remove(registrations_[i].pressed);
            vb->onReleased().remove(registrations_[i].released);
        }
    }
    virtualButtons.clear();
    registrations_.clear();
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
