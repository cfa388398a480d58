// The frame loop's cost against plain baselines, measured in the same run: plain virtual
// calls for the callbacks, and for animators and routines the plain loop of their own
// work (sampling the clip, resuming the coroutines), and for trigger stays the collision
// library's own pass over the same colliders. After the benchmarks, each frame's
// time is printed as a ratio to its baseline, with the heap allocations a steady-state
// frame makes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "bench/allocation_count.h"
#include "bench/baseline.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/loop/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/scenes/scene_manager.h"
#include "platform/tween/tweens.h"

namespace {

// 10 000 of each, and 1 000, whose data sits closer in the caches: the two sizes show
// how much of a frame's cost is reaching memory.
constexpr int kSmall = 1'000;
constexpr int kBehaviours = 10'000;

struct EmptyUpdate : arl::Behaviour {
    static constexpr std::string_view kTypeName = "EmptyUpdate";
    void Update() override { benchmark::ClobberMemory(); }
};

// Shorter than a frame: a routine waiting for it is resumed every frame.
constexpr double kBriefWait = 1.0 / 120;

struct Waiter : arl::Behaviour {
    static constexpr std::string_view kTypeName = "Waiter";
    arl::Routine waitForever() {
        for (;;) co_await arl::nextFrame();
    }
    arl::Routine waitBriefly() {
        for (;;) co_await arl::waitSeconds(kBriefWait);
    }
};

void PlainVirtualLoop(benchmark::State& state) {
    auto items = bench::makeCallables(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (auto& item : items) item->call();
}
BENCHMARK(PlainVirtualLoop)->Arg(kSmall)->Arg(kBehaviours);

// Runs warm-up frames, then counts the allocations of the measured frames.
void measureFrames(benchmark::State& state, arl::Engine& engine, int warmUpFrames = 3,
                   float frameSeconds = 1.0f / 60) {
    for (int i = 0; i < warmUpFrames; ++i) engine.step(frameSeconds);
    const long before = bench::allocationCount();
    for (auto _ : state) engine.step(frameSeconds);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::allocationCount() - before) /
                           static_cast<double>(state.iterations()));
}

void FrameOfEmptyUpdates(benchmark::State& state) {
    arl::Engine engine;
    auto& scene = engine.scenes().createScene("Bench");
    for (int i = 0; i < state.range(0); ++i) scene.createObject("B").addComponent<EmptyUpdate>();
    measureFrames(state, engine);
}
BENCHMARK(FrameOfEmptyUpdates)->Arg(kSmall)->Arg(kBehaviours);

void FrameOfWaitingRoutines(benchmark::State& state) {
    arl::Engine engine;
    auto& scene = engine.scenes().createScene("Bench");
    for (int i = 0; i < state.range(0); ++i) {
        auto& w = scene.createObject("W").addComponent<Waiter>();
        w.startRoutine(w.waitForever());
    }
    measureFrames(state, engine);
}
BENCHMARK(FrameOfWaitingRoutines)->Arg(kSmall)->Arg(kBehaviours);

void FrameOfSecondsWaits(benchmark::State& state) {
    arl::Engine engine;
    auto& scene = engine.scenes().createScene("Bench");
    for (int i = 0; i < state.range(0); ++i) {
        auto& w = scene.createObject("W").addComponent<Waiter>();
        w.startRoutine(w.waitBriefly());
    }
    measureFrames(state, engine);
}
BENCHMARK(FrameOfSecondsWaits)->Arg(kSmall)->Arg(kBehaviours);

// The baseline of FrameOfSecondsWaits: the same coroutines, resumed in a plain loop.
void PlainRoutineResumes(benchmark::State& state) {
    arl::Engine engine;
    auto& scene = engine.scenes().createScene("Bench");
    std::vector<arl::Routine::Handle> routines;
    for (int i = 0; i < state.range(0); ++i)
        routines.push_back(scene.createObject("W").addComponent<Waiter>().waitBriefly().release());
    for (auto _ : state)
        for (arl::Routine::Handle h : routines) h.resume();
    for (arl::Routine::Handle h : routines) h.destroy();
}
BENCHMARK(PlainRoutineResumes)->Arg(kSmall)->Arg(kBehaviours);

// Ping-pong tweens on scale, as the menus' pulsing hints use them, each on its own object.
void FrameOfPingPongTweens(benchmark::State& state) {
    arl::Engine engine;
    auto& scene = engine.scenes().createScene("Bench");
    for (int i = 0; i < state.range(0); ++i)
        engine.tweens().scale(scene.createObject("T"), glm::vec3(1.5f), 0.5f).setLoopPingPong();
    measureFrames(state, engine);
}
BENCHMARK(FrameOfPingPongTweens)->Arg(kSmall)->Arg(kBehaviours);

// A looping clip that moves its object up and back, as the lessons' switches and the
// moon's orbit do.
arl::AnimationClip bobbing() {
    arl::AnimationClip bob;
    bob.length = 2.0f;
    bob.loop = true;
    bob.curves.push_back({"",
                          arl::CurveProperty::LocalPosition,
                          "",
                          {{0.0f, glm::vec4(0.0f)}, {2.0f, glm::vec4(0.0f, 1.0f, 0.0f, 0.0f)}}});
    return bob;
}

// Animators each playing the looping clip on their object.
void FrameOfAnimators(benchmark::State& state) {
    arl::Engine engine;
    arl::AnimatorController controller;
    controller.clips.push_back(bobbing());
    controller.states.push_back({"Bob", 0, 1.0f, {}});
    auto& scene = engine.scenes().createScene("Bench");
    for (int i = 0; i < state.range(0); ++i)
        scene.createObject("A").addComponent<arl::Animator>().setController(&controller);
    measureFrames(state, engine);
}
BENCHMARK(FrameOfAnimators)->Arg(kSmall)->Arg(kBehaviours);

// The baseline of FrameOfAnimators: a plain loop over the objects, each playing the same
// clip from its own time: the time advanced and wrapped into the clip, the curve sampled
// there and its value set as the object's local position.
void PlainKeyframeLoop(benchmark::State& state) {
    arl::Engine engine;
    const arl::AnimationClip bob = bobbing();
    const auto length = static_cast<double>(bob.length);
    auto& scene = engine.scenes().createScene("Bench");
    struct Played {
        arl::Transform* transform;
        double time;
    };
    std::vector<Played> objects;
    for (int i = 0; i < state.range(0); ++i)
        objects.push_back({&scene.createObject("A").transform(), 0.0});
    for (auto _ : state) {
        for (Played& o : objects) {
            o.time += 1.0 / 60;
            const auto at = static_cast<float>(std::fmod(o.time, length));
            o.transform->setLocalPosition(glm::vec3(bob.curves.front().sample(at)));
        }
    }
}
BENCHMARK(PlainKeyframeLoop)->Arg(kSmall)->Arg(kBehaviours);

void FrameOfParticleSystems(benchmark::State& state) {
    arl::Engine engine;
    auto& scene = engine.scenes().createScene("Bench");
    for (int i = 0; i < state.range(0); ++i)
        scene.createObject("P").addComponent<arl::ParticleSystem>().setEmissionRate(30.0f);
    // Two lifetimes (5 s each) in, births and deaths balance and the lists have grown.
    measureFrames(state, engine, 12 * 60);
}
BENCHMARK(FrameOfParticleSystems)->Arg(kSmall)->Arg(kBehaviours);

// Where the probe and its trigger zone of pair `i` stand: apart from every other pair.
glm::vec3 triggerPairPlace(int i) {
    return {static_cast<float>(i % 100) * 3.0f, 0.0f, static_cast<float>(i / 100) * 3.0f};
}

// Probes each resting in its own trigger zone, a thermometer in its zone many times over:
// every frame is one fixed step, which reports a stay for each pair.
void FrameOfTriggerStays(benchmark::State& state) {
    arl::Engine engine;
    auto& scene = engine.scenes().createScene("Bench");
    for (int i = 0; i < state.range(0); ++i) {
        auto& zone = scene.createObject("Zone");
        zone.transform().setPosition(triggerPairPlace(i));
        zone.addComponent<arl::Collider>().setTrigger(true);
        auto& probe = scene.createObject("Probe");
        probe.transform().setPosition(triggerPairPlace(i));
        probe.addComponent<arl::Collider>();
    }
    measureFrames(state, engine, 3, engine.time().fixedDeltaTime);
}
BENCHMARK(FrameOfTriggerStays)->Arg(kSmall)->Arg(kBehaviours);

// The baseline of FrameOfTriggerStays: the same boxes, zones and probes, at rest in the
// collision library's own world, set up as the engine sets it up; each step the library
// finds the pairs (testing none, as nothing moved) and its contact manifolds are walked
// for the overlapping pairs.
void PlainTriggerPairs(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    world.setForceUpdateAllAabbs(false);
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    const int count = static_cast<int>(state.range(0));
    std::vector<btCollisionObject> objects(2 * static_cast<std::size_t>(count));
    for (int i = 0; i < 2 * count; ++i) {
        const glm::vec3 at = triggerPairPlace(i / 2);
        btCollisionObject& o = objects[static_cast<std::size_t>(i)];
        o.setCollisionShape(&box);
        o.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        const bool zone = i % 2 == 0;
        world.addCollisionObject(&o, zone ? 2 : 1, zone ? 3 : 2);
    }
    world.performDiscreteCollisionDetection();
    for (btCollisionObject& o : objects) o.forceActivationState(ISLAND_SLEEPING);
    for (auto _ : state) {
        world.performDiscreteCollisionDetection();
        int overlapping = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
            for (int p = 0; p < m.getNumContacts(); ++p)
                if (m.getContactPoint(p).getDistance() <= 0.0f) {
                    ++overlapping;
                    break;
                }
        }
        benchmark::DoNotOptimize(overlapping);
    }
    for (btCollisionObject& o : objects) world.removeCollisionObject(&o);
}
BENCHMARK(PlainTriggerPairs)->Arg(kSmall)->Arg(kBehaviours);

// Each frame's baseline; the others' is PlainVirtualLoop.
const std::map<std::string, std::string, std::less<>> kBaselines = {
    {"FrameOfAnimators", "PlainKeyframeLoop"},
    {"FrameOfSecondsWaits", "PlainRoutineResumes"},
    {"FrameOfTriggerStays", "PlainTriggerPairs"},
};
bool isBaseline(std::string_view name) {
    return name == "PlainVirtualLoop" ||
           std::ranges::any_of(kBaselines, [name](const auto& b) { return b.second == name; });
}

// Prints the usual table, then the ratios of each frame to its baseline.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (!run.error_occurred && run.iterations > 0 && isTime(run))
                perIteration_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nratio to its baseline of the same size:\n");
        for (const auto& [name, time] : perIteration_) {
            const auto slash = name.find('/');
            if (slash == std::string::npos) continue;
            const std::string frame = name.substr(0, slash);
            if (isBaseline(frame)) continue;
            const auto named = kBaselines.find(frame);
            const std::string baseline =
                named == kBaselines.end() ? "PlainVirtualLoop" : named->second;
            const auto base = perIteration_.find(baseline + name.substr(slash));
            if (base == perIteration_.end() || base->second <= 0) continue;
            std::printf("  %-30s %.2f  (%s)\n", name.c_str(), time / base->second,
                        baseline.c_str());
        }
    }

private:
    // A run's own time or the mean or median of repetitions; not their spread.
    static bool isTime(const Run& run) {
        return run.run_type != Run::RT_Aggregate || run.aggregate_name == "mean" ||
               run.aggregate_name == "median";
    }

    std::map<std::string, double> perIteration_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
