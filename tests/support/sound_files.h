#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/wav_file.h"

namespace arl::testing {

// The bytes of a 16-bit WAV file holding `samples`, interleaved with `channels`.
inline std::string wavBytes(int rate, int channels, const std::vector<std::int16_t>& samples) {
    const auto size = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes = wavHeader(rate, channels, size);
    const std::size_t at = bytes.size();
    bytes.resize(at + size);
    if (size > 0) std::memcpy(bytes.data() + at, samples.data(), size);
    return bytes;
}

}  // namespace arl::testing
