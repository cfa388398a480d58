#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/assets/media_clip.h"
#include "platform/audio/sound_samples.h"
#include "platform/content/content_errors.h"

namespace arl {

// A sound: its length and, when it was read from a sound file, the file's samples, which
// every source playing the clip shares. A clip whose file could not be used keeps the
// fault: `arlessons check` reports it, and a run logs it when a source first plays the
// clip, which then plays silence for its length.
class AudioClip : public MediaClip {
public:
    static constexpr std::string_view kTypeName = "AudioClip";

    AudioClip(std::string name, double lengthSeconds,
              std::shared_ptr<const SoundSamples> samples = nullptr,
              std::optional<ContentError> soundFault = std::nullopt)
        : MediaClip(std::move(name), lengthSeconds),
          samples_(std::move(samples)),
          soundFault_(std::move(soundFault)) {}

    // The sound, or null for a clip without a file (or whose file could not be used).
    const std::shared_ptr<const SoundSamples>& samples() const { return samples_; }
    const std::optional<ContentError>& soundFault() const { return soundFault_; }
    // True the first time only: the fault is logged once.
    bool takeFaultToLog() { return soundFault_ && !std::exchange(faultLogged_, true); }

private:
    std::shared_ptr<const SoundSamples> samples_;
    std::optional<ContentError> soundFault_;
    bool faultLogged_ = false;
};

}  // namespace arl
