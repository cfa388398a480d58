#pragma once

#include <deque>
#include <vector>

#include "platform/device/application.h"
#include "platform/input/input_source.h"

namespace arl {

// Input that tests and scripts queue frame by frame. Everything queued goes to the next
// frame, until nextFrame() starts a batch for the frame after it; so a script can lay
// out several frames ahead and then step the engine through them.
//
// Pause, resume and quit go to the application's queue, timed so that they reach the
// behaviours at the start of the frame their batch belongs to.
class ScriptedInput : public InputSource {
public:
    explicit ScriptedInput(Application& application) : application_(application) {}

    ScriptedInput& pointerDown(glm::vec2 position, MouseButton button = MouseButton::Primary);
    ScriptedInput& pointerMove(glm::vec2 position);
    ScriptedInput& pointerUp(glm::vec2 position, MouseButton button = MouseButton::Primary);
    ScriptedInput& touchBegin(int finger, glm::vec2 position);
    ScriptedInput& touchMove(int finger, glm::vec2 position);
    ScriptedInput& touchEnd(int finger, glm::vec2 position);
    ScriptedInput& touchCancel(int finger);
    ScriptedInput& keyDown(Key key);
    ScriptedInput& keyUp(Key key);
    ScriptedInput& acceleration(glm::vec3 reading);
    ScriptedInput& pause();
    ScriptedInput& resume();
    ScriptedInput& quit();
    ScriptedInput& queue(const InputEvent& event);

    // What is queued from now on belongs to the frame after the current batch.
    ScriptedInput& nextFrame();
    // Frames with something still queued (empty frames in between count).
    std::size_t pendingFrames() const { return batches_.size(); }

    void collectFrame(std::vector<InputEvent>& out) override;

private:
    struct Batch {
        std::vector<InputEvent> events;
        std::vector<AppNotification::Kind> notifications;
    };
    Batch& back();
    ScriptedInput& notify(AppNotification::Kind kind);

    Application& application_;
    std::deque<Batch> batches_;
};

}  // namespace arl
