// The mixer's cost: one 60 Hz frame (800 stereo samples) of 1, 8 and 64 playing sources,
// through the engine (each source's Update tells the mixer where it is, then the frame is
// mixed), and the plain loop of the same sums as the baseline. "per_source" is the time
// a playing source adds to a frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/scenes/scene_manager.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr std::size_t kFrameSamples = 800;

std::shared_ptr<const arl::SoundSamples> tenSeconds() {
    auto s = std::make_shared<arl::SoundSamples>();
    s->data.resize(std::size_t{10} * arl::kMixRate);
    for (std::size_t i = 0; i < s->data.size(); ++i)
        s->data[i] = static_cast<std::int16_t>((i * 37) % 2000 - 1000);
    return s;
}

void perSource(benchmark::State& state) {
    state.counters["per_source"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void MixerFrame(benchmark::State& state) {
    arl::Engine engine;
    arl::Scene& scene = engine.scenes().createScene("Sound");
    arl::AudioClip clip("music", 10.0, tenSeconds());
    for (int i = 0; i < state.range(0); ++i) {
        auto& source = scene.createObject("Source").addComponent<arl::AudioSource>();
        source.setClip(&clip);
        source.setLoop(true);
        source.play();
    }
    std::vector<std::int16_t> out;
    for (auto _ : state) {
        engine.step(kFrame);
        out.clear();
        engine.audio().mix(engine.time(), out);
        benchmark::DoNotOptimize(out.data());
    }
    perSource(state);
}
BENCHMARK(MixerFrame)->Arg(1)->Arg(8)->Arg(64);

// The same sources' sums with no engine and no mixer: the least a frame of them costs.
void PlainMixLoop(benchmark::State& state) {
    const auto samples = tenSeconds();
    std::vector<std::int32_t> sums(2 * kFrameSamples);
    std::size_t at = 0;
    for (auto _ : state) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int s = 0; s < state.range(0); ++s)
            for (std::size_t i = 0; i < kFrameSamples; ++i) {
                const std::int16_t v = samples->data[(at + i) % samples->data.size()];
                sums[2 * i] += v;
                sums[2 * i + 1] += v;
            }
        at += kFrameSamples;
        benchmark::DoNotOptimize(sums.data());
    }
    perSource(state);
}
BENCHMARK(PlainMixLoop)->Arg(1)->Arg(8)->Arg(64);

}  // namespace
