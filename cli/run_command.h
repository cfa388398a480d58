#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace arl::cli {

struct RunOptions {
    std::filesystem::path content;                 // the content folder to run
    std::optional<int> frames;                     // at most this many frames
    std::optional<double> seconds;                 // at most this much running time
    std::optional<float> frameTime;                // the engine's headless frame time when unset
    std::optional<std::filesystem::path> dataDir;  // the user's data folder when unset
    std::optional<std::filesystem::path> script;   // an input script to replay (none: none)
    std::vector<std::string> watches;
    bool logOnly = false;
};

// Frames a run takes when neither frames nor seconds bound it.
inline constexpr int kDefaultRunFrames = 600;

// The script a run replays unless told otherwise: the content's demo visit.
std::filesystem::path defaultScript(const std::filesystem::path& content);

// Runs the content's build from index 0 and prints, a line each, the developer log, errors the
// loop caught, scene events and watched values, each after its frame number and running
// time (or, with logOnly, just the developer log as the app wrote it). Returns the exit
// code: 0, or 1 when the content's build, the script or a watch cannot be read (then
// nothing runs).
int runCommand(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace arl::cli
