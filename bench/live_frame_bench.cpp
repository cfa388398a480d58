// The whole live frame of each demo scene at 540 x 960, as a phone's window would run it:
// the frame's own work (input, behaviours, physics, animators, the draw list) timed apart
// from drawing it (the OpenGL renderer, headless, on whatever driver the machine has).
// Meant to run on two cores, where the window and the tracker would leave the frame:
//   taskset -c 0,1 build/arl_bench --benchmark_filter=LiveFrame
// LiveFrame/NAME reports the microseconds of each part and the threads the jobs had; the
// developer scenes' names begin with "Dev", every other is a learner's. Without a driver
// the benchmarks are skipped with the driver's message.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/demo_scene.h"
#include "bench/timing.h"
#include "platform/jobs/job_system.h"
#include "platform/render/gl/screen_capture.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

void LiveFrame(benchmark::State& state, const std::string& name) {
    bench::DemoScene scene(name, kWidth, kHeight);
    if (!scene.opened) return state.SkipWithError("the scene did not open");
    arl::gl::ScreenCapture capture;
    std::string error;
    const auto draw = [&] { return capture.capture(scene.describe(), error).has_value(); };
    scene.frame();
    if (!draw()) return state.SkipWithError(error.c_str());  // uploads textures once
    double ownSeconds = 0.0, drawSeconds = 0.0;
    for (auto _ : state) {
        ownSeconds += bench::secondsOf([&] { scene.frame(); });
        drawSeconds += bench::secondsOf(draw);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["us own work"] = ownSeconds / n * 1e6;
    state.counters["us drawing"] = drawSeconds / n * 1e6;
    state.counters["threads"] = scene.engine.jobs().threadCount();
}

// One benchmark for each scene of the demo content's build, in its order.
const bool registered = [] {
    std::ifstream in(ARL_SOURCE_DIR "/content/build.json");
    const auto build = nlohmann::json::parse(in, nullptr, false);
    if (build.is_discarded()) return false;
    for (const auto& entry : build.value("scenes", nlohmann::json::array())) {
        const std::string name = entry.value("name", "");
        benchmark::RegisterBenchmark(("LiveFrame/" + name).c_str(), LiveFrame, name)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
