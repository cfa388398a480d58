/*
 * Gathers the voices that sources report during a frame and turns them into that frame's stretch
 * of the stream. heard() fills the list and mix() empties it, so mix() has to follow the frame's
 * last heard(). Both count in whole samples through sampleAt().
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/time.h"

namespace arl {

void AudioMixer::heard(std::uint64_t frame, std::shared_ptr<const SoundSamples> samples,
                       double fromSeconds, bool loop) {
    if (frame != frame_) {
        voices_.clear();
        frame_ = frame;
    }
    if (samples) voices_.push_back({std::move(samples), sampleAt(fromSeconds), loop});
}

std::int64_t AudioMixer::sampleAt(double seconds) { return std::llround(seconds * kMixRate); }

void AudioMixer::mix(const Time& time, std::vector<std::int16_t>& out) {
    // Rounding the running time itself keeps errors from adding up over frames: from 0.10 s to
    // 0.12 s the frame covers samples 4800 up to 5760.
    const std::int64_t end = sampleAt(time.unscaledTime);
    const auto count = static_cast<std::size_t>(std::max<std::int64_t>(end - mixed_, 0));
    mixed_ = std::max(end, mixed_);
    sums_.assign(count * 2, 0);
    if (frame_ == time.frameCount) {
        for (const Voice& v : voices_) {
            const auto frames = static_cast<std::int64_t>(v.samples->frames());
            for (std::size_t i = 0; i < count; ++i) {
                // In a looping sound of 100 frames heard from 90, i = 10 wraps to 0.
                std::int64_t at = v.from + static_cast<std::int64_t>(i);
                if (v.loop)
                    at %= frames;
                else if (at >= frames)
                    break;
                const auto frame = static_cast<std::size_t>(at);
                sums_[2 * i] += v.samples->at(frame, 0);
                sums_[2 * i + 1] += v.samples->at(frame, 1);
            }
        }
    }
    voices_.clear();
    constexpr std::int32_t lo = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int16_t>::max();
    // Clipping waits until all voices are added: 30000 + 10000 - 20000 stays 20000.
    for (const std::int32_t s : sums_)
        out.push_back(static_cast<std::int16_t>(std::clamp(s, lo, hi)));
}

}  // namespace arl
