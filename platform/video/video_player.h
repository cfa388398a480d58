#pragma once

#include <cstdint>
#include <string_view>

#include "platform/assets/playback_clock.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/signal.h"
#include "platform/video/video_clip.h"

namespace arl {

// Plays a video clip. Preparing (loading and buffering) is asynchronous: the prepared
// notification comes kPrepareFrames frames after the request, raised in the player's
// own Update. Playing an unprepared player prepares it first and starts the clock when
// the preparation completes. The clock advances in Update by the frame's unscaled time,
// from the frame after playback began; when it reaches the clip's length the end-reached
// notification is raised: a looping player wraps around and goes on, any other stops
// there and keeps showing the last picture. Stop rewinds and drops the preparation, so
// the next play prepares again. A disabled player is stopped.
class VideoPlayer final : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "VideoPlayer";
    // Frames from a prepare request (or a play that needs one) to the prepared
    // notification. A request made outside a frame counts from the last frame begun.
    static constexpr int kPrepareFrames = 3;

    VideoClip* clip() const { return clip_.tryGet(); }
    // A different clip stops the player.
    void setClip(VideoClip* clip);
    // Starts playing when the player is enabled, so a scene's video plays by itself.
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool value) { playOnAwake_ = value; }
    bool isLooping() const { return isLooping_; }
    void setLooping(bool value) { isLooping_ = value; }

    // Begins preparing; nothing without a clip, nothing more while a preparation runs.
    void prepare();
    bool isPrepared() const { return prepared_; }
    bool isPreparing() const { return preparing_; }

    // Playing counts from this call, also while the preparation it needs runs. Resumes a
    // paused player, restarts one that ended; does nothing to one already playing or
    // without a clip.
    void play();
    void pause();
    void stop();
    bool isPlaying() const { return clock_.isPlaying(); }
    bool isPaused() const { return clock_.isPaused(); }
    // Playback position in seconds.
    double time() const { return clock_.time(); }

    // Each notification passes the player. Listeners may be added and removed at any
    // time; a listener that captures a component must be removed before that component
    // is destroyed if this player outlives it.
    Signal<VideoPlayer&>& onPrepareCompleted() { return prepareCompleted_; }
    Signal<VideoPlayer&>& onEndReached() { return endReached_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void describe(Reflector& r) override;

private:
    std::uint64_t frameNow() const;
    void advanceClock(double seconds);

    Ref<VideoClip> clip_;
    bool playOnAwake_ = true;
    bool isLooping_ = false;
    bool preparing_ = false;
    bool prepared_ = false;
    std::uint64_t preparedFrame_ = 0;  // when the pending preparation completes
    PlaybackClock clock_;
    Signal<VideoPlayer&> prepareCompleted_;
    Signal<VideoPlayer&> endReached_;
};

}  // namespace arl
