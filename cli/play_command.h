#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

#include "cli/run_command.h"

namespace arl::cli {

struct PlayOptions {
    RunOptions run;                               // as a run has them; `live` is set by the play
    std::optional<std::filesystem::path> record;  // writes the visit there as a script
    // Window pixels an app screen pixel takes; unset: half, or less when the desktop is
    // smaller than that.
    std::optional<float> windowScale;
    bool fullscreen = false;
};

// The share of the desktop a window may take at most, by default.
inline constexpr float kDesktopShare = 0.9f;
inline constexpr float kDefaultWindowScale = 0.5f;

// Opens a window and plays the content's build in it, from index 0, as a learner meets
// it: frames paced to the app's target frame rate, input from the mouse, keyboard and
// touch screen, and everything a run prints. Ends when the window closes (the app's
// quit), or where frames or seconds bound it.
//
// Returns as a run does; 2 with one line on `err` when no window can open (no display).
int playCommand(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace arl::cli
