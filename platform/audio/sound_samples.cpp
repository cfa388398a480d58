/*
 * Picks a reader by the file's first bytes and lets through only sound that the mixer can play
 * without converting its rate or channels.
 */
#include "platform/audio/sound_samples.h"

#include <fmt/format.h>

#include "platform/audio/vorbis_file.h"
#include "platform/audio/wav_file.h"

namespace arl {

std::shared_ptr<const SoundSamples> decodeSound(std::string_view bytes, std::string& error) {
    std::optional<WavSound> sound;
    if (bytes.empty())
        error = "the sound file is empty";
    else if (looksLikeWav(bytes))
        sound = readWav(bytes, error);
    else if (looksLikeOgg(bytes))
        sound = readVorbis(bytes, kMaxSoundSamples, error);
    else
        error = "not a WAV or Ogg Vorbis sound file";
    // The reader, or the branch that found none, has already set `error`.
    if (!sound) return nullptr;
    if (sound->rate != kMixRate) {
        error = fmt::format("the sound is at {} Hz; the mixer plays {} Hz", sound->rate, kMixRate);
        return nullptr;
    }
    if (sound->channels != 1 && sound->channels != 2) {
        error = fmt::format("the sound has {} channels; the mixer takes 1 or 2", sound->channels);
        return nullptr;
    }
    // The mixer wraps a looping voice by the remainder of its frame count, which therefore must
    // not be 0.
    if (sound->data.empty()) {
        error = "the sound file holds no samples";
        return nullptr;
    }
    auto samples = std::make_shared<SoundSamples>();
    samples->channels = sound->channels;
    samples->data = std::move(sound->data);
    return samples;
}

}  // namespace arl
