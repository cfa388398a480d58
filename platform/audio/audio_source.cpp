#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/engine.h"

namespace arl {

void AudioSource::setClip(AudioClip* clip) {
    if (clip == this->clip()) return;
    stop();
    clip_ = clip;
}

void AudioSource::play() {
    const AudioClip* c = clip();
    if (!c) {
        stop();
        return;
    }
    if (state_ == State::Playing) time_ = 0.0;
    if (time_ >= c->length()) time_ = 0.0;
    state_ = State::Playing;
    startClockNow();
}

void AudioSource::pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::unPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    startClockNow();
}

void AudioSource::stop() {
    state_ = State::Stopped;
    time_ = 0.0;
}

void AudioSource::setTime(double seconds) {
    const AudioClip* c = clip();
    time_ = std::clamp(seconds, 0.0, c ? c->length() : 0.0);
}

void AudioSource::startClockNow() { clockFrame_ = engine().time().frameCount; }

void AudioSource::OnEnable() {
    if (playOnAwake_) play();
}

void AudioSource::OnDisable() { stop(); }

void AudioSource::Update() {
    if (state_ != State::Playing) return;
    const Time& t = engine().time();
    if (t.frameCount == clockFrame_) return;
    const AudioClip* c = clip();
    if (!c) {
        stop();  // the clip has gone away under a playing source
        return;
    }
    time_ += t.unscaledDeltaTime;
    const double length = c->length();
    if (time_ < length) return;
    if (!loop_) {
        stop();
    } else {
        time_ = length > 0.0 ? std::fmod(time_, length) : 0.0;
    }
}

void AudioSource::describe(Reflector& r) {
    r("mute", mute_);
    r("loop", loop_);
    r("playOnAwake", playOnAwake_);
    r("clip", clip_);
}

}  // namespace arl
