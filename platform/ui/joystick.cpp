/*
 * Turns pointer events into a stick value: a press claims the stick by storing its pointer id, and
 * drags and releases count only while their id matches.
 */
#include "platform/ui/joystick.h"

#include <glm/geometric.hpp>

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace arl {

void Joystick::onPointerDown(PointerEventData& data) {
    if (pointer_ != kNoPointer) return;
    pointer_ = data.pointerId;
    follow(data.position);
}

void Joystick::onDrag(PointerEventData& data) {
    if (data.pointerId == pointer_) follow(data.position);
}

void Joystick::onPointerUp(PointerEventData& data) {
    if (data.pointerId == pointer_) release();
}

// Forgets the pointer too, so further drags of a press still held are ignored until a new press.
void Joystick::OnDisable() { release(); }

void Joystick::follow(glm::vec2 screen) {
    const auto corners = RectTransform::of(object()).worldCorners();
    const glm::vec2 bottomLeft(corners[0]);
    const glm::vec2 topRight(corners[2]);
    const glm::vec2 half = (topRight - bottomLeft) * 0.5f;
    // World units on a canvas are screen pixels, so the two subtract directly: corners (100, 100)
    // and (300, 200) with the pointer at (250, 175) give (50, 25), then (0.5, 0.5).
    const glm::vec2 offset = screen - (bottomLeft + half);
    // A rectangle without width or height gives no travel along that axis.
    glm::vec2 v(half.x > 0.0f ? offset.x / half.x : 0.0f, half.y > 0.0f ? offset.y / half.y : 0.0f);
    // Only longer values are shortened, keeping their direction: (1, 1) becomes about (0.71,
    // 0.71).
    if (glm::length(v) > 1.0f) v = glm::normalize(v);
    value_ = v;
}

void Joystick::release() {
    pointer_ = kNoPointer;
    value_ = glm::vec2(0.0f);
}

void Joystick::describe(Reflector& r) {
    r.state("value", [this] { return value(); });
}

}  // namespace arl
