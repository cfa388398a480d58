#include "platform/audio/audio_source.h"

namespace arl {

void AudioSource::describe(Reflector& r) {
    r("mute", mute_);
    r("loop", loop_);
    r("playOnAwake", playOnAwake_);
    r("clip", clip_);
}

}  // namespace arl
