#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/ui/pointer_handler.h"

namespace arl {
class RectTransform;
}

namespace arl::app {

// A picture the learner can drag around the screen; a drag step that would put any
// part of it off the screen is refused.
class ClickableImage : public Behaviour,
                       public BeginDragHandler,
                       public DragHandler,
                       public EndDragHandler,
                       public PointerClickHandler {
public:
    static constexpr std::string_view kTypeName = "ClickableImage";

    void onBeginDrag(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    void onEndDrag(PointerEventData& data) override;
    void onPointerClick(PointerEventData& data) override;

private:
    // All four corners lie on the screen: 0 <= x < width and 0 <= y < height.
    bool IsRectTransformInsideSreen(const RectTransform& rectTransform) const;

    // The pointer at the previous drag step, in screen pixels.
    glm::vec2 lastMousePosition{0.0f};
};

}  // namespace arl::app
