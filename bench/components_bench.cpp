// Many components on one object. N canvases on an object that becomes active: each, as it
// is enabled, fits itself to the screen and so looks up the object's rectangle; against
// the same number of behaviours that look nothing up, measured in the same run. "to plain"
// stays flat as N grows when a lookup costs the same however many components the object
// carries.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "bench/timing.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/loop/engine.h"
#include "platform/scenes/scene_manager.h"
#include "platform/ui/canvas.h"

namespace {

struct Plain : arl::Behaviour {
    static constexpr std::string_view kTypeName = "Plain";
    void OnEnable() override { benchmark::ClobberMemory(); }
};

// The seconds it takes an object carrying `count` components of kind T to become active.
template <class T>
double activate(int count) {
    arl::Engine engine;
    auto& object = engine.scenes().createScene("Bench").createObject("Crowded");
    object.setActive(false);
    for (int i = 0; i < count; ++i) object.addComponent<T>();
    return bench::secondsOf([&] { object.setActive(true); });
}

void ComponentsOnOneObject(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double timed = 0.0;
    double plain = 0.0;
    for (auto _ : state) {
        const double seconds = activate<arl::Canvas>(count);
        state.SetIterationTime(seconds);
        timed += seconds;
        plain += activate<Plain>(count);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["ns per canvas"] = timed * 1e9 / iterations / count;
    state.counters["plain ns"] = plain * 1e9 / iterations / count;
    state.counters["to plain"] = timed / plain;
}
BENCHMARK(ComponentsOnOneObject)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(30'000)
    ->ArgName("components")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
