#pragma once

#include <glm/vec2.hpp>

#include "platform/input/input_types.h"

namespace arl {

class SceneObject;

// What a pointer event tells its handler. Positions are screen pixels, y up.
struct PointerEventData {
    // A touch's finger id (0 and up), or -1, -2, -3 for the mouse's primary, secondary
    // and middle button.
    int pointerId = -1;
    MouseButton button = MouseButton::Primary;  // touches are primary
    bool isTouch = false;
    glm::vec2 position{0.0f};       // where the pointer is now
    glm::vec2 delta{0.0f};          // movement since the last event of this press
    glm::vec2 pressPosition{0.0f};  // where the press began
    int clickCount = 1;             // taps in a row, by the input's tap rule
    bool dragging = false;
    // The element the pointer is over (null over nothing), the one that took the press,
    // and the one being dragged. They stay valid only during the call.
    SceneObject* hovered = nullptr;
    SceneObject* pressed = nullptr;
    SceneObject* dragged = nullptr;
};

// Components take pointer events by implementing these. An event goes to the topmost
// user-interface element under the pointer, or to the nearest object above it that has
// a handler for that event; every active, enabled handler of that kind on that object
// receives it.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& data) = 0;
};

// Sent to the object that took the press when the pointer is released, or when a drag
// taken by another object cancels the press.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& data) = 0;
};

// Sent when the pointer is released over the object that took the press, unless a drag
// taken by another object cancelled the press in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& data) = 0;
};

// A drag goes to the nearest object with a DragHandler at or above the pressed element.
// It begins once the press has moved the input's drag threshold away from where it
// began; each frame the pointer moves brings one drag step; the release ends it.
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& data) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(PointerEventData& data) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& data) = 0;
};

}  // namespace arl
