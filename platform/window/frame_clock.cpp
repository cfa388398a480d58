/*
 * Paces frames against a schedule of due times: nextFrame() sleeps until due_, moves it on, and
 * returns the capped time since the previous frame began.
 */
#include "platform/window/frame_clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace arl::window {

FrameClock FrameClock::realTime() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    return FrameClock(
        [start] { return std::chrono::duration<double>(Clock::now() - start).count(); },
        [](double seconds) {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        });
}

float FrameClock::nextFrame(double period) {
    double now = now_();
    if (!started_) {
        started_ = true;
        lastBegin_ = now;
        due_ = now + period;
        return static_cast<float>(period);
    }
    // With a period of 0.02 and due_ at 1.00, a frame beginning at 1.005 makes the next due at
    // 1.02; one beginning at 1.03 makes it 1.05.
    if (now < due_) {
        sleep_(due_ - now);
        // The sleep may end slightly early, so the frame counts as beginning no sooner than due_.
        now = std::max(now_(), due_);
    } else if (now > due_) {
        ++late_;
    }
    // Within a period of the schedule it holds; further behind, it starts again from now.
    due_ = now - due_ < period ? due_ + period : now + period;
    const double elapsed = now - lastBegin_;
    lastBegin_ = now;
    return static_cast<float>(std::clamp(elapsed, 0.0, kMaxFrameTime));
}

}  // namespace arl::window
