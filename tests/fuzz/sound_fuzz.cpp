// A sound file's bytes, as an audio clip in the content brings them: the decoder either
// gives a sound the mixer plays (one or two channels, whole frames, some samples) or one
// line saying what is wrong.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/audio/sound_samples.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto sound = arl::decodeSound(bytes, error);
    if (!sound) {
        ARL_FUZZ_CHECK(arl::fuzz::isOneLine(error));
        return 0;
    }
    ARL_FUZZ_CHECK(sound->channels == 1 || sound->channels == 2);
    ARL_FUZZ_CHECK(!sound->data.empty());
    ARL_FUZZ_CHECK(sound->data.size() % static_cast<std::size_t>(sound->channels) == 0);
    ARL_FUZZ_CHECK(sound->data.size() <= arl::kMaxSoundSamples);
    return 0;
}
