#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;

// Starts one routine from its first Update, so the wait begins while the frame runs,
// before that frame's routines are resumed.
class StartsInUpdate : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "StartsInUpdate";
    std::vector<std::string>* journal = nullptr;
    double seconds = -1.0;  // below 0: wait for the next frame
    std::uint64_t resumedIn = 0;

    void Update() override {
        if (journal) journal->push_back("W.Update");
        if (started_) return;
        started_ = true;
        startRoutine(seconds < 0.0 ? untilNextFrame() : forSeconds(seconds));
    }

private:
    Routine untilNextFrame() {
        co_await nextFrame();
        resumed();
    }
    Routine forSeconds(double s) {
        co_await waitSeconds(s);
        resumed();
    }
    void resumed() {
        resumedIn = engine().time().frameCount;
        if (journal) journal->push_back("resumed");
    }
    bool started_ = false;
};

class RoutineTiming : public EngineTest {};

TEST_F(RoutineTiming, NextFrameWaitsResumeAfterEveryUpdateOfTheNextFrame) {
    addRecorder(object("A"), journal, "A");
    auto& w = object("W").addComponent<StartsInUpdate>();
    w.journal = &journal;
    addRecorder(object("C"), journal, "C");  // updates after the routine's owner

    frames(1);  // the routine begins to wait in W's Update
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains("resumed")));
    journal.clear();
    frames(1);
    EXPECT_THAT(without(journal, ".FixedUpdate"),
                ElementsAre("A.Update", "W.Update", "C.Update", "resumed", "A.LateUpdate",
                            "C.LateUpdate", "A.OnPostRender", "C.OnPostRender"));
}

TEST(RoutineSecondsTiming, ResumeInTheFirstFrameAtOrPastTheScaledDeadline) {
    struct Case {
        const char* what;
        double wait;
        float frameTime;
        float timeScale;
        std::uint64_t resumedIn;  // the wait begins in frame 1
    };
    const Case cases[] = {
        {"nothing to wait for still waits for the next frame", 0.0, 1.0f / 60, 1.0f, 2},
        {"less than a frame", 0.005, 1.0f / 60, 1.0f, 2},
        {"half a second in tenths", 0.5, 0.1f, 1.0f, 6},
        {"half speed stretches the wait", 0.5, 0.1f, 0.5f, 11},
        {"double speed shortens it", 0.5, 0.1f, 2.0f, 4},
        // 35 summed frames of 0.02f fall short of 0.7 by rounding alone.
        {"short of the deadline by rounding", 0.7, 0.02f, 1.0f, 36},
        {"within the rounding slack", 0.5 + 0.5e-7, 0.25f, 1.0f, 3},
        {"just beyond the rounding slack", 0.5 + 2e-7, 0.25f, 1.0f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        e.timeSettings().timeScale = c.timeScale;
        auto& w = e.scenes().createScene("T").createObject("W").addComponent<StartsInUpdate>();
        w.seconds = c.wait;
        for (int i = 0; i < 40 && w.resumedIn == 0; ++i) e.step(c.frameTime);
        EXPECT_EQ(w.resumedIn, c.resumedIn);
    }
}

}  // namespace
}  // namespace arl::testing
