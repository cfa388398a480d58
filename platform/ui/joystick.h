#pragma once

#include <string_view>

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/ui/pointer_handler.h"

namespace arl {

// An on-screen stick: a user-interface element whose value follows the pointer or finger
// that pressed it, as an offset from the centre of its rectangle in units of half its
// width and height, so the edge of the rectangle is 1 (x to the right, y up). The value's
// length never exceeds 1; it is (0, 0) at rest, and back there when the press ends or the
// stick is disabled. It needs a graphic that takes the pointer (an Image) to be pressed;
// only the press that began on it moves it, so a second finger leaves it alone. Between
// the press and the start of the drag (the input's drag threshold) the value stays where
// the press put it.
class Joystick : public Behaviour,
                 public PointerDownHandler,
                 public DragHandler,
                 public PointerUpHandler {
public:
    static constexpr std::string_view kTypeName = "Joystick";

    glm::vec2 value() const { return value_; }

    void onPointerDown(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    void onPointerUp(PointerEventData& data) override;
    void OnDisable() override;
    void describe(Reflector& r) override;

private:
    static constexpr int kNoPointer = 0x7fffffff;  // pointer ids are -3 and up

    void follow(glm::vec2 screen);
    void release();

    int pointer_ = kNoPointer;
    glm::vec2 value_{0.0f};
};

}  // namespace arl
