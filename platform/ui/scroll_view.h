#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"

namespace arl {

// A scroll view: dragging it with the primary pointer button (or a finger) moves its
// content inside the viewport, and its scrollbars follow. Setting a scrollbar's value
// moves the content to match, once per frame after the updates. While the view is
// disabled it takes no drags and does not follow its bars.
//
// Positions are normalised per axis: 0 when the content's left (bottom) edge lies on the
// viewport's left (bottom) edge, 1 when its right (top) edge lies on the viewport's right
// (top) edge. Content no larger than the viewport along an axis cannot scroll along it
// and reads 0 there. There is no inertia and no elastic overshoot.
class ScrollView : public Behaviour,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
public:
    static constexpr std::string_view kTypeName = "ScrollView";

    enum class Movement : std::int32_t {
        Unrestricted = 0,  // the content goes wherever it is dragged
        Clamped = 1,       // the content never uncovers the viewport
    };

    RectTransform* content() const { return content_.tryGet(); }
    void setContent(RectTransform* content) { content_ = content; }
    // The visible window; the view's own rectangle when unset.
    RectTransform* viewport() const;
    void setViewport(RectTransform* viewport) { viewport_ = viewport; }
    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool value) { horizontal_ = value; }
    bool vertical() const { return vertical_; }
    void setVertical(bool value) { vertical_ = value; }
    Movement movement() const { return static_cast<Movement>(movement_); }
    void setMovement(Movement m) { movement_ = static_cast<std::int32_t>(m); }
    Scrollbar* horizontalScrollbar() const { return horizontalBar_.tryGet(); }
    void setHorizontalScrollbar(Scrollbar* bar) { horizontalBar_ = bar; }
    Scrollbar* verticalScrollbar() const { return verticalBar_.tryGet(); }
    void setVerticalScrollbar(Scrollbar* bar) { verticalBar_ = bar; }

    glm::vec2 normalizedPosition() const;
    // Moves the content; each value is kept within [0, 1]. The bars follow.
    void setNormalizedPosition(glm::vec2 position);
    bool isDragging() const { return dragging_; }

    // Raised with the normalised position whenever the view moves its content.
    Event<glm::vec2>& onValueChanged() { return onValueChanged_; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void onBeginDrag(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    void onEndDrag(PointerEventData& data) override;
    void describe(Reflector& r) override;

private:
    // The content's rectangle in the viewport's local space.
    Rect contentBounds() const;
    // Where a screen point lies in the space the content's position is given in.
    glm::vec2 toContentParent(glm::vec2 screenPoint) const;
    // Moves the content by an offset given in the viewport's local space.
    void moveContent(glm::vec2 viewportOffset);
    void applyAxis(int axis, float normalized);
    void clampContent();
    // Writes the content's position to the bars and tells the listeners.
    void contentMoved();
    void remember();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    std::int32_t movement_ = static_cast<std::int32_t>(Movement::Clamped);
    Ref<Scrollbar> horizontalBar_;
    Ref<Scrollbar> verticalBar_;
    Event<glm::vec2> onValueChanged_;

    bool dragging_ = false;
    int dragPointer_ = 0;
    glm::vec2 dragStartPointer_{0.0f};
    glm::vec3 dragStartContent_{0.0f};
    // What the view last saw, to tell its own changes from those made by others.
    bool primed_ = false;
    float seenH_ = 0.0f;
    float seenV_ = 0.0f;
    glm::vec3 seenContent_{0.0f};
    glm::vec2 seenContentSize_{0.0f};
};

}  // namespace arl
