#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace arl {

// Mouse buttons by their index. A touch counts as the primary button.
enum class MouseButton : std::uint8_t { Primary = 0, Secondary = 1, Middle = 2 };
inline constexpr int kMouseButtonCount = 3;

// Keyboard keys the engine knows. Letters and digits by their printed sign.
enum class Key : std::uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Delete,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// "A", "7", "Space", "UpArrow"...; names compare without regard to case.
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);

// Where a touch is in its life, as seen in the current frame. A touch that ended or was
// cancelled is still listed in the frame it ended, and gone in the next.
enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, y up
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame; zero when it began
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

struct InputSettings {
    // "Mouse X" and "Mouse Y": pointer movement of the frame in pixels times this.
    float mouseAxisScale = 0.1f;
    // A touch (or press) that begins within this time and distance of the end of the
    // previous one counts one more tap than it.
    float tapInterval = 0.3f;   // seconds, unscaled
    float tapDistance = 40.0f;  // pixels
    // How far a press has to move before a drag begins on the element under it.
    float dragThreshold = 10.0f;  // pixels
};

// One pointer's part of a frame, as the input hands it to the pointer events: a mouse
// button that is held or changed this frame, or a touch.
struct PointerSample {
    static int mousePointerId(MouseButton b) { return -1 - static_cast<int>(b); }

    int pointerId = -1;
    MouseButton button = MouseButton::Primary;
    bool touch = false;
    bool pressed = false;  // went down this frame, at pressPosition
    glm::vec2 pressPosition{0.0f};
    bool released = false;  // went up this frame, at releasePosition
    bool canceled = false;  // the release was a cancel: no click
    glm::vec2 releasePosition{0.0f};
    glm::vec2 previous{0.0f};  // where it was when the frame began
    glm::vec2 position{0.0f};  // where it is now
    int clickCount = 1;
};

// One thing that happened on a device, in screen pixels with y up. Sources hand these
// to the input in the order they happened.
struct InputEvent {
    enum class Kind : std::uint8_t {
        PointerDown,  // the pointer moves to `position`, then `button` goes down
        PointerMove,
        PointerUp,  // the pointer moves to `position`, then `button` goes up
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        KeyDown,
        KeyUp,
        Acceleration,  // a new accelerometer reading, in g along the device's axes
    };

    Kind kind = Kind::PointerMove;
    glm::vec2 position{0.0f};
    MouseButton button = MouseButton::Primary;
    int finger = 0;
    Key key = Key::None;
    glm::vec3 acceleration{0.0f};

    static InputEvent pointerDown(glm::vec2 p, MouseButton b) { return {Kind::PointerDown, p, b}; }
    static InputEvent pointerMove(glm::vec2 p) { return {Kind::PointerMove, p}; }
    static InputEvent pointerUp(glm::vec2 p, MouseButton b) { return {Kind::PointerUp, p, b}; }
    static InputEvent touch(Kind k, int f, glm::vec2 p) {
        InputEvent e{k, p};
        e.finger = f;
        return e;
    }
    static InputEvent keyEvent(Kind k, Key key) {
        InputEvent e{k};
        e.key = key;
        return e;
    }
    static InputEvent accelerationReading(glm::vec3 a) {
        InputEvent e{Kind::Acceleration};
        e.acceleration = a;
        return e;
    }
};

}  // namespace arl
