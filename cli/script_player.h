#pragma once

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

private:
    using Delivery = std::function<void()>;

    void expand(const ScriptAction& action, float frameTime);
    void at(std::uint64_t frame, Delivery delivery);
    // The pixel position of a point now; false (reported) when its object is not found.
    bool resolve(const ScriptAction& action, const ScriptPoint& point, glm::vec2& out);

    InputScript script_;
    Engine& engine_;
    Report report_;
    std::string sourceName_;
    std::size_t next_ = 0;
    std::multimap<std::uint64_t, Delivery> scheduled_;  // by frame number; stable per frame
};

}  // namespace arl::cli
