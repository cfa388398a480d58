// Tearing objects down: destroying many in one frame, with colliders too, and unloading a
// scene. Each must cost the same per object at every size; the "per object" counter shows
// whether it does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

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

// Objects with a collider each, every one destroyed in one frame. Half of them are probes
// resting in trigger zones, so the world holds a pair for each zone as they go.
void DestroyCollidersInOneFrame(benchmark::State& state) {
    std::unique_ptr<arl::Engine> engine;
    for (auto _ : state) {
        state.PauseTiming();
        engine = std::make_unique<arl::Engine>();
        auto& scene = engine->scenes().createScene("Bench");
        std::vector<arl::SceneObject*> items;
        for (int i = 0; i < state.range(0); ++i) {
            auto& item = scene.createObject("Item");
            item.transform().setPosition(
                {static_cast<float>(i / 2 % 100) * 3.0f, 0.0f, static_cast<float>(i / 200) * 3.0f});
            item.addComponent<arl::Collider>().setTrigger(i % 2 == 0);
            items.push_back(&item);
        }
        for (int frame = 0; frame < 3; ++frame) engine->step(1.0f / 60);  // a physics step or two
        state.ResumeTiming();
        for (auto* item : items) engine->destroy(*item);
        engine->step(1.0f / 60);
    }
    perObject(state);
}
BENCHMARK(DestroyCollidersInOneFrame)
    ->Arg(2'000)
    ->Arg(20'000)
    ->ArgName("objects")
    ->Unit(benchmark::kMillisecond);

}  // namespace
