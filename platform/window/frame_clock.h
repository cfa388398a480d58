#pragma once

#include <functional>

namespace arl::window {

// The time of live frames. Each frame lasts the real time since the last one began, at
// most kMaxFrameTime, so a stall (a slow load, a window dragged) does not make a lesson
// jump; and a frame begins no sooner than one period after the last, so frames are paced
// to the app's target frame rate.
//
// A late frame begins at once, and lasts the time it really took. While it is late by
// less than a period the frames after it keep to the schedule (a short hitch is caught
// up, so the rate holds on average); later than that, the schedule starts again from it,
// and no burst of quick frames follows.
class FrameClock {
public:
    // The longest a frame lasts, in seconds.
    static constexpr double kMaxFrameTime = 0.1;

    using Now = std::function<double()>;        // seconds, from any start
    using Sleep = std::function<void(double)>;  // waits about that many seconds
    FrameClock(Now now, Sleep sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}
    // A clock of real time, which sleeps the thread.
    static FrameClock realTime();

    // Waits until the next frame may begin at `period` seconds a frame and gives its time:
    // `period` for the first frame, then the real time since the last began, capped.
    float nextFrame(double period);
    // Frames that began after their time.
    long lateFrames() const { return late_; }

private:
    Now now_;
    Sleep sleep_;
    bool started_ = false;
    double lastBegin_ = 0.0;
    double due_ = 0.0;
    long late_ = 0;
};

}  // namespace arl::window
