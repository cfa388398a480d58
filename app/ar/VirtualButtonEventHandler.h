#pragma once

#include <string_view>
#include <vector>

#include "platform/ar/virtual_button.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/signal.h"
#include "platform/ui/button.h"

namespace arl::app {

// Relays the virtual buttons placed under it to two authoring-time events and to an
// on-screen play button, so covering a spot on the page does what tapping that button
// does. It does not tell its virtual buttons apart.
class VirtualButtonEventHandler : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "VirtualButtonEventHandler";

    Event<> OnButtonPressed;
    Event<> OnButtonReleased;
    // Its click listeners run on every press.
    Ref<Button> btnplay;

    void Start() override;
    void describe(Reflector& r) override;

    void OnButtonPressedHandler(VirtualButton& vb);
    void OnButtonReleasedHandler(VirtualButton& vb);

private:
    // Collected before the first frame; buttons added or activated later are not.
    std::vector<Ref<VirtualButton>> virtualButtons;
};

}  // namespace arl::app
