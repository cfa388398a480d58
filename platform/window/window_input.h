#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <SDL.h>

#include "platform/device/application.h"
#include "platform/input/input_source.h"
#include "platform/window/screen_fit.h"

namespace arl::window {

// A window's input, turned into the engine's input events in the app's screen pixels:
// the same events a script gives, so whatever reads the input cannot tell them apart.
//
// - Mouse buttons and movement are the pointer on a desktop, console or unknown device.
//   On a handheld the mouse is a finger: the left button puts finger down where the
//   pointer is, moves it while held and lifts it on release. Held when the button goes
//   down, Ctrl adds a second finger mirrored through the screen's centre (a pinch: move
//   towards the centre or away from it), Shift a second finger kFingerSpacing to the
//   right that moves with the first (a two-finger pan), and Ctrl with Shift three
//   fingers side by side (the three-finger gesture).
// - Touches of a touch screen are fingers, each numbered with the lowest number free.
// - Keys by the engine's names; a key held down repeats nothing.
// - The accelerometer: an SDL sensor's readings where there is one; else, with Alt held,
//   moving the mouse tilts the device (up and down about its horizontal axis, left and
//   right about its vertical one, kTiltPerPixel a window pixel) and Alt with an arrow key
//   tilts it by kTiltStep. The device starts flat, face up; the pointer does not move
//   while Alt tilts.
class WindowInput : public InputSource {
public:
    static constexpr float kFingerSpacing = 120.0f;  // screen pixels between fingers
    static constexpr float kTiltPerPixel = 0.25f;    // degrees
    static constexpr float kTiltStep = 5.0f;         // degrees
    static constexpr int kMaxFingers = 10;

    explicit WindowInput(const Application& application) : application_(application) {}

    // Takes one event of the window, placed by `fit`; events that are not input are left.
    void handle(const SDL_Event& event, const ScreenFit& fit);
    // What was taken since the last frame, in order.
    const std::vector<InputEvent>& pending() const { return pending_; }
    void collectFrame(std::vector<InputEvent>& out) override;

    // The tilt's reading in g for a device turned `pitch` degrees up from flat about its
    // horizontal axis and `roll` degrees to the right.
    static glm::vec3 tiltReading(float pitch, float roll);

private:
    // What the mouse does while its left button holds fingers down on a handheld.
    enum class Gesture : std::uint8_t { None, OneFinger, Pinch, Pan, ThreeFingers };

    void mouseButton(const SDL_MouseButtonEvent& e, bool down, const ScreenFit& fit);
    void mouseMotion(const SDL_MouseMotionEvent& e, const ScreenFit& fit);
    void key(const SDL_KeyboardEvent& e, bool down);
    void finger(const SDL_TouchFingerEvent& e, const ScreenFit& fit);
    void sensor(const SDL_SensorEvent& e);
    void tilt(float pitch, float roll);
    // The gesture's fingers for the pointer at `p`.
    std::vector<glm::vec2> gestureFingers(glm::vec2 p, const ScreenFit& fit) const;
    void moveGesture(InputEvent::Kind kind, glm::vec2 p, const ScreenFit& fit);
    bool handheld() const { return application_.deviceKind() == DeviceKind::Handheld; }
    int takeFinger();
    void push(const InputEvent& e) { pending_.push_back(e); }

    const Application& application_;
    std::vector<InputEvent> pending_;
    std::array<bool, kMaxFingers> fingerTaken_{};
    // Touch-screen fingers by SDL's id, with the number each was given.
    std::vector<std::pair<SDL_FingerID, int>> touchFingers_;
    Gesture gesture_ = Gesture::None;
    std::vector<int> gestureIds_;
    Uint16 modifiers_ = KMOD_NONE;  // as the last key event left them
    float pitch_ = 0.0f;
    float roll_ = 0.0f;
};

}  // namespace arl::window
