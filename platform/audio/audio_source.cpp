/*
 * Runs a playback clock by the engine's frames and reports to the mixer what is to be heard.
 * play() and unPause() stamp the clock with the current frame, and Update() does nothing until a
 * later one. Playback ends through stop(), which also rewinds.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/audio/audio_mixer.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"

namespace arl {

void AudioSource::setClip(AudioClip* clip) {
    if (clip == this->clip()) return;
    stop();
    clip_ = clip;
}

void AudioSource::play() {
    AudioClip* c = clip();
    if (!c) {
        stop();
        return;
    }
    if (c->takeFaultToLog())
        engine().log().error(fmt::format("{}; the clip plays silence", c->soundFault()->text()));
    // A paused or moved position is kept; a source already playing, or standing at the clip's end,
    // begins again at 0.
    if (clock_.isPlaying() || clock_.time() >= c->length()) clock_.setTime(0.0);
    clock_.start(frameNow());
}

void AudioSource::pause() { clock_.pause(); }

void AudioSource::unPause() {
    if (clock_.isPaused()) clock_.start(frameNow());
}

void AudioSource::stop() { clock_.stop(); }

void AudioSource::setTime(double seconds) {
    const AudioClip* c = clip();
    // Without a clip the only position is 0.
    clock_.setTime(std::clamp(seconds, 0.0, c ? c->length() : 0.0));
}

std::uint64_t AudioSource::frameNow() const { return engine().time().frameCount; }

void AudioSource::OnEnable() {
    if (playOnAwake_) play();
}

void AudioSource::OnDisable() { stop(); }

void AudioSource::Update() {
    const Time& t = engine().time();
    // The frame of the start is neither heard nor counted, so the next one plays the clip from its
    // very beginning.
    if (!clock_.runsIn(t.frameCount)) return;
    const AudioClip* c = clip();
    if (!c) {
        stop();  // the clip has gone away under a playing source
        return;
    }
    // What is heard in this frame starts where the clock is before it moves.
    if (!mute_) engine().audio().heard(t.frameCount, c->samples(), clock_.time(), loop_);
    // A clip that is not looping rewinds at its end.
    if (clock_.advance(t.unscaledDeltaTime, c->length(), loop_) && !loop_) stop();
}

void AudioSource::describe(Reflector& r) {
    r("mute", mute_);
    r("loop", loop_);
    r("playOnAwake", playOnAwake_);
    r("clip", clip_);
    r.state("playing", [this] { return isPlaying(); });
}

}  // namespace arl
