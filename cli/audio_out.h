#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace arl {
class Engine;
}

namespace arl::cli {

// Writes what a run's mixer plays, frame by frame, to a 16-bit stereo WAV file: the same
// run gives the same bytes.
class AudioOut {
public:
    // Opens `file` for writing; false, with `error`, when it cannot be.
    bool open(const std::filesystem::path& file, std::string& error);
    // The samples of the frame the engine has just run.
    void afterFrame(Engine& engine);
    // Completes the file's header with the length of what was written; false, with
    // `error`, when the file could not be written.
    bool finish(std::string& error);

private:
    std::filesystem::path path_;
    std::ofstream file_;
    std::vector<std::int16_t> frame_;
    std::uint64_t bytes_ = 0;
};

}  // namespace arl::cli
