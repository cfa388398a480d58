#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/sound_samples.h"

namespace arl {

struct Time;

// Mixes what the playing sources are heard playing into one stereo stream at kMixRate.
// Each frame covers the stream from the sample of the last frame's running time (without
// the time scale) to the sample of its own: frame k plays samples round(T(k-1) * rate) up
// to round(T(k) * rate). A source tells the mixer, in its Update, where in its clip the
// frame begins; the mix of that frame then plays the clip from there, so what is heard
// follows the source's clock exactly: a source that plays in one frame is heard from
// the sample of that frame's running time, a paused one and a muted one are silent.
class AudioMixer {
public:
    // In frame `frame`, a source moves through `samples` from `fromSeconds`, wrapping
    // round at the end when it loops.
    void heard(std::uint64_t frame, std::shared_ptr<const SoundSamples> samples, double fromSeconds,
               bool loop);

    // Appends to `out` the stereo samples, interleaved left and right, of the frame that
    // `time` has just ended: every source heard in it, summed and clipped to 16 bits.
    void mix(const Time& time, std::vector<std::int16_t>& out);

    // The stream's sample at `seconds` of running time.
    static std::int64_t sampleAt(double seconds);

private:
    struct Voice {
        std::shared_ptr<const SoundSamples> samples;
        std::int64_t from = 0;  // the clip's sample where the frame begins
        bool loop = false;
    };

    std::uint64_t frame_ = 0;  // the frame the voices were heard in
    std::vector<Voice> voices_;
    std::int64_t mixed_ = 0;  // samples of the stream mixed so far
    std::vector<std::int32_t> sums_;
};

}  // namespace arl
