#pragma once

#include <optional>

namespace arl {
class Engine;
}

namespace arl::cli {

// What plays a run live, in a window, around the frames the run steps: the run prints,
// watches and replays as it does headless; the host gives each frame its time and its
// input, and shows it. A headless run has none.
class LiveHost {
public:
    virtual ~LiveHost() = default;
    // Once the build is loaded, before the first scene opens.
    virtual void start(Engine& engine) = 0;
    // Before each frame: takes what happened since the last, and waits until the frame
    // is due. Gives the frame's time: `fixed` when the run sets one (a script, a recorded
    // visit, --frame-time), else the real time since the last frame.
    virtual float beforeFrame(Engine& engine, std::optional<float> fixed) = 0;
    // After each frame.
    virtual void afterFrame(Engine& engine) = 0;
};

}  // namespace arl::cli
