// The page tracker on footage with known poses: a page filmed along a camera path (nearer
// and farther, tilted up to 55 degrees, turned, blurred, noisy, dimmer and brighter), at
// 640x480. Reports the time of a picture and, as counters, how well the page was found:
// the share of pictures that show the whole page, the share of those where it was found
// and the mean and largest corner error there, and the share of all pictures where it was
// found more than 15 px off.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/geometric.hpp>
#include <opencv2/imgcodecs.hpp>

#include "platform/ar/page_tracker.h"
#include "support/camera_views.h"

namespace {

struct Footage {
    std::vector<arl::CameraPicture> pictures;
    std::vector<std::array<glm::vec2, 4>> truth;
};

Footage filmedPage(const cv::Mat& page, int count) {
    Footage footage;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        arl::testing::CameraView view;
        view.distance = 2.2 + 0.8 * std::sin(t * 6.28);
        view.tiltDegrees = 55.0 * std::abs(std::sin(t * 9.42));
        view.rollDegrees = 40.0 * std::sin(t * 12.56);
        view.offset = {0.05 * std::cos(t * 6.28), 0.03 * std::sin(t * 3.14)};
        arl::testing::Conditions conditions;
        conditions.gain = 0.7 + 0.5 * t;
        conditions.blurSigma = 1.5 * std::abs(std::sin(t * 15.7));
        conditions.noiseSigma = 6.0 * t;
        conditions.seed = static_cast<std::uint64_t>(i);
        const cv::Matx33d h = arl::testing::viewHomography(view, page.size());
        footage.pictures.push_back(
            arl::testing::asCameraPicture(arl::testing::cameraPicture(page, h, conditions)));
        footage.truth.push_back(arl::testing::trueCorners(h, page.size()));
    }
    return footage;
}

void BM_PageTrackerPicture(benchmark::State& state) {
    const cv::Mat page = arl::testing::bookPage(11);
    const auto file = std::filesystem::temp_directory_path() / "arl-bench-page.png";
    cv::imwrite(file.string(), page);
    arl::PageTracker tracker;
    tracker.addPage(file);
    std::filesystem::remove(file);
    const Footage footage = filmedPage(page, 120);

    std::size_t index = 0;
    long pictures = 0, visible = 0, found = 0, wrong = 0;
    double errorSum = 0.0, errorMost = 0.0;
    for (auto _ : state) {
        tracker.track(footage.pictures[index]);
        const arl::PageSighting& seen = tracker.sighting(0);
        ++pictures;
        const bool whole = std::all_of(
            footage.truth[index].begin(), footage.truth[index].end(),
            [](glm::vec2 c) { return c.x >= 0 && c.y >= 0 && c.x <= 640 && c.y <= 480; });
        visible += whole ? 1 : 0;
        if (seen.status == arl::TrackingStatus::Tracked) {
            double mean = 0.0, most = 0.0;
            for (std::size_t c = 0; c < 4; ++c) {
                const double d =
                    glm::length(glm::dvec2(seen.corners[c]) - glm::dvec2(footage.truth[index][c]));
                mean += d / 4.0;
                most = std::max(most, d);
            }
            if (most > 15.0) ++wrong;
            if (whole) {
                ++found;
                errorSum += mean;
                errorMost = std::max(errorMost, most);
            }
        }
        index = (index + 1) % footage.pictures.size();
    }
    state.counters["found"] =
        visible ? static_cast<double>(found) / static_cast<double>(visible) : 0.0;
    state.counters["visible"] = static_cast<double>(visible) / static_cast<double>(pictures);
    state.counters["wrong"] = static_cast<double>(wrong) / static_cast<double>(pictures);
    state.counters["meanErrorPx"] = found ? errorSum / static_cast<double>(found) : 0.0;
    state.counters["maxErrorPx"] = errorMost;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PageTrackerPicture)->Unit(benchmark::kMillisecond);

}  // namespace
