#pragma once

#include <cstdint>
#include <string_view>

#include "platform/assets/playback_clock.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace arl {

// Plays a clip. Muting silences it without changing what plays or where: a muted source
// that is playing stays playing and its position goes on. Pause keeps the position, stop
// rewinds. The position advances in the source's own Update by the frame's unscaled
// time, from the frame after playback began: sound runs in real time, whatever the time
// scale does to the game. A non-looping source that reaches the end of its clip stops
// and rewinds; a looping one wraps around. A disabled source is stopped.
class AudioSource : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "AudioSource";

    bool mute() const { return mute_; }
    void setMute(bool value) { mute_ = value; }
    bool loop() const { return loop_; }
    void setLoop(bool value) { loop_ = value; }
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool value) { playOnAwake_ = value; }

    // The clip, or null when none is set or it is gone.
    AudioClip* clip() const { return clip_.tryGet(); }
    // A different clip stops the source; the old position means nothing for it.
    void setClip(AudioClip* clip);

    // Starts playing from the current position; resumes a paused source; restarts a
    // playing one from the beginning. Without a clip nothing plays.
    void play();
    // Holds the position; play() or unPause() go on from there.
    void pause();
    void unPause();
    // Ends playback and rewinds.
    void stop();
    bool isPlaying() const { return clock_.isPlaying(); }
    bool isPaused() const { return clock_.isPaused(); }

    // Playback position in seconds.
    double time() const { return clock_.time(); }
    // Moves the position, kept within the clip.
    void setTime(double seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void describe(Reflector& r) override;

private:
    std::uint64_t frameNow() const;

    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = true;
    Ref<AudioClip> clip_;
    PlaybackClock clock_;
};

}  // namespace arl
