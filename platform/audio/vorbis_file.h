#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/wav_file.h"

namespace arl {

// True when `bytes` begin as an Ogg file does.
bool looksLikeOgg(std::string_view bytes);
// The sound of an Ogg Vorbis file, decoded whole to 16-bit samples; nullopt, with `error`
// giving the decoder's reason, when it is damaged, not Vorbis or holds more than
// `maxSamples` samples (a few bytes of Vorbis can stand for thousands of samples).
std::optional<WavSound> readVorbis(std::string_view bytes, std::size_t maxSamples,
                                   std::string& error);

}  // namespace arl
