// Tearing objects down: destroying many in one frame, with colliders too, and unloading a
// scene. Each must cost the same per object at every size; the "per object" counters show
// whether it does, and for colliders "to plain", their teardown's time over that of the
// same objects without colliders, measured in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

#include "bench/timing.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/loop/engine.h"
#include "platform/physics/collider.h"
#include "platform/scenes/scene_manager.h"

namespace {

struct Ticker : arl::Behaviour {
    static constexpr std::string_view kTypeName = "Ticker";
    void Update() override { benchmark::ClobberMemory(); }
};

// `count` objects with a behaviour each: at the scene's root, or in groups of 100 under
// root objects, as the scenes of the content are laid out.
void fill(arl::Scene& scene, int count, bool grouped) {
    arl::SceneObject* group = nullptr;
    for (int i = 0; i < count; ++i) {
        if (grouped && i % 100 == 0) group = &scene.createObject("Group");
        scene.createObject("Item", grouped ? group : nullptr).addComponent<Ticker>();
    }
}

void perObject(benchmark::State& state) {
    state.counters["per object"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every object destroyed in one frame, one call each, as a behaviour would do it.
void DestroyInOneFrame(benchmark::State& state) {
    const bool grouped = state.range(1) != 0;
    std::unique_ptr<arl::Engine> engine;
    for (auto _ : state) {
        state.PauseTiming();
        engine = std::make_unique<arl::Engine>();  // the last one goes after the timing
        auto& scene = engine->scenes().createScene("Bench");
        fill(scene, static_cast<int>(state.range(0)), grouped);
        engine->step(1.0f / 60);
        std::vector<arl::SceneObject*> items;
        for (const auto& o : scene.objects())
            if (o->name() == "Item") items.push_back(o.get());
        state.ResumeTiming();
        for (auto* item : items) engine->destroy(*item);
        engine->step(1.0f / 60);
    }
    perObject(state);
}
BENCHMARK(DestroyInOneFrame)
    ->ArgsProduct({{10'000, 30'000, 100'000}, {0, 1}})
    ->ArgNames({"objects", "grouped"})
    ->Unit(benchmark::kMillisecond);

// The frame in which a loaded scene of `count` grouped objects is unloaded.
void UnloadScene(benchmark::State& state) {
    std::unique_ptr<arl::Engine> engine;
    for (auto _ : state) {
        state.PauseTiming();
        engine = std::make_unique<arl::Engine>();
        engine->scenes().createScene("Stays");
        auto& scene = engine->scenes().createScene("Goes");
        fill(scene, static_cast<int>(state.range(0)), true);
        engine->step(1.0f / 60);
        engine->scenes().unloadSceneAsync(scene);
        state.ResumeTiming();
        engine->step(1.0f / 60);
    }
    perObject(state);
}
BENCHMARK(UnloadScene)
    ->Arg(10'000)
    ->Arg(30'000)
    ->Arg(100'000)
    ->ArgName("objects")
    ->Unit(benchmark::kMillisecond);

// How colliders leave: every object destroyed in one frame, their scene unloaded while
// another stays, or the whole engine shut down.
enum class Leaving { Destroyed, SceneUnloaded, EngineShutDown };

// `count` objects with a trigger collider each in the scene "Goes"; `withColliders` false
// gives the same objects without them, the baseline. The triggers stand in rows of 100,
// each overlapping its eight neighbours, so the world holds about four pairs for each as
// they go. The scene "Stays" keeps triggers of its own, a tenth as many, which stay
// through an unload.
std::unique_ptr<arl::Engine> colliderField(int count, bool withColliders) {
    auto engine = std::make_unique<arl::Engine>();
    auto place = [&](arl::Scene& scene, int items, float height) {
        for (int i = 0; i < items; ++i) {
            auto& item = scene.createObject("Item");
            item.transform().setPosition(
                {static_cast<float>(i % 100) * 0.6f, height, static_cast<float>(i / 100) * 0.6f});
            if (withColliders) item.addComponent<arl::Collider>().setTrigger(true);
        }
    };
    place(engine->scenes().createScene("Stays"), count / 10, 10.0f);
    place(engine->scenes().createScene("Goes"), count, 0.0f);
    // Physics steps until the colliders have settled in the library's resting tree.
    for (int frame = 0; frame < 10; ++frame) engine->step(1.0f / 60);
    return engine;
}

// The seconds the colliders of "Goes" take to leave: the frame they go in, or the
// engine's destruction.
double leave(std::unique_ptr<arl::Engine> engine, Leaving how) {
    arl::Scene& goes = *engine->scenes().sceneByName("Goes");
    std::vector<arl::SceneObject*> items;
    for (const auto& o : goes.objects()) items.push_back(o.get());
    return bench::secondsOf([&] {
        switch (how) {
            case Leaving::Destroyed:
                for (auto* item : items) engine->destroy(*item);
                engine->step(1.0f / 60);
                break;
            case Leaving::SceneUnloaded:
                engine->scenes().unloadSceneAsync(goes);
                engine->step(1.0f / 60);
                break;
            case Leaving::EngineShutDown: engine.reset(); break;
        }
    });
}

// The colliders' teardown, timed against the same objects' without colliders in the same
// iteration: "to plain" stays flat as the count grows when each collider costs the same.
void CollidersLeave(benchmark::State& state) {
    const auto how = static_cast<Leaving>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    double timed = 0.0;
    double plain = 0.0;
    for (auto _ : state) {
        auto withColliders = colliderField(count, true);
        auto without = colliderField(count, false);
        const double seconds = leave(std::move(withColliders), how);
        state.SetIterationTime(seconds);
        timed += seconds;
        plain += leave(std::move(without), how);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["us per object"] = timed * 1e6 / iterations / count;
    state.counters["plain us per object"] = plain * 1e6 / iterations / count;
    state.counters["to plain"] = timed / plain;
}
BENCHMARK(CollidersLeave)
    ->ArgsProduct({{static_cast<int>(Leaving::Destroyed), static_cast<int>(Leaving::SceneUnloaded),
                    static_cast<int>(Leaving::EngineShutDown)},
                   {2'000, 20'000}})
    ->ArgNames({"how", "objects"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
