// Reading a build.json of many scenes against a plain parse of the same text, measured
// in the same run, and `arlessons check` over such a build (each scene one small file).
// Each size reports the parse's time and the read's ratio to it; the ratio staying flat
// as the build grows shows the read is linear in the number of scenes.
//
// The 100 000-scene build is measured only when ARL_BENCH_LARGE is set, so the smoke run
// stays short.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "bench/timing.h"
#include "platform/content/content_check.h"
#include "platform/content/content_folder.h"
#include "platform/content/content_types.h"

namespace {

std::string benchBuild(int scenes) {
    std::string out = "{\n  \"scenes\": [\n";
    for (int i = 0; i < scenes; ++i)
        fmt::format_to(std::back_inserter(out),
                       "    {{\"name\": \"Lesson{}\", \"loadFrames\": {}}}{}\n", i, i % 30,
                       i + 1 < scenes ? "," : "");
    out += "  ]\n}\n";
    return out;
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "build bench: %s\n", why.c_str());
    std::abort();
}

using bench::secondsOf;

void BM_ReadBuild(benchmark::State& state) {
    const int scenes = static_cast<int>(state.range(0));
    const std::string text = benchBuild(scenes);
    double parse = 0.0;
    double read = 0.0;
    for (auto _ : state) {
        parse += secondsOf([&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); });
        read += secondsOf([&] {
            arl::ContentErrors errors;
            const auto build = arl::ContentFolder::readBuild(text, errors);
            if (!build || build->size() != static_cast<std::size_t>(scenes)) fail(errors.summary());
        });
    }
    state.counters["parse_ms"] = parse * 1e3 / static_cast<double>(state.iterations());
    state.counters["read_to_parse"] = read / parse;
}

// Every scene of the build is one object with an image; check reads each of them.
void BM_CheckBuild(benchmark::State& state) {
    const int scenes = static_cast<int>(state.range(0));
    auto source = std::make_shared<arl::MemorySource>();
    source->put("build.json", benchBuild(scenes));
    for (int i = 0; i < scenes; ++i)
        source->put(fmt::format("scenes/Lesson{}.json", i),
                    R"({"objects": [{"name": "Title", "components": [{"type": "Image"}]}]})");
    auto types = std::make_shared<arl::ContentTypes>();
    arl::registerPlatformTypes(*types);
    double seconds = 0.0;
    for (auto _ : state) {
        seconds += secondsOf([&] {
            const arl::CheckReport report = arl::checkContent(types, source);
            if (!report.errors.empty()) fail(report.errors.summary());
        });
    }
    state.counters["us_per_scene"] =
        seconds * 1e6 / static_cast<double>(state.iterations()) / scenes;
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1'000)->Arg(10'000);
    if (std::getenv("ARL_BENCH_LARGE")) b->Arg(100'000);
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_ReadBuild)->Apply(sizes);
BENCHMARK(BM_CheckBuild)->Apply(sizes);
