// Each demo scene played in a window, as `arlessons play` plays it: the app's 1080 x 1920
// screen shown in a 540 x 960 window (play's default) and in a 1080 x 1920 one, frames
// unpaced, so the frame rate is what the machine can give. Meant to run on two cores on
// a virtual X server big enough for the larger window (scripts/bench-window runs it so).
// WindowFrame/NAME/WxH reports frames a second and the microseconds of each part of a
// frame: the engine's step, the frame's description, and showing it (drawing, the copy
// into the window and the swap, which waits for the drawing). Without a display the
// benchmarks are skipped with the reason.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/demo_scene.h"
#include "bench/timing.h"
#include "platform/window/game_window.h"

namespace {

constexpr int kScreenWidth = 1080, kScreenHeight = 1920;

void WindowFrame(benchmark::State& state, const std::string& name, glm::ivec2 window) {
    std::string error;
    const auto shown = arl::window::GameWindow::open({"arlessons", window, false}, error);
    if (!shown) return state.SkipWithError(error.c_str());
    bench::DemoScene scene(name, kScreenWidth, kScreenHeight);
    if (!scene.opened) return state.SkipWithError("the scene did not open");
    const auto show = [&] { shown->show(scene.describe()); };
    scene.frame();
    show();  // uploads meshes and textures once
    double stepSeconds = 0.0, describeSeconds = 0.0, showSeconds = 0.0;
    for (auto _ : state) {
        stepSeconds += bench::secondsOf([&] { scene.frame(); });
        describeSeconds += bench::secondsOf([&] { scene.describe(); });
        showSeconds += bench::secondsOf([&] { shown->show(scene.description); });
        shown->pump([](const SDL_Event&) {});
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["fps"] = n / (stepSeconds + describeSeconds + showSeconds);
    state.counters["us step"] = stepSeconds / n * 1e6;
    state.counters["us describe"] = describeSeconds / n * 1e6;
    state.counters["us show"] = showSeconds / n * 1e6;
}

// One benchmark for each scene of the demo content's build, in its order, at each window.
const bool registered = [] {
    std::ifstream in(ARL_SOURCE_DIR "/content/build.json");
    const auto build = nlohmann::json::parse(in, nullptr, false);
    if (build.is_discarded()) return false;
    for (const glm::ivec2 window : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)})
        for (const auto& entry : build.value("scenes", nlohmann::json::array())) {
            const std::string name = entry.value("name", "");
            const std::string label = "WindowFrame/" + name + "/" + std::to_string(window.x) + "x" +
                                      std::to_string(window.y);
            benchmark::RegisterBenchmark(label.c_str(), WindowFrame, name, window)
                ->Unit(benchmark::kMillisecond);
        }
    return true;
}();

}  // namespace
