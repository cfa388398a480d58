#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "cli/input_script.h"

namespace arl {
class Engine;
class ScriptedInput;
}  // namespace arl

namespace arl::cli {

// What one event of a script did, reported once, just before the frame it takes effect in:
// where a pointer or finger event went, or why the event was skipped.
struct ScriptEffect {
    const ScriptAction& action;
    std::optional<glm::vec2> at;  // pixels, for events at a place
    std::string skipped;          // why it was skipped; empty when it took effect
    // A skip of an event an earlier part of which took effect, and was reported so: the
    // event as a whole is skipped.
    bool tookEffectBefore = false;
};

class ScriptPlayer;

// What a part of a script event acts on when it runs.
struct EventReach {
    Engine& engine;
    ScriptedInput& input;  // the engine's scripted input
    const ScriptAction& action;
};

// What a script event's delivery schedules its parts with, each some frames after the
// frame the event is due in. Parts run before their frame, in the order of their script
// lines, and one line's in the order they were scheduled.
class EventParts {
public:
    using Part = void (*)(const EventReach& reach);
    using PartAt = void (*)(const EventReach& reach, glm::vec2 pixels);
    // A part that may find nothing to act on: it returns why the event is skipped, or ""
    // when it took effect.
    using Attempt = std::string (*)(const EventReach& reach);

    const ScriptAction& action() const;
    void at(std::uint64_t framesAfter, Part part);
    // A part at the action's place, looked up when the part runs. When its object is not
    // there the event is skipped, with the parts after it; the first part to find its
    // place reports the event.
    void atPlace(std::uint64_t framesAfter, PartAt part);
    // A part that reports the event itself: as taking effect, or skipped for the reason
    // it gives.
    void attempt(std::uint64_t framesAfter, Attempt part);
    // The action's drag: its ends are looked up now; the pointer goes down at the first,
    // moves a step a frame over its duration, and lets go at the second.
    void drag();

private:
    friend class ScriptPlayer;
    // Whether an event spread over frames has been reported, and whether it was skipped:
    // once one part misses its object, the parts after it are dropped.
    struct Progress {
        bool reported = false;
        bool skipped = false;
    };
    EventParts(ScriptPlayer& player, std::size_t index, float frameTime);

    ScriptPlayer& player_;
    std::size_t index_;  // the action's place in the script
    std::uint64_t frame_;
    float frameTime_;
    std::shared_ptr<Progress> progress_;
    bool placed_ = false;  // a part reports the event (one at a place, or an attempt)
};

// Plays an input script into an engine: before each frame, hands the engine's scripted
// input and tracking sources what the script has for that frame. Events that last
// several frames (clicks, taps, drags) are spread over the frames they need.
class ScriptPlayer {
public:
    using Report = std::function<void(const ScriptEffect&)>;

    ScriptPlayer(InputScript script, Engine& engine, Report report, std::string sourceName);

    // Delivers what is due in the frame about to run, which will last `frameTime`.
    void beforeFrame(float frameTime);
    const std::string& sourceName() const { return sourceName_; }
    bool finished() const { return next_ >= script_.actions.size() && scheduled_.empty(); }
    // Deliveries waiting for a later frame. A long gesture holds only its next step.
    std::size_t pendingDeliveries() const { return scheduled_.size(); }

private:
    friend class EventParts;
    using Delivery = std::function<void()>;
    using Progress = EventParts::Progress;

    // Deliveries of one frame run in the order of their script lines, and those of one
    // line in the order they were scheduled.
    struct Slot {
        std::uint64_t frame;
        std::size_t action;  // the line's place in the script
        auto operator<=>(const Slot&) const = default;
    };

    // Whether `action` happens in the frame about to run, which lasts `frameTime`.
    bool due(const ScriptAction& action, float frameTime) const;
    void expand(std::size_t index, float frameTime);
    void schedule(Slot slot, Delivery delivery);
    // Moves a drag to step `step` of `steps` in `slot`'s frame and schedules the next
    // step, so a drag holds one delivery however long it lasts; the last step lets go.
    void dragStep(Slot slot, glm::vec2 from, glm::vec2 to, std::uint64_t step, std::uint64_t steps);
    // The pixel position of a point now; false when its object is not found.
    bool resolve(const ScriptPoint& point, glm::vec2& out);
    void tookEffect(const ScriptAction& action, Progress& progress,
                    std::optional<glm::vec2> at = std::nullopt);
    void skip(const ScriptAction& action, Progress& progress, const ScriptPoint& point);
    void skip(const ScriptAction& action, Progress& progress, std::string why);

    InputScript script_;
    Engine& engine_;
    ScriptedInput& input_;
    Report report_;
    std::string sourceName_;
    std::size_t next_ = 0;
    std::multimap<Slot, Delivery> scheduled_;  // stable for equal slots
};

}  // namespace arl::cli
