#pragma once

#include <cmath>
#include <cstdint>

namespace arl {

// Where a player of a clip is: stopped, playing or paused, and the position in seconds.
// The clock first moves in the frame after the one in which playback (re)starts, so the
// position does not depend on which behaviour updates first.
class PlaybackClock {
public:
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    double time() const { return time_; }
    void setTime(double seconds) { time_ = seconds; }

    void start(std::uint64_t frame) {
        state_ = State::Playing;
        startFrame_ = frame;
    }
    void pause() {
        if (state_ == State::Playing) state_ = State::Paused;
    }
    void stop() {
        state_ = State::Stopped;
        time_ = 0.0;
    }
    // True when the clock may move in `frame`.
    bool runsIn(std::uint64_t frame) const { return isPlaying() && frame != startFrame_; }

    // Moves the position on; true when it reached the clip's end, where a looping clip
    // wraps and any other stops, holding at the end.
    bool advance(double seconds, double length, bool loop) {
        time_ += seconds;
        if (time_ < length) return false;
        if (loop) {
            time_ = length > 0.0 ? std::fmod(time_, length) : 0.0;
        } else {
            time_ = length;
            state_ = State::Stopped;
        }
        return true;
    }

private:
    enum class State : std::uint8_t { Stopped, Playing, Paused };

    State state_ = State::Stopped;
    double time_ = 0.0;
    std::uint64_t startFrame_ = 0;
};

}  // namespace arl
