#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/contact_sheet.h"
#include "platform/core/signal.h"
#include "platform/render/frame_description.h"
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

// What `--snapshots DIR --every S` asks for: a picture every S seconds of running time,
// from the first frame on, in DIR, and a contact sheet of them all.
struct SnapshotSeries {
    std::filesystem::path folder;
    double every = 1.0;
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
// A folder that exists, or a new one in a folder that exists; false with `error` when not.
bool checkSeriesFolder(const std::filesystem::path& folder, std::string& error);
// "WxH", each a whole number of pixels from 1 to kMaxScreenSide.
std::optional<ScreenSize> parseScreen(std::string_view text, std::string& error);

// Takes a run's snapshots: in the first frame at or after each one's time, once its
// cameras have rendered, it draws what the screen shows and writes the file. Frames
// with no snapshot due draw nothing. A renderer that cannot be had is reported once;
// the run goes on without pictures.
//
// A series writes FOLDER/frame-NNNNNN.png (the frame's number) at times 0, S, 2S, ...,
// one a frame at most, and at the end FOLDER/contact-sheet.png.
class Snapshots {
public:
    using Written = std::function<void(const std::filesystem::path& file, int width, int height)>;
    using Failed = std::function<void(const std::string& message)>;
    using Noted = std::function<void(const std::string& message)>;

    Snapshots(std::vector<SnapshotRequest> requests, std::optional<SnapshotSeries> series,
              Engine& engine, Written written, Failed failed, Noted noted);
    // Writes the series' contact sheet and reports every snapshot whose time the run did
    // not reach.
    void finish();

private:
    // Pictures are written through temporary files beside them: a run killed while writing
    // leaves one, which the next run writing to that folder removes.
    void removeStalePictureWrites() const;
    void takeDue();
    std::optional<Picture> draw(int width, int height);
    bool seriesDue(double now) const;
    void writeSeries(const Picture& picture);
    void writeContactSheet();
    void write(const std::filesystem::path& file, const Picture& picture);

    Engine& engine_;
    std::vector<SnapshotRequest> pending_;  // soonest first
    std::optional<SnapshotSeries> series_;
    std::uint64_t seriesTaken_ = 0;  // the next one is due at seriesTaken_ * every
    ContactSheet sheet_;
    Noted noted_;
    Written written_;
    Failed failed_;
    FrameDescription frame_;  // kept for its room
    gl::ScreenCapture capture_;
    bool captureFailed_ = false;
    Connection rendered_;
};

}  // namespace arl::cli
