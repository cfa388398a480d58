#pragma once

#include <string>

#include "platform/core/component.h"

namespace arl {

// Plays a clip. Muting silences it without changing what plays or where.
class AudioSource : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "AudioSource";

    bool mute() const { return mute_; }
    void setMute(bool value) { mute_ = value; }
    bool loop() const { return loop_; }
    void setLoop(bool value) { loop_ = value; }
    const std::string& clip() const { return clip_; }
    void setClip(std::string clip) { clip_ = std::move(clip); }

    void play() { playing_ = !clip_.empty(); }
    void stop() { playing_ = false; }
    void pause() { playing_ = false; }
    bool isPlaying() const { return playing_; }

    void OnEnable() override {
        if (playOnAwake_) play();
    }
    void describe(Reflector& r) override;

private:
    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool playing_ = false;
    std::string clip_;
};

}  // namespace arl
