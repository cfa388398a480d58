/*
 * Turns SDL events into the engine's input events and queues them in pending_ until collectFrame
 * hands them over. handle picks a private handler by event type; positions go through the
 * ScreenFit passed with the event. The application's device kind is asked at each mouse event and
 * decides whether the mouse is a pointer or simulated fingers. Simulated and real fingers draw
 * their numbers from one table, fingerTaken_, so a number taken at a touch's begin has to be given
 * back at its end. Key events also refresh modifiers_, which mouse gestures and tilting read, so
 * events must be handled in the order they came.
 */
#include "platform/window/window_input.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace arl::window {

namespace {

using Kind = InputEvent::Kind;

constexpr float kStandardGravity = 9.80665f;  // m/s² in one g

std::optional<Key> keyOf(SDL_Keycode code) {
    // The three range checks need SDL's codes and the Key enumerators to run in the same order:
    // SDLK_c is two past SDLK_a, so it gives Key::A + 2.
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return std::nullopt;
    }
}

std::optional<MouseButton> buttonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return MouseButton::Primary;
        case SDL_BUTTON_RIGHT: return MouseButton::Secondary;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

glm::vec2 mousePoint(Sint32 x, Sint32 y, const ScreenFit& fit) {
    return fit.toScreen({static_cast<float>(x), static_cast<float>(y)});
}

}  // namespace

// The result has length 1 at any angles, one g in total; a roll of 90 gives (1, 0, 0) whatever the
// pitch.
glm::vec3 WindowInput::tiltReading(float pitch, float roll) {
    const float p = glm::radians(pitch), r = glm::radians(roll);
    // Flat face up reads (0, 0, -1); turned upright about the horizontal axis, (0, -1, 0).
    return {std::sin(r), -std::sin(p) * std::cos(r), -std::cos(p) * std::cos(r)};
}

void WindowInput::handle(const SDL_Event& event, const ScreenFit& fit) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches come as fingers; the mouse events SDL makes of them are left.
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            return mouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN, fit);
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            return mouseMotion(event.motion, fit);
        case SDL_KEYDOWN:
        case SDL_KEYUP: return key(event.key, event.type == SDL_KEYDOWN);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: return finger(event.tfinger, fit);
        case SDL_SENSORUPDATE: return sensor(event.sensor);
        default: return;
    }
}

void WindowInput::collectFrame(std::vector<InputEvent>& out) {
    // Appended, so events already in `out` stay ahead of these; the clear keeps an event from
    // being delivered twice.
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

// Gives the lowest free number and marks it taken, or -1 when all kMaxFingers are in use; the
// caller has to free it.
int WindowInput::takeFinger() {
    for (int i = 0; i < kMaxFingers; ++i)
        if (!fingerTaken_[static_cast<std::size_t>(i)]) {
            fingerTaken_[static_cast<std::size_t>(i)] = true;
            return i;
        }
    return -1;
}

std::vector<glm::vec2> WindowInput::gestureFingers(glm::vec2 p, const ScreenFit& fit) const {
    const glm::vec2 centre = glm::vec2(fit.screen) * 0.5f;
    const glm::vec2 step{kFingerSpacing, 0.0f};
    switch (gesture_) {
        case Gesture::OneFinger: return {p};
        // On an 800x600 screen a pointer at (100, 200) puts the second finger at (700, 400).
        case Gesture::Pinch: return {p, 2.0f * centre - p};
        case Gesture::Pan: return {p, p + step};
        case Gesture::ThreeFingers: return {p, p + step, p + 2.0f * step};
        case Gesture::None: return {};
    }
    return {};
}

void WindowInput::moveGesture(Kind kind, glm::vec2 p, const ScreenFit& fit) {
    const std::vector<glm::vec2> at = gestureFingers(p, fit);
    // There can be fewer numbers than positions when the table ran out at the press; the fingers
    // left without one send nothing.
    for (std::size_t i = 0; i < gestureIds_.size() && i < at.size(); ++i)
        push(InputEvent::touch(kind, gestureIds_[i], at[i]));
}

void WindowInput::mouseButton(const SDL_MouseButtonEvent& e, bool down, const ScreenFit& fit) {
    const glm::vec2 p = mousePoint(e.x, e.y, fit);
    if (!handheld()) {
        if (const auto button = buttonOf(e.button))
            push(down ? InputEvent::pointerDown(p, *button) : InputEvent::pointerUp(p, *button));
        return;
    }
    if (e.button != SDL_BUTTON_LEFT) return;
    // A gesture is chosen once, at the press, and kept until the release, so letting go of Ctrl or
    // Shift midway does not change the number of fingers.
    if (down && gesture_ == Gesture::None) {
        const Uint16 mod = modifiers_;
        const bool ctrl = (mod & KMOD_CTRL) != 0, shift = (mod & KMOD_SHIFT) != 0;
        gesture_ = ctrl && shift ? Gesture::ThreeFingers
                   : ctrl        ? Gesture::Pinch
                   : shift       ? Gesture::Pan
                                 : Gesture::OneFinger;
        gestureIds_.clear();
        // gestureFingers is called only for its count here and reads gesture_, which therefore has
        // to be set first.
        for (std::size_t i = 0; i < gestureFingers(p, fit).size(); ++i)
            if (const int id = takeFinger(); id >= 0) gestureIds_.push_back(id);
        moveGesture(Kind::TouchBegin, p, fit);
    } else if (!down && gesture_ != Gesture::None) {
        // The end goes out before the numbers are freed and the gesture is reset, because
        // moveGesture reads both.
        moveGesture(Kind::TouchEnd, p, fit);
        for (const int id : gestureIds_) fingerTaken_[static_cast<std::size_t>(id)] = false;
        gestureIds_.clear();
        gesture_ = Gesture::None;
    }
}

void WindowInput::mouseMotion(const SDL_MouseMotionEvent& e, const ScreenFit& fit) {
    // Window y grows downwards, hence the minus: moving the mouse up 20 pixels gives yrel -20 and
    // adds 5 degrees of pitch.
    if ((modifiers_ & KMOD_ALT) != 0) {
        return tilt(pitch_ - static_cast<float>(e.yrel) * kTiltPerPixel,
                    roll_ + static_cast<float>(e.xrel) * kTiltPerPixel);
    }
    const glm::vec2 p = mousePoint(e.x, e.y, fit);
    if (!handheld()) return push(InputEvent::pointerMove(p));
    if (gesture_ != Gesture::None) moveGesture(Kind::TouchMove, p, fit);
}

void WindowInput::key(const SDL_KeyboardEvent& e, bool down) {
    // Stored before the returns below, so keys the engine has no name for and repeats still update
    // the modifiers.
    modifiers_ = e.keysym.mod;
    if (e.repeat) return;
    const auto k = keyOf(e.keysym.sym);
    if (!k) return;
    push(InputEvent::keyEvent(down ? Kind::KeyDown : Kind::KeyUp, *k));
    // The tilt comes on top of the arrow's own key event, and one press is one step, since repeats
    // have already returned.
    if (!down || (e.keysym.mod & KMOD_ALT) == 0) return;
    switch (*k) {
        case Key::UpArrow: return tilt(pitch_ + kTiltStep, roll_);
        case Key::DownArrow: return tilt(pitch_ - kTiltStep, roll_);
        case Key::LeftArrow: return tilt(pitch_, roll_ - kTiltStep);
        case Key::RightArrow: return tilt(pitch_, roll_ + kTiltStep);
        default: return;
    }
}

void WindowInput::tilt(float pitch, float roll) {
    // The clamped angles are what is stored, so pushing past a limit builds up nothing: from a
    // roll of 90, one step left gives 85 at once.
    pitch_ = std::clamp(pitch, -180.0f, 180.0f);
    roll_ = std::clamp(roll, -90.0f, 90.0f);
    push(InputEvent::accelerationReading(tiltReading(pitch_, roll_)));
}

void WindowInput::finger(const SDL_TouchFingerEvent& e, const ScreenFit& fit) {
    // SDL gives finger positions as fractions of the window, while toScreen takes window pixels:
    // 0.5 across a 540 pixel wide window is 270.
    const glm::vec2 p = fit.toScreen(
        {e.x * static_cast<float>(fit.window.x), e.y * static_cast<float>(fit.window.y)});
    auto known = std::find_if(touchFingers_.begin(), touchFingers_.end(),
                              [&](const auto& f) { return f.first == e.fingerId; });
    if (e.type == SDL_FINGERDOWN) {
        if (known != touchFingers_.end()) return;
        const int id = takeFinger();
        if (id < 0) return;  // more fingers than a hand has are not followed
        touchFingers_.emplace_back(e.fingerId, id);
        return push(InputEvent::touch(Kind::TouchBegin, id, p));
    }
    // A finger that got no number when it went down is unknown here, so its moves and its lift are
    // dropped too.
    if (known == touchFingers_.end()) return;
    const int id = known->second;
    if (e.type == SDL_FINGERMOTION) return push(InputEvent::touch(Kind::TouchMove, id, p));
    push(InputEvent::touch(Kind::TouchEnd, id, p));
    // Freed only once the end is queued, so a new touch given the same number begins after the old
    // one has ended.
    fingerTaken_[static_cast<std::size_t>(id)] = false;
    touchFingers_.erase(known);
}

// A reading of (0, 0, 9.80665) becomes (0, 0, -1), the same as tiltReading(0, 0), so real and
// simulated tilts share one convention.
void WindowInput::sensor(const SDL_SensorEvent& e) {
    // SDL reads m/s² of the force holding the device up; the engine reads gravity in g.
    push(InputEvent::accelerationReading(glm::vec3(-e.data[0], -e.data[1], -e.data[2]) /
                                         kStandardGravity));
}

}  // namespace arl::window
