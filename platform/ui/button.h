#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_handler.h"

namespace arl {

// A button: a click reaches its listeners only while it is active, enabled and
// interactable, and every canvas group above it lets its controls be used. A click of
// the primary pointer button (or a tap) released over the button that took the press
// clicks it.
class Button : public Behaviour, public PointerClickHandler {
public:
    static constexpr std::string_view kTypeName = "Button";

    Event<>& onClick() { return onClick_; }
    // The button's own flag; see isInteractable() for what decides a click.
    bool interactable() const { return interactable_; }
    void setInteractable(bool value) { interactable_ = value; }
    // Its own flag and those of the canvas groups above it.
    bool isInteractable() const;
    // The image that shows the button; may be unset.
    Image* targetGraphic() const { return targetGraphic_.tryGet(); }
    void setTargetGraphic(Image* image) { targetGraphic_ = image; }

    // A click on the button; false when the button would not take it.
    bool click();

    void onPointerClick(PointerEventData& data) override;
    void describe(Reflector& r) override;

private:
    Event<> onClick_;
    bool interactable_ = true;
    Ref<Image> targetGraphic_;
};

}  // namespace arl
