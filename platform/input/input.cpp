/*
 * Turns a stream of input events into one consistent state per frame: held flags, down and up
 * edges, touches with phases, and pointer samples. Each update clears the last frame's edges,
 * gathers the carried events, then those of the sources and the script, and applies them in order.
 * It stops at an event that would change the same button, finger or key twice in the frame, and
 * that event and those behind it wait for the next one. One finger at a time, held in
 * pointerFinger_ (-1 for none), also acts as the primary mouse button.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/loop/engine.h"

namespace arl {

using Kind = InputEvent::Kind;

namespace {

// Events are taken at the frame's own time, so comparisons at exactly the limit
// should not fall on the wrong side by a rounding of the summed frame times.
constexpr double kTimeSlack = 1e-6;

}  // namespace

// Measures from the end of the last tap to the start of this one. With a tapInterval of 0.3, a
// first tap ending at 1.0 s and a nearby press at 1.2 s give 2, while a press at 1.5 s gives 1
// again. Nothing is stored here; the caller keeps the count and passes it to end.
int Input::TapCounter::begin(double now, glm::vec2 position, const InputSettings& s) const {
    const bool soon = now - lastEnd <= static_cast<double>(s.tapInterval) + kTimeSlack;
    const bool near = glm::distance(position, lastPosition) <= s.tapDistance;
    return soon && near ? lastCount + 1 : 1;
}

void Input::TapCounter::end(double now, glm::vec2 position, int count) {
    lastEnd = now;
    lastPosition = position;
    lastCount = count;
}

Input::Input(Engine& engine) : engine_(engine), script_(engine.application()) {}

void Input::addSource(std::unique_ptr<InputSource> source) {
    if (source) sources_.push_back(std::move(source));
}

bool Input::buttonWentDown(MouseButton button) const {
    return mouse_[index(button)].wentDown ||
           (button == MouseButton::Primary && touchPrimaryWentDown_);
}

bool Input::buttonHeld(MouseButton button) const {
    return mouse_[index(button)].held || (button == MouseButton::Primary && pointerFinger_ >= 0);
}

bool Input::buttonWentUp(MouseButton button) const {
    return mouse_[index(button)].wentUp || (button == MouseButton::Primary && touchPrimaryWentUp_);
}

float Input::axis(std::string_view name) const {
    if (name == "Mouse X") return pointerDelta().x * settings_.mouseAxisScale;
    if (name == "Mouse Y") return pointerDelta().y * settings_.mouseAxisScale;
    // Names must match exactly, case included; an unknown one throws instead of reading as 0.
    throw std::invalid_argument("no input axis named \"" + std::string(name) + "\"");
}

bool Input::anyKeyWentDown() const {
    if (keyDown_.any() || touchPrimaryWentDown_) return true;
    return std::any_of(mouse_.begin(), mouse_.end(), [](const auto& m) { return m.wentDown; });
}

const Touch& Input::touch(int index) const {
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("touch " + std::to_string(index) + " of " +
                                std::to_string(touchCount()));
    return touches_[static_cast<std::size_t>(index)];
}

void Input::update() {
    now_ = engine_.time().unscaledTime;
    beginFrame();

    frameEvents_.clear();
    // Carried events are older than anything collected below, so they go first. The swap also
    // leaves carried_ empty for this frame's leftovers.
    frameEvents_.swap(carried_);
    for (auto& source : sources_) source->collectFrame(frameEvents_);
    script_.collectFrame(frameEvents_);

    for (std::size_t i = 0; i < frameEvents_.size(); ++i) {
        if (!mayApplyThisFrame(frameEvents_[i])) {
            // The whole remainder waits, even events for other buttons or fingers, so the order is
            // kept. Down, up, down of one button in a single batch takes three frames.
            carried_.assign(frameEvents_.begin() + static_cast<std::ptrdiff_t>(i),
                            frameEvents_.end());
            break;
        }
        apply(frameEvents_[i]);
    }

    endFrame();
    takePointerSamples();
}

void Input::beginFrame() {
    for (auto& m : mouse_) {
        m.wentDown = m.wentUp = false;
        m.heldAtStart = m.held;
    }
    // A finger that takes over the pointer later moves axisOrigin_, while mouseFrameStart_ keeps
    // the position from the start of the frame.
    mouseFrameStart_ = axisOrigin_ = pointer_;
    touchPrimaryWentDown_ = touchPrimaryWentUp_ = touchPrimaryChanged_ = false;
    keyDown_.reset();
    keyUp_.reset();
    keyChanged_.reset();
    changedFingers_.clear();

    // A finished touch stays for the frame in which it ended, so its last phase can be read. It
    // has to go before the loop below, which would turn it back into a Stationary one.
    std::erase_if(tracks_, [](const TouchTrack& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    for (auto& t : tracks_) {
        t.framePrevious = t.touch.position;
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = glm::vec2(0.0f);
    }
}

const Input::TouchTrack* Input::activeTouch(int finger) const {
    for (const auto& t : tracks_)
        if (t.touch.fingerId == finger && t.touch.phase != TouchPhase::Ended &&
            t.touch.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

Input::TouchTrack* Input::activeTouch(int finger) {
    // This overload runs on a non-const Input, so the track itself is not const and the cast is
    // well defined.
    return const_cast<TouchTrack*>(std::as_const(*this).activeTouch(finger));
}

bool Input::fingerChanged(int finger) const {
    return std::find(changedFingers_.begin(), changedFingers_.end(), finger) !=
           changedFingers_.end();
}

bool Input::mayApplyThisFrame(const InputEvent& e) const {
    switch (e.kind) {
        case Kind::PointerDown:
        case Kind::PointerUp: {
            const auto& m = mouse_[index(e.button)];
            const bool changes = (e.kind == Kind::PointerDown) != m.held;
            // A repeated press or stray release changes no edge and need not wait.
            return !changes || (!m.wentDown && !m.wentUp);
        }
        case Kind::TouchBegin:
            if (activeTouch(e.finger)) return true;  // taken as a move
            if (fingerChanged(e.finger)) return false;
            // With no finger driving the pointer, this one would take it over. If finger 0 lifted
            // in this frame, finger 1 waits, or the primary button would go up and down in the
            // same frame.
            return !(pointerFinger_ < 0 && touchPrimaryChanged_);
        case Kind::TouchEnd:
        // An end for a finger that is not down passes, and apply ignores it. A touch that began in
        // this frame ends in the next at the earliest.
        case Kind::TouchCancel: return !activeTouch(e.finger) || !fingerChanged(e.finger);
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const bool changes = (e.kind == Kind::KeyDown) != keyHeld_.test(index(e.key));
            return !changes || !keyChanged_.test(index(e.key));
        }
        // Moves and acceleration overwrite earlier values, so many fit in one frame and the last
        // one wins.
        default: return true;
    }
}

void Input::apply(const InputEvent& e) {
    switch (e.kind) {
        case Kind::PointerDown: {
            pointer_ = e.position;
            auto& m = mouse_[index(e.button)];
            // A repeated press moves the pointer but keeps the first press position and click
            // count.
            if (m.held) break;
            m.held = m.wentDown = true;
            m.pressedAt = e.position;
            m.clickCount = m.clicks.begin(now_, e.position, settings_);
            break;
        }
        case Kind::PointerMove: pointer_ = e.position; break;
        case Kind::PointerUp: {
            pointer_ = e.position;
            auto& m = mouse_[index(e.button)];
            if (!m.held) break;
            m.held = false;
            m.wentUp = true;
            m.releasedAt = e.position;
            // The count is stored on release, so the next press is timed and placed against this
            // point.
            m.clicks.end(now_, e.position, m.clickCount);
            break;
        }
        case Kind::TouchBegin: {
            if (TouchTrack* t = activeTouch(e.finger)) {
                t->touch.position = e.position;
                if (e.finger == pointerFinger_) pointer_ = e.position;
                break;
            }
            TouchTrack t;
            t.touch.fingerId = e.finger;
            t.touch.position = t.framePrevious = t.beganAt = e.position;
            t.touch.phase = TouchPhase::Began;
            t.touch.tapCount = taps_.begin(now_, e.position, settings_);
            tracks_.push_back(t);
            changedFingers_.push_back(e.finger);
            // Only a newly landed finger can take the pointer; one already down when the pointer
            // finger lifts does not inherit it.
            if (pointerFinger_ < 0) {
                pointerFinger_ = e.finger;
                touchPrimaryWentDown_ = touchPrimaryChanged_ = true;
                // The pointer jumps to the finger; that jump is not movement.
                pointer_ = axisOrigin_ = e.position;
            }
            break;
        }
        case Kind::TouchMove: {
            TouchTrack* t = activeTouch(e.finger);
            if (!t) break;
            t->touch.position = e.position;
            if (e.finger == pointerFinger_) pointer_ = e.position;
            break;
        }
        case Kind::TouchEnd:
        case Kind::TouchCancel: {
            TouchTrack* t = activeTouch(e.finger);
            if (!t) break;
            const bool canceled = e.kind == Kind::TouchCancel;
            // A cancel keeps the last known position and ignores the one in the event.
            if (!canceled) t->touch.position = e.position;
            t->canceled = canceled;
            t->touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            changedFingers_.push_back(e.finger);
            // A canceled touch is not a finished tap, so the next tap is still compared with the
            // last one that ended normally.
            if (!canceled) taps_.end(now_, t->touch.position, t->touch.tapCount);
            if (e.finger == pointerFinger_) {
                pointer_ = t->touch.position;
                pointerFinger_ = -1;
                touchPrimaryWentUp_ = touchPrimaryChanged_ = true;
            }
            break;
        }
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const std::size_t k = index(e.key);
            if (e.key == Key::None || k >= keyHeld_.size()) break;
            const bool down = e.kind == Kind::KeyDown;
            if (keyHeld_.test(k) == down) break;  // repeats and stray releases
            keyHeld_.set(k, down);
            (down ? keyDown_ : keyUp_).set(k);
            keyChanged_.set(k);
            break;
        }
        case Kind::Acceleration: acceleration_ = e.acceleration; break;
    }
}

void Input::endFrame() {
    touches_.clear();
    for (auto& t : tracks_) {
        Touch& touch = t.touch;
        if (touch.phase == TouchPhase::Began) {
            // A touch that begins and moves in one batch stays Began with no delta; its pointer
            // sample still spans the movement.
            touch.deltaPosition = glm::vec2(0.0f);
        } else {
            touch.deltaPosition = touch.position - t.framePrevious;
            // Only the net change counts: a finger that moves away and back within the frame
            // remains Stationary.
            if (touch.phase == TouchPhase::Stationary && touch.deltaPosition != glm::vec2(0.0f))
                touch.phase = TouchPhase::Moved;
        }
        touches_.push_back(touch);
    }
}

void Input::takePointerSamples() {
    samples_.clear();
    for (int b = 0; b < kMouseButtonCount; ++b) {
        const auto& m = mouse_[static_cast<std::size_t>(b)];
        // An idle button gives no sample, but a released one still gives one in the frame of its
        // release.
        if (!m.heldAtStart && !m.wentDown && !m.wentUp) continue;
        PointerSample& s = samples_.emplace_back();
        s.pointerId = PointerSample::mousePointerId(static_cast<MouseButton>(b));
        s.button = static_cast<MouseButton>(b);
        s.pressed = m.wentDown;
        s.pressPosition = m.pressedAt;
        s.released = m.wentUp;
        // Left over from an earlier release while the button is down, so it has meaning only when
        // released is set.
        s.releasePosition = m.releasedAt;
        s.previous = mouseFrameStart_;
        s.position = pointer_;
        s.clickCount = m.clickCount;
    }
    for (const TouchTrack& t : tracks_) {
        // Every track gives a sample, resting fingers included.
        PointerSample& s = samples_.emplace_back();
        s.pointerId = t.touch.fingerId;
        s.touch = true;
        s.pressed = t.touch.phase == TouchPhase::Began;
        s.pressPosition = t.beganAt;
        s.released = t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
        s.canceled = t.canceled;
        s.releasePosition = t.touch.position;
        s.previous = t.framePrevious;
        s.position = t.touch.position;
        s.clickCount = t.touch.tapCount;
    }
}

}  // namespace arl
