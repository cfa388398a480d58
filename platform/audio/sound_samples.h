#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace arl {

// The one rate the mixer plays at, and so the rate every sound file is made at.
inline constexpr int kMixRate = 48000;

// The longest sound a clip holds, in samples of all its channels: ten minutes of stereo,
// 115 MB decoded.
inline constexpr std::size_t kMaxSoundSamples = std::size_t{600} * kMixRate * 2;

// A decoded sound: 16-bit samples, interleaved when there are two channels.
struct SoundSamples {
    int channels = 1;
    std::vector<std::int16_t> data;

    std::size_t frames() const { return data.size() / static_cast<std::size_t>(channels); }
    double seconds() const { return static_cast<double>(frames()) / kMixRate; }
    // The sample of `channel` (0 left, 1 right) in `frame`; a mono sound gives both its one.
    std::int16_t at(std::size_t frame, int channel) const {
        return data[frame * static_cast<std::size_t>(channels) +
                    static_cast<std::size_t>(channels == 1 ? 0 : channel)];
    }
};

// The sound in a file's `bytes`, a WAV or an Ogg Vorbis file told by its first bytes, at
// kMixRate with one or two channels; null, with `error` saying what is wrong, for anything
// else, a damaged file or one that holds no sound.
std::shared_ptr<const SoundSamples> decodeSound(std::string_view bytes, std::string& error);

}  // namespace arl
