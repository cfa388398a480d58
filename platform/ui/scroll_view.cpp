/*
 * Keeps the content's position, the scrollbars and the listeners in agreement. Drags and
 * setNormalizedPosition move the content and then publish the result through contentMoved.
 * LateUpdate handles changes made elsewhere by comparing the bars and the content with the values
 * last seen; a changed bar takes precedence over moved content. Extents are compared in the
 * viewport's local space, while drags are measured in the space of the content's parent.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <limits>

#include "platform/core/scene_object.h"

namespace arl {

namespace {

// The content must exceed the viewport by more than this to scroll, which also keeps the division
// in normalizedPosition away from zero.
constexpr float kNoRange = 1e-4f;

}  // namespace

RectTransform* ScrollView::viewport() const {
    if (auto* v = viewport_.tryGet()) return v;
    return object().getComponent<RectTransform>();
}

// Goes through world space, so scale or rotation between content and viewport is accounted for;
// rotated content yields its enclosing box.
Rect ScrollView::contentBounds() const {
    const RectTransform* c = content();
    const RectTransform* v = viewport();
    if (!c || !v) return {};
    constexpr float kInf = std::numeric_limits<float>::infinity();
    glm::vec2 lo(kInf), hi(-kInf);
    for (const glm::vec3& corner : c->worldCorners()) {
        const glm::vec2 p(v->transform().inverseTransformPoint(corner));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

glm::vec2 ScrollView::normalizedPosition() const {
    const RectTransform* v = viewport();
    if (!content() || !v) return glm::vec2(0.0f);
    const Rect view = v->rect();
    const Rect bounds = contentBounds();
    glm::vec2 out(0.0f);
    for (int a = 0; a < 2; ++a) {
        // For a view from 0 to 100 and content from -50 to 250, the range is 200 and the position
        // (0 + 50) / 200 = 0.25.
        const float range = bounds.size[a] - view.size[a];
        if (range > kNoRange)
            out[a] = std::clamp((view.min[a] - bounds.min[a]) / range, 0.0f, 1.0f);
    }
    return out;
}

void ScrollView::moveContent(glm::vec2 viewportOffset) {
    RectTransform* c = content();
    const RectTransform* v = viewport();
    if (!c || !v) return;
    glm::vec3 offset = v->transform().transformVector({viewportOffset.x, viewportOffset.y, 0.0f});
    // Without a parent, the local position is the world position, so the world offset applies as
    // it is.
    if (const Transform* parent = c->transform().parent())
        offset = parent->inverseTransformVector(offset);
    c->transform().setLocalPosition(c->transform().localPosition() + offset);
}

void ScrollView::applyAxis(int axis, float normalized) {
    const RectTransform* v = viewport();
    if (!content() || !v) return;
    const Rect view = v->rect();
    const Rect bounds = contentBounds();
    const float range = bounds.size[axis] - view.size[axis];
    if (range <= kNoRange) return;
    // The inverse of normalizedPosition: with a range of 200 and the view starting at 0, 0.25 puts
    // the content's edge at -50.
    const float wantedMin = view.min[axis] - std::clamp(normalized, 0.0f, 1.0f) * range;
    glm::vec2 offset(0.0f);
    offset[axis] = wantedMin - bounds.min[axis];
    moveContent(offset);
}

void ScrollView::setNormalizedPosition(glm::vec2 position) {
    applyAxis(0, position.x);
    applyAxis(1, position.y);
    contentMoved();
}

void ScrollView::clampContent() {
    const RectTransform* v = viewport();
    if (!content() || !v) return;
    const Rect view = v->rect();
    const Rect bounds = contentBounds();
    glm::vec2 offset(0.0f);
    for (int a = 0; a < 2; ++a) {
        if (bounds.size[a] - view.size[a] <= kNoRange) continue;
        // At most one of these two tests holds, because the content is larger than the view here.
        // Content from 20 to 320 over a view from 0 to 100 is moved by -20.
        if (bounds.min[a] > view.min[a]) offset[a] = view.min[a] - bounds.min[a];
        if (bounds.max()[a] < view.max()[a]) offset[a] = view.max()[a] - bounds.max()[a];
    }
    if (offset != glm::vec2(0.0f)) moveContent(offset);
}

void ScrollView::remember() {
    // Takes the bar's own value, not the content's position: a bar set to 0.6 over content that
    // cannot scroll must not look changed again every frame.
    if (auto* h = horizontalScrollbar()) seenH_ = h->value();
    if (auto* vb = verticalScrollbar()) seenV_ = vb->value();
    if (const RectTransform* c = content()) {
        seenContent_ = c->transform().localPosition();
        seenContentSize_ = c->size();
    }
    primed_ = true;
}

void ScrollView::contentMoved() {
    const glm::vec2 n = normalizedPosition();
    // Remember first: a bar's listener may move the content again.
    remember();
    // These are the values the bars are about to receive. If a listener then sets a bar to
    // something else, the difference remains and the next LateUpdate moves the content to it.
    seenH_ = n.x;
    seenV_ = n.y;
    if (auto* h = horizontalScrollbar()) h->setValue(n.x);
    if (auto* vb = verticalScrollbar()) vb->setValue(n.y);
    onValueChanged_.invoke(n);
}

// Makes the next LateUpdate publish the content's position, which overwrites bar values set while
// the view was disabled.
void ScrollView::OnEnable() { primed_ = false; }

// Further steps of a drag cut short here are ignored until a new onBeginDrag.
void ScrollView::OnDisable() { dragging_ = false; }

void ScrollView::LateUpdate() {
    const RectTransform* c = content();
    if (!c) return;
    // A fresh or re-enabled view starts from where its content is.
    if (!primed_) {
        contentMoved();
        return;
    }
    Scrollbar* h = horizontalScrollbar();
    Scrollbar* vb = verticalScrollbar();
    // Exact comparison is enough, since the seen values are copies of what the bars hold.
    const bool barH = h && h->value() != seenH_;
    const bool barV = vb && vb->value() != seenV_;
    if (barH || barV) {
        // The content follows the bars; the bars keep the values they were given.
        if (barH) applyAxis(0, h->value());
        // The horizontal and vertical switches limit drags only; a bar moves its axis regardless.
        if (barV) applyAxis(1, vb->value());
        remember();
        onValueChanged_.invoke(normalizedPosition());
        return;
    }
    // The size is watched too, as resizing can change the normalised position while the local
    // position stays the same.
    if (c->transform().localPosition() != seenContent_ || c->size() != seenContentSize_)
        contentMoved();
}

void ScrollView::onBeginDrag(PointerEventData& data) {
    // While one pointer drags, a second finger cannot take over.
    if (data.button != MouseButton::Primary || dragging_ || !content()) return;
    dragging_ = true;
    dragPointer_ = data.pointerId;
    // From where the press began, so the content stays under the finger.
    dragStartPointer_ = toContentParent(data.pressPosition);
    dragStartContent_ = content()->transform().localPosition();
}

void ScrollView::onDrag(PointerEventData& data) {
    RectTransform* c = content();
    if (!dragging_ || data.pointerId != dragPointer_ || !c) return;
    // Measured from the start of the drag rather than summed step by step, so movement lost to
    // clamping does not build up. With an unscaled parent, content that started at x 10 stands at
    // 40 once the pointer has gone from 100 to 130.
    const glm::vec2 moved = toContentParent(data.position) - dragStartPointer_;
    glm::vec3 position = dragStartContent_;
    if (horizontal_) position.x += moved.x;
    if (vertical_) position.y += moved.y;
    c->transform().setLocalPosition(position);
    // Clamping comes before contentMoved so that bars and listeners get the final position.
    if (movement() == Movement::Clamped) clampContent();
    contentMoved();
}

void ScrollView::onEndDrag(PointerEventData& data) {
    if (data.pointerId == dragPointer_) dragging_ = false;
}

glm::vec2 ScrollView::toContentParent(glm::vec2 screenPoint) const {
    const RectTransform* c = content();
    const Transform* parent = c ? c->transform().parent() : nullptr;
    if (!parent) return screenPoint;
    // Gives the screen point the parent's own world z, so the parent's depth adds no offset of its
    // own to the conversion.
    const float depth = parent->position().z;
    return glm::vec2(parent->inverseTransformPoint({screenPoint.x, screenPoint.y, depth}));
}

// Lists settings only; the drag fields are filled by onBeginDrag and the seen values by remember.
void ScrollView::describe(Reflector& r) {
    r("content", content_);
    r("viewport", viewport_);
    r("horizontal", horizontal_);
    r("vertical", vertical_);
    r("movementType", movement_, Domain::enumeration("a movement type", Movement::Clamped));
    r("horizontalScrollbar", horizontalBar_);
    r("verticalScrollbar", verticalBar_);
    r("onValueChanged", onValueChanged_);
}

}  // namespace arl
