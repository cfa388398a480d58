#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/wav_file.h"

namespace arl {

// True when `bytes` begin as an Ogg file does.
bool looksLikeOgg(std::string_view bytes);
// The sound of an Ogg Vorbis file, decoded whole to 16-bit samples; nullopt, with `error`
// giving the decoder's reason, when it is damaged or not Vorbis.
std::optional<WavSound> readVorbis(std::string_view bytes, std::string& error);

}  // namespace arl
