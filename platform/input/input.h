#pragma once

#include <array>
#include <bitset>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/input/input_source.h"
#include "platform/input/input_types.h"
#include "platform/input/scripted_input.h"

namespace arl {

class Engine;

// The input state of the current frame: mouse buttons, pointer, touches, keys and the
// accelerometer, and the pointer samples the engine turns into pointer events on the
// user interface. The engine runs update() once per frame, after the application
// notifications and before scene loading; everything read during the frame reflects
// what happened up to then.
//
// Each button, key and finger changes its pressed state at most once per frame: when a
// release follows its press in the same frame (or a press its release), that event and
// all events after it wait for the next frame. So a quick tap is always seen held for
// one frame, and every touch is seen beginning.
class Input {
public:
    explicit Input(Engine& engine);
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The scripted source is always there; further sources (a window, a device) can be
    // added and are read first, in the order they were added.
    ScriptedInput& script() { return script_; }
    void addSource(std::unique_ptr<InputSource> source);
    InputSettings& settings() { return settings_; }
    const InputSettings& settings() const { return settings_; }

    // The input moment of a frame.
    void update();

    // Mouse buttons. A touch counts as the primary button: the first finger down while
    // no other finger holds the pointer presses it, moves the pointer and releases it.
    bool buttonWentDown(MouseButton button) const;
    bool buttonHeld(MouseButton button) const;
    bool buttonWentUp(MouseButton button) const;
    glm::vec2 pointerPosition() const { return pointer_; }
    // Pointer movement this frame in pixels (zero on the frame a touch takes the pointer).
    glm::vec2 pointerDelta() const { return pointer_ - axisOrigin_; }
    // Named axes: "Mouse X" and "Mouse Y". Any other name throws std::invalid_argument.
    float axis(std::string_view name) const;

    bool keyWentDown(Key key) const { return keyDown_.test(index(key)); }
    bool keyHeld(Key key) const { return keyHeld_.test(index(key)); }
    bool keyWentUp(Key key) const { return keyUp_.test(index(key)); }
    // Any key or mouse button (touches included) went down this frame.
    bool anyKeyWentDown() const;

    // Touches of this frame in the order the fingers touched down.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Throws std::out_of_range for an index not below touchCount().
    const Touch& touch(int index) const;

    // The latest accelerometer reading in g along the device's axes (x to the right edge
    // of the screen, y to its top, z towards the viewer). A headless device lies flat,
    // face up: (0, 0, -1).
    glm::vec3 acceleration() const { return acceleration_; }

    // The pointers of this frame: each mouse button held or changed, then each touch in
    // the order the fingers came down.
    const std::vector<PointerSample>& pointerSamples() const { return samples_; }

private:
    struct TouchTrack {
        Touch touch;
        glm::vec2 framePrevious{0.0f};  // position when the frame began
        glm::vec2 beganAt{0.0f};
        bool canceled = false;
    };
    struct TapCounter {
        double lastEnd = -1.0e9;
        glm::vec2 lastPosition{0.0f};
        int lastCount = 0;
        int begin(double now, glm::vec2 position, const InputSettings& s) const;
        void end(double now, glm::vec2 position, int count);
    };

    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    static int index(MouseButton b) { return static_cast<int>(b); }

    void beginFrame();
    // False when `e` is a second change of its button, key or finger in this frame.
    bool mayApplyThisFrame(const InputEvent& e) const;
    void apply(const InputEvent& e);
    void endFrame();
    void takePointerSamples();
    TouchTrack* activeTouch(int finger);
    const TouchTrack* activeTouch(int finger) const;
    bool fingerChanged(int finger) const;

    Engine& engine_;
    InputSettings settings_;
    ScriptedInput script_;
    std::vector<std::unique_ptr<InputSource>> sources_;
    std::vector<InputEvent> frameEvents_;
    std::vector<InputEvent> carried_;
    double now_ = 0.0;

    struct MouseButtonState {
        bool held = false;
        bool heldAtStart = false;
        bool wentDown = false;
        bool wentUp = false;
        glm::vec2 pressedAt{0.0f};
        glm::vec2 releasedAt{0.0f};
        int clickCount = 0;
        TapCounter clicks;
    };
    std::array<MouseButtonState, kMouseButtonCount> mouse_{};
    glm::vec2 pointer_{0.0f};
    glm::vec2 axisOrigin_{0.0f};
    glm::vec2 mouseFrameStart_{0.0f};

    int pointerFinger_ = -1;  // the finger that holds the pointer, or -1
    bool touchPrimaryWentDown_ = false;
    bool touchPrimaryWentUp_ = false;
    bool touchPrimaryChanged_ = false;

    std::bitset<kKeyCount> keyHeld_, keyDown_, keyUp_, keyChanged_;

    std::vector<TouchTrack> tracks_;
    std::vector<Touch> touches_;
    std::vector<PointerSample> samples_;
    std::vector<int> changedFingers_;
    TapCounter taps_;

    glm::vec3 acceleration_{0.0f, 0.0f, -1.0f};
};

}  // namespace arl
