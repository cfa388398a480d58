#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

namespace arl {

// A button: a click reaches its listeners only while it is interactable and active.
class Button : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Button";

    Event<>& onClick() { return onClick_; }
    bool interactable() const { return interactable_; }
    void setInteractable(bool value) { interactable_ = value; }
    // The image that shows the button; may be unset.
    Image* targetGraphic() const { return targetGraphic_.tryGet(); }
    void setTargetGraphic(Image* image) { targetGraphic_ = image; }

    // A click on the button; false when the button would not take it.
    bool click();

    void describe(Reflector& r) override;

private:
    Event<> onClick_;
    bool interactable_ = true;
    Ref<Image> targetGraphic_;
};

}  // namespace arl
