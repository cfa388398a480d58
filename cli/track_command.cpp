/*
 * Runs one tracker over all the camera pictures and prints what it saw of each target. The targets
 * are registered first, then the sources are read one after another, each picture being tracked
 * once before the targets' lines are printed from it. Results go to out and faults to err, so the
 * printed lines stay machine-readable; a fault sets the exit code but does not stop the run.
 */
#include "cli/track_command.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "cli/json_line.h"
#include "platform/ar/camera_frames.h"
#include "platform/ar/page_tracker.h"

namespace arl::cli {

namespace {

std::string_view statusName(TrackingStatus status) {
    switch (status) {
        case TrackingStatus::Tracked: return "Tracked";
        case TrackingStatus::Extended: return "Extended";
        case TrackingStatus::NotTracked: break;
    }
    return "NotTracked";
}

// A target of the command line, and its page in the tracker when its picture was read.
struct Target {
    std::string name;
    std::optional<std::size_t> page;
};

// The result stays a double because a float cannot hold most hundredths: 12.3456 becomes 12.35,
// where a float widened for JSON would show 12.3500003815 or so.
double hundredths(float value) { return std::round(static_cast<double>(value) * 100.0) / 100.0; }

void printSighting(std::ostream& out, bool json, int frame, const std::string& target,
                   const PageSighting& seen) {
    const bool found = isFound(seen.status);
    if (json) {
        nlohmann::ordered_json line{
            {"frame", frame}, {"target", target}, {"status", statusName(seen.status)}};
        // Set before the test so that the key exists in every line and keeps its place ahead of
        // "inliers", since ordered_json writes keys in the order they were added.
        line["corners"] = nullptr;
        if (found) {
            line["corners"] = nlohmann::ordered_json::array();
            for (const glm::vec2& c : seen.corners)
                line["corners"].push_back({hundredths(c.x), hundredths(c.y)});
        }
        line["inliers"] = seen.inliers;
        out << jsonLine(line) << "\n";
        return;
    }
    out << fmt::format("frame {} {} {}", frame, target, statusName(seen.status));
    if (found)
        for (const glm::vec2& c : seen.corners) out << fmt::format(" ({:.1f}, {:.1f})", c.x, c.y);
    out << fmt::format(" inliers {}\n", seen.inliers);
}

}  // namespace

int trackCommand(const TrackOptions& options, std::ostream& out, std::ostream& err) {
    int code = 0;
    PageTracker tracker;
    std::vector<Target> targets;
    for (const std::string& picture : options.targets) {
        Target target{std::filesystem::path(picture).stem().string(), std::nullopt};
        try {
            target.page = tracker.addPage(picture);
        } catch (const std::runtime_error& e) {
            err << "arlessons: track: " << e.what() << "\n";
            code = 1;
        }
        // Added even when its picture failed, with page left empty, so that the target still gets
        // a line for every camera picture.
        targets.push_back(std::move(target));
    }

    const PageSighting unseen;
    // Counts across all sources and is not reset for each: if the first yields 3 pictures, the
    // second starts at 3.
    int frame = 0;
    CameraPicture picture;
    for (const std::string& source : options.frames) {
        // An optional lets the source be built inside the try block and still be used after it.
        std::optional<CameraFrames> frames;
        try {
            frames.emplace(source);
        } catch (const std::runtime_error& e) {
            err << "arlessons: track: " << e.what() << "\n";
            code = 1;
            // Skips the source before any count, so one that cannot be opened uses up no picture
            // number.
            continue;
        }
        while (frames->next(picture)) {
            tracker.track(picture);
            for (const Target& target : targets)
                printSighting(out, options.json, frame, target.name,
                              target.page ? tracker.sighting(*target.page) : unseen);
            ++frame;
        }
    }
    return code;
}

}  // namespace arl::cli
