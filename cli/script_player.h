#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "cli/input_script.h"

namespace arl {
class Engine;
}

namespace arl::cli {

// Plays an input script into an engine: before each frame, hands the engine's scripted
// input and tracking sources what the script has for that frame. Events that last
// several frames (clicks, taps, drags) are spread over the frames they need.
class ScriptPlayer {
public:
    using Report = std::function<void(const std::string&)>;

    ScriptPlayer(InputScript script, Engine& engine, Report report, std::string sourceName);

    // Delivers what is due in the frame about to run, which will last `frameTime`.
    void beforeFrame(float frameTime);
    bool finished() const { return next_ >= script_.actions.size() && scheduled_.empty(); }
    // Deliveries waiting for a later frame. A long gesture holds only its next step.
    std::size_t pendingDeliveries() const { return scheduled_.size(); }

private:
    using Delivery = std::function<void()>;

    // Deliveries of one frame run in the order of their script lines, and those of one
    // line in the order they were scheduled.
    struct Slot {
        std::uint64_t frame;
        std::size_t action;  // the line's place in the script
        auto operator<=>(const Slot&) const = default;
    };

    void expand(std::size_t index, float frameTime);
    void schedule(Slot slot, Delivery delivery);
    // Moves a drag to step `step` of `steps` in `slot`'s frame and schedules the next
    // step, so a drag holds one delivery however long it lasts; the last step lets go.
    void dragStep(Slot slot, glm::vec2 from, glm::vec2 to, std::uint64_t step, std::uint64_t steps);
    // The pixel position of a point now; false (reported) when its object is not found.
    bool resolve(const ScriptAction& action, const ScriptPoint& point, glm::vec2& out);

    InputScript script_;
    Engine& engine_;
    Report report_;
    std::string sourceName_;
    std::size_t next_ = 0;
    std::multimap<Slot, Delivery> scheduled_;  // stable for equal slots
};

}  // namespace arl::cli
