#include "platform/window/frame_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace arl::window {
namespace {

// A clock whose time moves only when the frame work or a sleep moves it.
struct FakeTime {
    double now = 0.0;
    std::vector<double> sleeps;
    FrameClock clock() {
        return FrameClock([this] { return now; },
                          [this](double s) {
                              sleeps.push_back(s);
                              now += s;
                          });
    }
};

constexpr double kPeriod = 1.0 / 60.0;

TEST(FrameClock, PacesQuickFramesToThePeriodAndGivesEachItsRealTime) {
    FakeTime t;
    FrameClock clock = t.clock();
    EXPECT_FLOAT_EQ(clock.nextFrame(kPeriod), static_cast<float>(kPeriod));
    t.now += 0.004;  // the frame's work
    EXPECT_FLOAT_EQ(clock.nextFrame(kPeriod), static_cast<float>(kPeriod));
    ASSERT_EQ(t.sleeps.size(), 1u);
    EXPECT_NEAR(t.sleeps[0], kPeriod - 0.004, 1e-12);
    EXPECT_EQ(clock.lateFrames(), 0);
}

TEST(FrameClock, ALateFrameBeginsAtOnceAndTheScheduleCatchesUpWithinAPeriod) {
    FakeTime t;
    FrameClock clock = t.clock();
    clock.nextFrame(kPeriod);
    t.now += kPeriod * 1.5;  // half a period late
    EXPECT_NEAR(clock.nextFrame(kPeriod), kPeriod * 1.5, 1e-6);
    EXPECT_EQ(clock.lateFrames(), 1);
    EXPECT_TRUE(t.sleeps.empty());
    // The next is due two periods after the start: only half a period later.
    t.now += 0.001;
    EXPECT_NEAR(clock.nextFrame(kPeriod), kPeriod * 0.5, 1e-6);
}

TEST(FrameClock, AStallLastsAtMostTheCapAndRestartsTheSchedule) {
    FakeTime t;
    FrameClock clock = t.clock();
    clock.nextFrame(kPeriod);
    t.now += 2.0;  // a slow load
    EXPECT_FLOAT_EQ(clock.nextFrame(kPeriod), static_cast<float>(FrameClock::kMaxFrameTime));
    // No burst: the next frame waits a whole period after the stalled one.
    EXPECT_FLOAT_EQ(clock.nextFrame(kPeriod), static_cast<float>(kPeriod));
    ASSERT_EQ(t.sleeps.size(), 1u);
    EXPECT_NEAR(t.sleeps[0], kPeriod, 1e-9);
}

}  // namespace
}  // namespace arl::window
