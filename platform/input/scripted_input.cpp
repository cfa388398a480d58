/*
 * Keeps a queue of per-frame batches: the chained calls append to the last one while
 * collectFrame() takes one from the front each frame. Device events stay in their batch until
 * collected, whereas notifications travel separately to the application, ahead of the events of
 * the same frame.
 */
#include "platform/input/scripted_input.h"

namespace arl {

using Kind = InputEvent::Kind;

// Creates the first batch on demand, so a script can start, or go on after every batch was
// collected, without calling nextFrame().
ScriptedInput::Batch& ScriptedInput::back() {
    if (batches_.empty()) batches_.emplace_back();
    return batches_.back();
}

ScriptedInput& ScriptedInput::queue(const InputEvent& event) {
    back().events.push_back(event);
    return *this;
}

ScriptedInput& ScriptedInput::pointerDown(glm::vec2 position, MouseButton button) {
    return queue(InputEvent::pointerDown(position, button));
}
ScriptedInput& ScriptedInput::pointerMove(glm::vec2 position) {
    return queue(InputEvent::pointerMove(position));
}
ScriptedInput& ScriptedInput::pointerUp(glm::vec2 position, MouseButton button) {
    return queue(InputEvent::pointerUp(position, button));
}
ScriptedInput& ScriptedInput::touchBegin(int finger, glm::vec2 position) {
    return queue(InputEvent::touch(Kind::TouchBegin, finger, position));
}
ScriptedInput& ScriptedInput::touchMove(int finger, glm::vec2 position) {
    return queue(InputEvent::touch(Kind::TouchMove, finger, position));
}
ScriptedInput& ScriptedInput::touchEnd(int finger, glm::vec2 position) {
    return queue(InputEvent::touch(Kind::TouchEnd, finger, position));
}
ScriptedInput& ScriptedInput::touchCancel(int finger) {
    // A cancel has no position of its own; the event carries (0, 0).
    return queue(InputEvent::touch(Kind::TouchCancel, finger, glm::vec2(0.0f)));
}
ScriptedInput& ScriptedInput::keyDown(Key key) {
    return queue(InputEvent::keyEvent(Kind::KeyDown, key));
}
ScriptedInput& ScriptedInput::keyUp(Key key) {
    return queue(InputEvent::keyEvent(Kind::KeyUp, key));
}
ScriptedInput& ScriptedInput::acceleration(glm::vec3 reading) {
    return queue(InputEvent::accelerationReading(reading));
}

ScriptedInput& ScriptedInput::pause() { return notify(AppNotification::Kind::Pause); }
ScriptedInput& ScriptedInput::resume() { return notify(AppNotification::Kind::Resume); }
ScriptedInput& ScriptedInput::quit() { return notify(AppNotification::Kind::Quit); }

ScriptedInput& ScriptedInput::notify(AppNotification::Kind kind) {
    // The application reads its queue before the input moment of a frame. A notification
    // for the next frame goes there now; a later one when the frame before it is taken.
    if (batches_.size() <= 1)
        application_.queue(kind);
    else
        batches_.back().notifications.push_back(kind);
    return *this;
}

ScriptedInput& ScriptedInput::nextFrame() {
    // Makes sure the current frame has a batch, even an empty one. On an empty script,
    // nextFrame().keyDown(k) then leaves two batches and the key arrives in the second frame, not
    // the first.
    back();
    batches_.emplace_back();
    return *this;
}

void ScriptedInput::collectFrame(std::vector<InputEvent>& out) {
    if (batches_.empty()) return;
    Batch& front = batches_.front();
    out.insert(out.end(), front.events.begin(), front.events.end());
    // The events must be copied out before this, as it destroys the batch `front` refers to. The
    // new front belongs to the next frame, so its notifications are handed over now: with
    // nextFrame().pause(), collecting the first batch queues the pause for the frame that collects
    // the second.
    batches_.pop_front();
    if (!batches_.empty()) {
        for (auto kind : batches_.front().notifications) application_.queue(kind);
        batches_.front().notifications.clear();
    }
}

}  // namespace arl
