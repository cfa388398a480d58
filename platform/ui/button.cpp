/*
 * Pointer clicks and direct calls share one path: click() checks the button's state and its canvas
 * groups, then invokes the listeners.
 */
#include "platform/ui/button.h"

#include "platform/ui/canvas_group.h"

namespace arl {

bool Button::isInteractable() const {
    return interactable_ && CanvasGroup::allowsInteraction(object());
}

bool Button::click() {
    if (!isInteractable() || !isActiveAndEnabled()) return false;
    onClick_.invoke();
    // True means the event was invoked, even with no listeners.
    return true;
}

void Button::onPointerClick(PointerEventData& data) {
    if (data.button != MouseButton::Primary) return;
    click();
}

void Button::describe(Reflector& r) {
    r("onClick", onClick_);
    r("interactable", interactable_);
    r("targetGraphic", targetGraphic_);
}

}  // namespace arl
