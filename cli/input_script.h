#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/device/location_service.h"
#include "platform/input/input_types.h"

namespace arl {
class ComponentRegistry;
}

namespace arl::cli {

// A place on the screen: pixels, or the scene object at a path (its position when the
// event happens; on a screen-overlay canvas a position is a pixel position).
struct ScriptPoint {
    glm::vec2 pixels{0.0f};
    std::string objectPath;  // empty: use pixels
};

struct ScriptEvent;

// One line of an input script.
struct ScriptAction {
    const ScriptEvent* event = nullptr;  // what kind of line it is (cli/script_events.h)
    int line = 0;
    std::uint32_t lineStart = 0;  // where its line starts in the script's text
    double time = 0.0;            // seconds of running time
    // In a script timed by frames, the frame it happens in (the first is 1); else 0.
    std::uint64_t frame = 0;
    ScriptPoint at;
    ScriptPoint to;         // drags
    double duration = 0.0;  // drags
    int finger = 0;
    Key key = Key::None;
    MouseButton button = MouseButton::Primary;  // down, up, click and drag
    glm::vec3 vector{0.0f};  // acceleration; mouse movement in x, y; a screen's sides
    std::string name;        // targets and virtual buttons; PATH:Class[.field] of a component
    std::string value;       // the value a `set` gives a field, as content writes it
    LocationStatus locationStatus = LocationStatus::Stopped;
    LocationFix fix;
};

// The most a script file may hold: 16 MiB, hours of a session with an event every frame,
// and a bound on what reading and keeping its events costs.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;

struct InputScript {
    // In time order; lines of one time keep their order. Held in blocks, so a long
    // script takes no spare room and is never moved as it grows.
    std::deque<ScriptAction> actions;
    // A script timed by `frame` lines (a recorded visit) gives each frame's time in order;
    // empty for one timed by `at` and `wait`.
    std::vector<float> frameTimes;
};

struct ScriptParse {
    InputScript script;
    std::vector<std::string> errors;  // "NAME:LINE: message", one per bad line
};

// Reads a script; every bad line is reported with its number. Never throws. A text over
// kMaxScriptBytes is one error, and none of it is read. Given the registry of the
// content's classes, lines that name a component are checked against it.
ScriptParse parseInputScript(std::string_view text, std::string_view sourceName,
                             const ComponentRegistry* registry = nullptr);

// The event of the line that starts at `lineStart` in a script's text, as written: its
// words without the comment and the spaces around them.
std::string_view eventText(std::string_view text, std::uint32_t lineStart);

}  // namespace arl::cli
