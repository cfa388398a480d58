/*
 * Stores a clip's name and its length, raising a negative length to 0.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>

namespace arl {

AudioClip::AudioClip(std::string name, double lengthSeconds)
    : name_(std::move(name)), length_(std::max(lengthSeconds, 0.0)) {}

}  // namespace arl
