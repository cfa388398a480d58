/*
 * Works a rectangle out anew on each call from the size delta, pivot, anchors and the parent's
 * rectangle, so a stretched size climbs the parents until one has no RectTransform. Positions,
 * though, are stored in the Transform and go stale when the parent's rectangle changes. The
 * setters here that change a size therefore take the old rectangle first, store the new values,
 * then let refitChildren carry the change down the tree.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>

#include <glm/common.hpp>

#include "platform/core/scene_object.h"

namespace arl {

namespace {

float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

RectTransform& RectTransform::of(SceneObject& object) {
    if (auto* rt = object.getComponent<RectTransform>()) return *rt;
    return object.addComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    SceneObject* parent = object().parent();
    return parent ? parent->getComponent<RectTransform>() : nullptr;
}

// The parent's rectangle is passed in so refitChildren can ask for the size under the old one.
// With a parent 200 wide, anchors 0 and 1 and a delta of -20, the width is 180.
glm::vec2 RectTransform::sizeIn(const Rect* parent) const {
    if (!parent) return sizeDelta_;
    return parent->size * (anchorMax_ - anchorMin_) + sizeDelta_;
}

glm::vec2 RectTransform::size() const {
    const RectTransform* parent = parentRect();
    if (!parent) return sizeDelta_;
    const Rect parentRect = parent->rect();
    return sizeIn(&parentRect);
}

Rect RectTransform::rect() const {
    const glm::vec2 s = size();
    // The pivot is the local origin: size (100, 40) with pivot (0.5, 0.5) starts at (-50, -20).
    return {-pivot_ * s, s};
}

void RectTransform::setSizeDelta(glm::vec2 sizeDelta) {
    const Rect old = rect();
    sizeDelta_ = sizeDelta;
    refitChildren(old);
}

void RectTransform::setSize(glm::vec2 size) {
    const RectTransform* parent = parentRect();
    const glm::vec2 stretch = parent ? parent->size() * (anchorMax_ - anchorMin_) : glm::vec2(0.0f);
    setSizeDelta(size - stretch);
}

void RectTransform::setAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
    const Rect old = rect();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    refitChildren(old);
}

glm::vec2 RectTransform::anchorPointIn(const Rect& parent) const {
    // Between separated anchors, the pivot picks the point: anchors 0 and 1 with pivot 0.5 give
    // the parent's middle.
    return parent.pointAt(glm::mix(anchorMin_, anchorMax_, pivot_));
}

glm::vec2 RectTransform::anchoredPositionIn(const Rect* parent) const {
    const glm::vec2 local(transform().localPosition());
    return parent ? local - anchorPointIn(*parent) : local;
}

glm::vec2 RectTransform::anchoredPosition() const {
    const RectTransform* parent = parentRect();
    if (!parent) return anchoredPositionIn(nullptr);
    const Rect parentRect = parent->rect();
    return anchoredPositionIn(&parentRect);
}

void RectTransform::setAnchoredPosition(glm::vec2 position) {
    glm::vec2 local = position;
    if (const RectTransform* parent = parentRect()) local += anchorPointIn(parent->rect());
    const glm::vec3 old = transform().localPosition();
    transform().setLocalPosition({local.x, local.y, old.z});
}

void RectTransform::refitChildren(const Rect& oldRect) {
    // An unchanged rectangle ends the walk here, so children of fixed size stop it from going
    // deeper.
    if (rect() == oldRect) return;
    for (SceneObject* child : object().children()) {
        auto* rt = child->getComponent<RectTransform>();
        if (!rt) continue;
        // Both values must come from the old rectangle, since size() would already see the new
        // one. If the parent widens from 100 to 200 about a centred pivot, a child anchored to its
        // right edge at local x 40 has offset -10 and lands at 90.
        const glm::vec2 anchored = rt->anchoredPositionIn(&oldRect);
        const glm::vec2 oldSize = rt->sizeIn(&oldRect);
        const Rect oldChildRect{-rt->pivot_ * oldSize, oldSize};
        rt->setAnchoredPosition(anchored);
        rt->refitChildren(oldChildRect);
    }
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
    const Rect r = rect();
    const glm::vec2 lo = r.min;
    const glm::vec2 hi = r.max();
    const Transform& t = transform();
    return {t.transformPoint({lo.x, lo.y, 0.0f}), t.transformPoint({lo.x, hi.y, 0.0f}),
            t.transformPoint({hi.x, hi.y, 0.0f}), t.transformPoint({hi.x, lo.y, 0.0f})};
}

bool RectTransform::containsScreenPoint(glm::vec2 point) const {
    const auto corners = worldCorners();
    std::array<glm::vec2, 4> c;
    for (std::size_t i = 0; i < 4; ++i) c[i] = glm::vec2(corners[i]);
    // The corners go round the rectangle one way or the other (a mirrored scale turns
    // them); the point is inside when it is on the same side of every edge.
    float area = 0.0f;
    // Sums to twice the signed area; an unmirrored unit square, listed clockwise, gives -2.
    for (std::size_t i = 0; i < 4; ++i) area += cross(c[i], c[(i + 1) % 4]);
    if (std::abs(area) < 1e-6f) return false;  // squashed to nothing: nothing to hit
    const float sign = area > 0.0f ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::vec2 edge = c[(i + 1) % 4] - c[i];
        // The strict comparison lets a point exactly on an edge, where the product is 0, count as
        // inside.
        if (sign * cross(edge, point - c[i]) < 0.0f) return false;
    }
    return true;
}

void RectTransform::describe(Reflector& r) {
    r("sizeDelta", sizeDelta_);
    r("pivot", pivot_);
    r("anchorMin", anchorMin_);
    r("anchorMax", anchorMax_);
}

}  // namespace arl
