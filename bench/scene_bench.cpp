// Loading a scene from its file against a plain parse of the same text, measured in the
// same run: half UI images under canvases of 100, half 3D objects with a mesh renderer
// under groups of 100, written as authors write scenes. Each size reports the parse's
// time, the load's ratio to it, the bytes live at most while loading and the bytes the
// loaded scene keeps, per object, and the time to unload the scene.
//
// The 100 000-object scene takes seconds per run; it is measured only when
// ARL_BENCH_LARGE is set, so the smoke run stays short.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "bench/allocation_count.h"
#include "bench/timing.h"
#include "platform/content/content_folder.h"
#include "platform/content/content_types.h"
#include "platform/loop/engine.h"
#include "platform/scenes/scene_manager.h"

namespace {

constexpr int kPerParent = 100;
constexpr std::string_view kSceneName = "Bench";

void appendImage(std::string& out, int i) {
    fmt::format_to(std::back_inserter(out),
                   "        {{\n"
                   "          \"name\": \"Image{}\",\n"
                   "          \"active\": {},\n"
                   "          \"rect\": {{\"sizeDelta\": [{}, 80], \"pivot\": [0.5, 0.5], "
                   "\"anchoredPosition\": [{}, {}]}},\n"
                   "          \"components\": [\n"
                   "            {{\"type\": \"Image\", \"fillAmount\": {}, \"color\": "
                   "\"#3080ffff\", \"raycastTarget\": false}}\n"
                   "          ]\n"
                   "        }}",
                   i, i % 7 != 0 ? "true" : "false", 100 + i % 50, i % 11 * 40 - 200,
                   -(i % 13) * 30.5, (i % 4) * 0.25);
}

void appendModel(std::string& out, int i) {
    fmt::format_to(std::back_inserter(out),
                   "        {{\n"
                   "          \"name\": \"Model{}\",\n"
                   "          \"active\": true,\n"
                   "          \"transform\": {{\n"
                   "            \"position\": [{}, 0, {}],\n"
                   "            \"rotation\": [0, {}, 0],\n"
                   "            \"scale\": [1.25, 1.25, 1.25]\n"
                   "          }},\n"
                   "          \"components\": [{{\"type\": \"MeshRenderer\", \"material\": "
                   "\"materials/bench\"}}]\n"
                   "        }}",
                   i, i % 10 * 1.5, -(i / 10 % 10) * 0.75, i % 36 * 10);
}

// `count` objects of one kind under parents of kPerParent, each parent with the members
// in `parentMembers`.
void appendParents(std::string& out, int count, std::string_view prefix,
                   std::string_view parentMembers, void (*appendChild)(std::string&, int)) {
    for (int first = 0; first < count; first += kPerParent) {
        if (out.back() == '}') out += ",\n";  // after the parents before
        fmt::format_to(std::back_inserter(out),
                       "    {{\n"
                       "      \"name\": \"{}{}\",\n"
                       "{}"
                       "      \"children\": [\n",
                       prefix, first / kPerParent, parentMembers);
        for (int i = first; i < std::min(count, first + kPerParent); ++i) {
            if (i > first) out += ",\n";
            appendChild(out, i);
        }
        out += "\n      ]\n    }";
    }
}

std::string benchScene(int objects) {
    std::string out = "{\n  \"objects\": [\n";
    appendParents(out, objects / 2, "Canvas", "      \"components\": [{\"type\": \"Canvas\"}],\n",
                  appendImage);
    appendParents(out, objects - objects / 2, "Group", "", appendModel);
    out += "\n  ]\n}\n";
    return out;
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "scene bench: %s\n", why.c_str());
    std::abort();
}

// An engine with the scene in its build, read from memory as from a content folder.
class BenchContent {
public:
    explicit BenchContent(std::string sceneText) {
        auto types = std::make_shared<arl::ContentTypes>();
        arl::registerPlatformTypes(*types);
        auto source = std::make_shared<arl::MemorySource>();
        source->put(
            "build.json",
            fmt::format(R"({{"scenes": [{{"name": "{}", "loadFrames": 0}}]}})", kSceneName));
        source->put(fmt::format("scenes/{}.json", kSceneName), std::move(sceneText));
        source->put("assets/materials/bench.json",
                    R"({"kind": "Material", "name": "Bench", "vectors": {"_Color": "#808080ff"}})");
        folder_ = std::make_shared<arl::ContentFolder>(engine_, types, source);
        // The app always has a scene loaded; the bench scene comes and goes beside it.
        engine_.scenes().createScene("Stage");
        arl::ContentErrors errors;
        if (!arl::addContentBuild(folder_, errors)) fail(errors.summary());
    }

    // Loads the scene beside whatever is loaded, as the app loads one: read when the
    // load begins, live after the next frame. The generated scene is never faulty; if it
    // were, no figure would mean anything.
    arl::Scene& load() {
        auto op = engine_.scenes().loadSceneAsync(kSceneName, arl::LoadSceneMode::Additive);
        while (op && !op->isDone()) engine_.step();
        arl::Scene* scene = engine_.scenes().sceneByName(kSceneName);
        if (!op || op->failed() || !scene) fail("the bench scene did not load");
        return *scene;
    }

    void unload(arl::Scene& scene) {
        auto op = engine_.scenes().unloadSceneAsync(scene);
        while (op && !op->isDone()) engine_.step();
    }

private:
    arl::Engine engine_;
    std::shared_ptr<arl::ContentFolder> folder_;
};

using bench::secondsOf;

void SceneLoad(benchmark::State& state) {
    const auto objects = static_cast<int>(state.range(0));
    const std::string text = benchScene(objects);
    double parse = 0, load = 0, unload = 0;
    std::size_t peak = 0, kept = 0;
    for (auto _ : state) {
        parse += secondsOf([&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); });
        // A fresh engine each time, as the app loads a scene once: a second load in the
        // same engine finds its lists grown already and unloads faster.
        BenchContent content(text);
        const std::size_t before = bench::liveBytes();
        bench::resetPeak();
        arl::Scene* scene = nullptr;
        const double loaded = secondsOf([&] { scene = &content.load(); });
        peak = std::max(peak, bench::peakBytes() - before);
        kept = bench::liveBytes() - before;
        unload += secondsOf([&] { content.unload(*scene); });
        load += loaded;
        state.SetIterationTime(loaded);
    }
    const auto runs = static_cast<double>(state.iterations());
    const auto perObject = [&](std::size_t bytes) {
        return static_cast<double>(bytes) / static_cast<double>(objects);
    };
    state.counters["parse_ms"] = parse / runs * 1e3;
    state.counters["load/parse"] = load / parse;
    state.counters["peak_B/obj"] = perObject(peak);
    state.counters["kept_B/obj"] = perObject(kept);
    state.counters["text_B/obj"] = perObject(text.size());
    state.counters["unload_ms"] = unload / runs * 1e3;
}

// Named "objects:N" so the frame benchmarks' ratio table leaves these runs out.
void registerSceneLoads() {
    auto* bench = benchmark::RegisterBenchmark("SceneLoad", SceneLoad);
    bench->ArgName("objects")->Arg(1'000)->Arg(10'000)->UseManualTime()->Unit(
        benchmark::kMillisecond);
    if (std::getenv("ARL_BENCH_LARGE")) bench->Arg(100'000);
}

[[maybe_unused]] const bool registered = (registerSceneLoads(), true);

}  // namespace
