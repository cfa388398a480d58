#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/snapshots.h"
#include "platform/device/application.h"

namespace arl {
struct ContentTypes;
}

namespace arl::cli {

class LiveHost;

struct RunOptions {
    std::filesystem::path content;   // the content folder to run
    std::string contentNote;         // how it was chosen, when the command line named none
    std::optional<int> frames;       // at most this many frames
    std::optional<double> seconds;   // at most this much running time
    std::optional<float> frameTime;  // the engine's headless frame time when unset
    // The folder of the settings store; unset, a run starts from a fresh store in memory
    // and keeps nothing, so one run's output never depends on the last.
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> script;  // an input script to replay (none: none)
    bool scriptByDefault = false;                 // it is the content's demo visit, unasked
    std::vector<std::string> watches;
    bool logOnly = false;
    bool precise = false;  // watched numbers in shortest round-trip form
    bool json = false;     // one JSON object a line instead of columns
    // What the app runs on: a phone or tablet, like the devices the app is made for.
    DeviceKind device = DeviceKind::Handheld;
    bool deviceByDefault = true;       // no --device was given
    std::optional<ScreenSize> screen;  // the engine's own 1080x1920 when unset
    std::vector<SnapshotRequest> snapshots;
    // A WAV file to write what the run's sources play to, mixed.
    std::optional<std::filesystem::path> audioOut;
    std::optional<SnapshotSeries> series;
    // The camera whose pictures find the image targets (cli/camera_tracking.h); unset,
    // the script finds and loses them.
    std::optional<std::string> camera;
    // Kinds the content may name beside the app's, for a program that runs behaviours of
    // its own (the tests do).
    std::function<void(ContentTypes&)> moreTypes;
    // Plays the run live (cli/live_host.h): then it lasts until the app quits unless
    // frames or seconds bound it. Null: headless.
    LiveHost* live = nullptr;
};

// The names `--device` takes, in the order help lists them.
inline constexpr std::pair<std::string_view, DeviceKind> kDeviceNames[] = {
    {"handheld", DeviceKind::Handheld},
    {"desktop", DeviceKind::Desktop},
    {"console", DeviceKind::Console},
    {"unknown", DeviceKind::Unknown},
};

// Frames a run takes when neither frames nor seconds bound it.
inline constexpr int kDefaultRunFrames = 600;
// Seconds a run without bounds goes on after its script's last line, when that is later.
inline constexpr double kScriptTail = 1.0;

// The script a run replays unless told otherwise: the content's demo visit, this file of
// the content.
inline constexpr std::string_view kDemoVisit = "scripts/demo-visit.txt";
std::filesystem::path defaultScript(const std::filesystem::path& content);

// Runs the content's build from index 0 and prints, a line each, the developer log with
// the object and component that wrote each line, errors the loop caught, scenes that
// cannot be loaded, scene events, each script event as it takes effect (what it hit, or
// why it was skipped) and watched values, each after its frame number and running time
// (or, with logOnly, just the developer log as the app wrote it). Ends with the watches
// that never found their value and a one-line summary.
//
// Snapshots are written as their times come, a line each; one that cannot be taken is
// an error on `err` and a fault of the run.
//
// Returns the exit code: 0; 1 when an event was skipped or a fault was logged, or when
// the content's build or the script cannot be read (then nothing runs); 2 for a watch
// that cannot be read.
int runCommand(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace arl::cli
