// One frame of a demo scene at the default screen size (1080 x 1920), drawn headless by
// the OpenGL renderer on whatever driver the machine has (Mesa's software rasteriser
// without a GPU), against the same scene's frame undrawn, measured in the same run.
// DemoSceneDrawn reports the milliseconds a drawn frame takes, its ratio to the undrawn
// frame and the cores the machine has (the software rasteriser uses them all);
// DemoSceneRedrawn the same frame drawn again with nothing changed, and the uploads that
// made (none: what is uploaded is kept while it does not change). Without a driver the
// drawn benchmarks are skipped with the driver's message.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread>

#include "bench/demo_scene.h"
#include "bench/timing.h"
#include "platform/render/gl/screen_capture.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
// The demo scenes with the most to draw: the jobs scene's 100 000 instanced cubes, and
// the lessons with models, several cameras and particles.
constexpr const char* kScenes[] = {"DevJobs", "HumanBody", "FreeView", "Circuit"};

struct DemoScene : bench::DemoScene {
    explicit DemoScene(const std::string& name) : bench::DemoScene(name, kWidth, kHeight) {}
};

void DemoSceneUndrawn(benchmark::State& state, const std::string& name) {
    DemoScene scene(name);
    if (!scene.opened) return state.SkipWithError("the scene did not open");
    for (auto _ : state) scene.frame();
}

void DemoSceneDrawn(benchmark::State& state, const std::string& name) {
    DemoScene scene(name);
    if (!scene.opened) return state.SkipWithError("the scene did not open");
    arl::gl::ScreenCapture capture;
    std::string error;
    if (!capture.ready(error)) return state.SkipWithError(error.c_str());
    const auto drawn = [&] {
        scene.frame();
        return capture.capture(scene.describe(), error).has_value();
    };
    if (!drawn()) return state.SkipWithError(error.c_str());  // uploads textures once
    double drawnSeconds = 0.0, undrawnSeconds = 0.0;
    for (auto _ : state) {
        drawnSeconds += bench::secondsOf(drawn);
        undrawnSeconds += bench::secondsOf([&] { scene.frame(); });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["ms/drawn frame"] = drawnSeconds / n * 1e3;
    state.counters["ratio to undrawn"] = drawnSeconds / undrawnSeconds;
    state.counters["cores"] = std::thread::hardware_concurrency();
}

// The frame drawn again with nothing changed since it was last drawn: what a window
// pays each frame for a still scene, where every upload can be kept.
void DemoSceneRedrawn(benchmark::State& state, const std::string& name) {
    DemoScene scene(name);
    if (!scene.opened) return state.SkipWithError("the scene did not open");
    arl::gl::ScreenCapture capture;
    std::string error;
    if (!capture.ready(error)) return state.SkipWithError(error.c_str());
    scene.frame();
    const auto drawn = [&] { return capture.capture(scene.describe(), error).has_value(); };
    if (!drawn()) return state.SkipWithError(error.c_str());
    const int uploadsBefore = capture.uploads().total();
    double seconds = 0.0;
    for (auto _ : state) seconds += bench::secondsOf(drawn);
    const auto n = static_cast<double>(state.iterations());
    state.counters["ms/redrawn frame"] = seconds / n * 1e3;
    state.counters["uploads/redrawn frame"] = (capture.uploads().total() - uploadsBefore) / n;
}

const bool registered = [] {
    for (const char* name : kScenes) {
        benchmark::RegisterBenchmark((std::string("DemoSceneUndrawn/") + name).c_str(),
                                     DemoSceneUndrawn, std::string(name))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("DemoSceneDrawn/") + name).c_str(),
                                     DemoSceneDrawn, std::string(name))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("DemoSceneRedrawn/") + name).c_str(),
                                     DemoSceneRedrawn, std::string(name))
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
