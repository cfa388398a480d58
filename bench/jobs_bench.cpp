// JobRender's frame at 100 000 transforms: the jobs on 8 threads and on every core against
// the same jobs on one thread and against a plain loop over the same computation, measured in the
// same run. JobRenderSpeedUp reports the ratios, the nanoseconds per transform on one thread and
// the heap allocations of a steady frame; the machine's load shows in the ratio, so read it with
// the core count it prints.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "app/devscenes/JobRender.h"
#include "bench/allocation_count.h"
#include "bench/timing.h"
#include "platform/jobs/job_array.h"
#include "platform/jobs/job_system.h"
#include "platform/loop/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scenes/scene_manager.h"

namespace {

constexpr int kTransforms = 100'000;

// The heap allocations `work` makes; the benchmark library's own, between runs, stay out.
long allocationsOf(auto&& work) {
    const long before = bench::allocationCount();
    work();
    return bench::allocationCount() - before;
}

// An engine with one JobRender of the default size, its jobs on `threads` threads (0: all).
struct JobRenderScene {
    explicit JobRenderScene(int threads) {
        engine.jobs().setThreadCount(threads);
        auto& render = engine.scenes()
                           .createScene("Bench")
                           .createObject("Helix")
                           .addComponent<arl::app::JobRender>();
        render.mesh = cube.get();
        render.mat = &material;
        // Warm-up: the draw list's and the job system's storage reach their size.
        for (int i = 0; i < 3; ++i) frame();
    }
    void frame() { engine.step(1.0f / 60); }

    std::unique_ptr<arl::Mesh> cube = arl::Mesh::makePrimitive("Cube");
    arl::Material material{"Bench"};
    arl::Engine engine;
};

void JobRenderFrame(benchmark::State& state) {
    JobRenderScene scene(static_cast<int>(state.range(0)));
    long allocations = 0;
    for (auto _ : state) allocations += allocationsOf([&] { scene.frame(); });
    state.counters["threads"] = scene.engine.jobs().threadCount();
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kTransforms);
}
BENCHMARK(JobRenderFrame)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(8)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

// The job alone, without the frame around it: the copy of the whole output into the
// managed array that the frame makes after it (6.4 MB, on the main thread) is memory
// traffic the threads do not share.
void RenderJobOnly(benchmark::State& state) {
    arl::Engine engine;
    arl::JobSystem& jobs = engine.jobs();
    jobs.setThreadCount(static_cast<int>(state.range(0)));
    arl::JobArray<glm::mat4> output(jobs, kTransforms, arl::Allocator::LongTerm);
    arl::app::RenderJob job{0.0f, output, 3.0f};
    for (auto _ : state) {
        job.time += 1.0f / 60;
        jobs.scheduleParallel(job, kTransforms, 100).complete();
    }
    state.counters["threads"] = jobs.threadCount();
    state.SetItemsProcessed(state.iterations() * kTransforms);
    output.dispose();
}
BENCHMARK(RenderJobOnly)->ArgName("threads")->Arg(1)->Arg(8)->Arg(0)->Unit(benchmark::kMicrosecond);

// The same computation as the job's, in a plain loop on this thread.
void SerialTransforms(benchmark::State& state) {
    arl::Engine engine;
    arl::JobArray<glm::mat4> output(engine.jobs(), kTransforms, arl::Allocator::LongTerm);
    arl::app::RenderJob job{0.0f, output, 3.0f};
    for (auto _ : state) {
        job.time += 1.0f / 60;
        for (int i = 0; i < kTransforms; ++i) job.execute(i);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTransforms);
    output.dispose();
}
BENCHMARK(SerialTransforms)->Unit(benchmark::kMicrosecond);

// A native array's element access against the same reads and writes through a plain
// pointer, in turn in the same run: every a[i] checks its index and that the array is still
// there. The array (400 kB) stays in the caches, so the figure is the checks' own cost.
void JobArrayElementAccess(benchmark::State& state) {
    constexpr int kElements = 100'000;
    arl::Engine engine;
    arl::JobArray<float> array(engine.jobs(), kElements, arl::Allocator::LongTerm);
    float* plain = array.elements().data();
    double checkedSeconds = 0.0, plainSeconds = 0.0;
    for (auto _ : state) {
        checkedSeconds += bench::secondsOf([&] {
            for (int i = 0; i < kElements; ++i) array[i] = array[i] * 0.5f + 1.0f;
            benchmark::ClobberMemory();
        });
        plainSeconds += bench::secondsOf([&] {
            for (int i = 0; i < kElements; ++i) plain[i] = plain[i] * 0.5f + 1.0f;
            benchmark::ClobberMemory();
        });
    }
    const double elements = static_cast<double>(state.iterations()) * kElements;
    state.counters["ns/element(a[i])"] = checkedSeconds * 1e9 / elements;
    state.counters["ns/element(pointer)"] = plainSeconds * 1e9 / elements;
    state.counters["a[i]/pointer"] = checkedSeconds / plainSeconds;
    array.dispose();
}
BENCHMARK(JobArrayElementAccess)->Unit(benchmark::kMicrosecond);

// Runs of frames of both engines in turn, so the machine's load falls on both alike; a
// run of several frames keeps one engine's arrays in the caches while it is measured.
void JobRenderSpeedUp(benchmark::State& state) {
    constexpr int kRun = 8;
    JobRenderScene parallel(static_cast<int>(state.range(0)));
    JobRenderScene one(1);
    double parallelSeconds = 0.0, oneSeconds = 0.0;
    long allocations = 0;
    for (auto _ : state) {
        allocations += allocationsOf([&] {
            parallelSeconds += bench::secondsOf([&] {
                for (int i = 0; i < kRun; ++i) parallel.frame();
            });
            oneSeconds += bench::secondsOf([&] {
                for (int i = 0; i < kRun; ++i) one.frame();
            });
        });
    }
    const double frames = static_cast<double>(state.iterations()) * kRun;
    const int cores = parallel.engine.jobs().threadCount();
    state.counters["cores"] = cores;
    state.counters["speedup"] = oneSeconds / parallelSeconds;
    state.counters["speedup/cores"] = oneSeconds / parallelSeconds / std::min(cores, 8);
    state.counters["ns/transform(1 thread)"] = oneSeconds * 1e9 / (frames * kTransforms);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / (2.0 * frames);
}
BENCHMARK(JobRenderSpeedUp)->ArgName("threads")->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
