#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

namespace arl::cli {

struct RunOptions {
    int frames = 600;
    std::optional<float> frameTime;            // the engine's headless frame time when unset
    std::optional<std::filesystem::path> dataDir;  // the user's data folder when unset
};

// Runs the build from index 0 and prints, a line each, the developer log, errors the
// loop caught and scene events, each after its frame number and running time.
int runCommand(const RunOptions& options, std::ostream& out);

}  // namespace arl::cli
