#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arl {

// What a WAV file holds: 16-bit PCM samples, interleaved, at `rate` with `channels`.
struct WavSound {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> data;
};

// True when `bytes` begin as a WAV file does.
bool looksLikeWav(std::string_view bytes);
// The sound of a 16-bit PCM WAV file; nullopt, with `error`, when it is another format or
// damaged (a chunk that runs past the end of the file).
std::optional<WavSound> readWav(std::string_view bytes, std::string& error);
// A 16-bit PCM WAV file's bytes for `data`, interleaved with `channels`, at `rate`.
std::string wavHeader(int rate, int channels, std::uint32_t dataBytes);

}  // namespace arl
