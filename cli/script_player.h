#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "cli/input_script.h"

namespace arl {
class Engine;
}

namespace arl::cli {

// What one event of a script did, reported once, just before the frame it takes effect in:
// where a pointer or finger event went, or why the event was skipped.
struct ScriptEffect {
    const ScriptAction& action;
    std::optional<glm::vec2> at;  // pixels, for events at a place
    std::string skipped;          // why it was skipped; empty when it took effect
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

private:
    using Delivery = std::function<void()>;
    // Whether an event spread over frames has been reported, and whether it was skipped:
    // once one part misses its object, the parts after it are dropped.
    struct Progress {
        bool reported = false;
        bool skipped = false;
    };

    void expand(const ScriptAction& action, float frameTime);
    void at(std::uint64_t frame, Delivery delivery);
    // The pixel position of a point now; false when its object is not found.
    bool resolve(const ScriptPoint& point, glm::vec2& out);
    void tookEffect(const ScriptAction& action, Progress& progress,
                    std::optional<glm::vec2> at = std::nullopt);
    void skip(const ScriptAction& action, Progress& progress, const ScriptPoint& point);

    InputScript script_;
    Engine& engine_;
    Report report_;
    std::string sourceName_;
    std::size_t next_ = 0;
    std::multimap<std::uint64_t, Delivery> scheduled_;  // by frame number; stable per frame
};

}  // namespace arl::cli
