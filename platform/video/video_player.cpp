#include "platform/video/video_player.h"

#include <cmath>

#include "platform/loop/engine.h"

namespace arl {

std::uint64_t VideoPlayer::frameNow() const { return engine().time().frameCount; }

void VideoPlayer::setClip(VideoClip* clip) {
    if (clip == this->clip()) return;
    stop();
    clip_ = clip;
}

void VideoPlayer::prepare() {
    if (!clip() || preparing_) return;
    preparing_ = true;
    preparedFrame_ = frameNow() + kPrepareFrames;
}

void VideoPlayer::play() {
    const VideoClip* c = clip();
    if (!c || state_ == State::Playing) return;
    if (state_ == State::Stopped && time_ >= c->length()) time_ = 0.0;
    state_ = State::Playing;
    clockFrame_ = frameNow();
    if (!prepared_) prepare();
}

void VideoPlayer::pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void VideoPlayer::stop() {
    state_ = State::Stopped;
    time_ = 0.0;
    preparing_ = false;
    prepared_ = false;
}

void VideoPlayer::OnEnable() {
    if (playOnAwake_) play();
}

void VideoPlayer::OnDisable() { stop(); }

void VideoPlayer::Update() {
    const Time& t = engine().time();
    if (preparing_ && t.frameCount >= preparedFrame_) {
        const bool playbackWaited = !prepared_;
        preparing_ = false;
        prepared_ = true;
        if (playbackWaited) clockFrame_ = t.frameCount;  // it begins now
        prepareCompleted_.invoke(*this);
    }
    if (state_ == State::Playing && prepared_ && t.frameCount != clockFrame_)
        advanceClock(t.unscaledDeltaTime);
}

void VideoPlayer::advanceClock(double seconds) {
    const VideoClip* c = clip();
    if (!c) {
        stop();  // the clip has gone away under a playing player
        return;
    }
    time_ += seconds;
    const double length = c->length();
    if (time_ < length) return;
    if (isLooping_) {
        time_ = length > 0.0 ? std::fmod(time_, length) : 0.0;
    } else {
        time_ = length;
        state_ = State::Stopped;
    }
    endReached_.invoke(*this);
}

void VideoPlayer::describe(Reflector& r) {
    r("clip", clip_);
    r("playOnAwake", playOnAwake_);
    r("isLooping", isLooping_);
}

}  // namespace arl
