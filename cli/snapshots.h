#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/signal.h"
#include "platform/render/gl/screen_capture.h"

namespace arl {
class Engine;
}

namespace arl::cli {

// What `--snapshot T=FILE.png` asks for: the picture of the screen at running time T.
struct SnapshotRequest {
    double time = 0.0;
    std::filesystem::path file;
};

// The screen `--screen WxH` sets, in pixels.
struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The largest side --screen takes: a picture of twice that is more memory than a
// snapshot is worth.
inline constexpr int kMaxScreenSide = 8192;

// "T=FILE.png", T seconds of running time, FILE a PNG file in a folder that exists;
// nullopt with `error` saying what is wrong.
std::optional<SnapshotRequest> parseSnapshot(std::string_view text, std::string& error);
// "WxH", each a whole number of pixels from 1 to kMaxScreenSide.
std::optional<ScreenSize> parseScreen(std::string_view text, std::string& error);

// Takes a run's snapshots: in the first frame at or after each one's time, once its
// cameras have rendered, it draws what the screen shows and writes the file. Frames
// with no snapshot due draw nothing. A renderer that cannot be had is reported once;
// the run goes on without pictures.
class Snapshots {
public:
    using Written = std::function<void(const std::filesystem::path& file, int width, int height)>;
    using Failed = std::function<void(const std::string& message)>;

    Snapshots(std::vector<SnapshotRequest> requests, Engine& engine, Written written,
              Failed failed);
    // Reports every snapshot whose time the run did not reach.
    void finish();

private:
    void takeDue();

    Engine& engine_;
    std::vector<SnapshotRequest> pending_;  // soonest first
    Written written_;
    Failed failed_;
    gl::ScreenCapture capture_;
    bool captureFailed_ = false;
    Connection rendered_;
};

}  // namespace arl::cli
