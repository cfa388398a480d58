/*
 * Playback joins two pieces of state: the preparation flags and the clock. play() starts the clock
 * and asks for a preparation if none is complete, but Update() advances time only once prepared_
 * is set. stop() resets both, and disabling the player or changing its clip goes through it.
 */
#include "platform/video/video_player.h"

#include "platform/core/time.h"
#include "platform/loop/engine.h"

namespace arl {

std::uint64_t VideoPlayer::frameNow() const { return engine().time().frameCount; }

void VideoPlayer::setClip(VideoClip* clip) {
    if (clip == this->clip()) return;
    stop();
    clip_ = clip;
}

// A request in frame 10 completes in the Update of frame 13. A player already prepared may prepare
// again, which repeats the notification without restarting its clock.
void VideoPlayer::prepare() {
    if (!clip() || preparing_) return;
    preparing_ = true;
    preparedFrame_ = frameNow() + kPrepareFrames;
}

void VideoPlayer::play() {
    const VideoClip* c = clip();
    if (!c || clock_.isPlaying()) return;
    // A clip that ran to its end starts over; a paused one keeps its position.
    if (clock_.isStopped() && clock_.time() >= c->length()) clock_.setTime(0.0);
    clock_.start(frameNow());
    if (!prepared_) prepare();
}

void VideoPlayer::pause() { clock_.pause(); }

void VideoPlayer::stop() {
    clock_.stop();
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
        if (playbackWaited && clock_.isPlaying()) clock_.start(t.frameCount);  // it begins now
        // Both flags are settled before listeners run, and prepared_ is read again below because a
        // listener may call stop().
        prepareCompleted_.invoke(*this);
    }
    if (prepared_ && clock_.runsIn(t.frameCount)) advanceClock(t.unscaledDeltaTime);
}

void VideoPlayer::advanceClock(double seconds) {
    const VideoClip* c = clip();
    if (!c) {
        stop();  // the clip has gone away under a playing player
        return;
    }
    // A clip that is not looping keeps its last picture at its end.
    if (clock_.advance(seconds, c->length(), isLooping_)) endReached_.invoke(*this);
}

void VideoPlayer::describe(Reflector& r) {
    r("clip", clip_);
    r("playOnAwake", playOnAwake_);
    r("isLooping", isLooping_);
    r.state("playing", [this] { return isPlaying(); });
}

}  // namespace arl
