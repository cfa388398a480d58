#include "platform/ui/button.h"

namespace arl {

bool Button::click() {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    onClick_.invoke();
    return true;
}

void Button::describe(Reflector& r) {
    r("onClick", onClick_);
    r("interactable", interactable_);
    r("targetGraphic", targetGraphic_);
}

}  // namespace arl
