/*
 * Checks when coroutines started by a behaviour resume, and what ends them. Starting a routine
 * runs it up to its first wait inside the call, and the scheduler resumes it in later frames
 * according to what it awaits. Stepper tags its notes with the frame number, so "second@2" pins
 * both the order and the frame of a step. Routines belong to the behaviour that started them:
 * stopping or destroying the owner ends them, and an error ends the one that threw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/routine.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;

// Notes each step of its routines with the frame it ran in.
class Stepper : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Stepper";
    std::vector<std::string> steps;

    void note(const std::string& what) {
        steps.push_back(what + "@" + std::to_string(engine().time().frameCount));
    }
    // Takes three steps in three successive frames, so after the starting call it needs two more
    // frames to finish.
    Routine frames() {
        note("first");
        co_await nextFrame();
        note("second");
        co_await nextFrame();
        note("third");
    }
    Routine endOfFrames() {
        note("begin");
        co_await endOfFrame();
        note("end");
        co_await endOfFrame();
        note("end");
    }
    Routine seconds(double s) {
        note("wait");
        co_await waitSeconds(s);
        note("waited");
    }
    // The pointer is taken by value so that the coroutine keeps its own share of the operation
    // while it is suspended.
    Routine operation(std::shared_ptr<const Pending> op) {
        co_await waitUntilDone(op);
        note("done");
    }
    Routine failing() {
        // The wait puts the throw into a later resume by the scheduler rather than into the
        // startRoutine call.
        co_await nextFrame();
        throw std::runtime_error("broken step");
    }
    void describe(Reflector& r) override {
        // Registers a way to make the routine, not a running one: each start by this name calls
        // frames() for a fresh coroutine.
        r.routineNamed("frames", [this] { return frames(); });
    }
};

// Starts the routine while a frame is running. The owner is the Stepper, not this behaviour, and s
// must be set before the first Update.
struct InUpdate : Behaviour {
    static constexpr std::string_view kTypeName = "InUpdate";
    Stepper* s;
    bool once = false;
    void Update() override {
        if (!once) s->startRoutine(s->endOfFrames());
        once = true;
    }
};

class Routines : public EngineTest {
protected:
    // Built anew for each test, with the frame count still at 0.
    Stepper& stepper = object("S").addComponent<Stepper>();
};

TEST_F(Routines, FirstStepRunsInsideTheStartingCall) {
    frames(1);
    stepper.startRoutine(stepper.frames());
    EXPECT_THAT(stepper.steps, ElementsAre("first@1"));
    // One frame more than the routine needs, to show that nothing runs after its last step.
    frames(3);
    EXPECT_THAT(stepper.steps, ElementsAre("first@1", "second@2", "third@3"));
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    EXPECT_EQ(stepper.runningRoutineCount(), 0);
}

TEST_F(Routines, StartByName) {
    EXPECT_TRUE(stepper.startRoutine("frames"));
    // Only "frames" is registered, so this name starts nothing and is reported by the result.
    EXPECT_FALSE(stepper.startRoutine("nothing"));
    EXPECT_EQ(stepper.steps.size(), 1u);
}

TEST_F(Routines, EndOfFrameResumesInTheSameFrameThenOncePerFrame) {
    frames(1);
    stepper.startRoutine(stepper.endOfFrames());  // between frames: frame 1 is over
    frames(2);
    EXPECT_THAT(stepper.steps, ElementsAre("begin@1", "end@2", "end@3"));

    stepper.steps.clear();
    // Started from Update in frame 4, the routine still has the end of that same frame ahead of
    // it, so "begin" and the first "end" share a number.
    object("U").addComponent<InUpdate>().s = &stepper;
    frames(2);
    EXPECT_THAT(stepper.steps, ElementsAre("begin@4", "end@4", "end@5"));
}

TEST_F(Routines, SecondsOfScaledTimeResumeInTheFirstFrameAtOrPastTheDeadline) {
    struct Case {
        double wait;
        float dt;
        int frameExpected;
    };
    // The wait begins at the end of frame 1. With 0.2 a frame, 0.5 needs three more frames (0.6),
    // hence frame 4. A wait of 0 still costs one frame, hence frame 2.
    for (const Case c : {Case{0.5, 1.0f / 60, 31}, Case{0.5, 0.2f, 4}, Case{0.0, 0.1f, 2},
                         Case{2.0, 1.0f / 60, 121}}) {
        // A new engine for each case starts the frame count and the clock from zero.
        Engine e;
        auto& s = e.scenes().createScene("T").createObject("S").addComponent<Stepper>();
        e.step(c.dt);
        s.startRoutine(s.seconds(c.wait));  // at the end of frame 1
        // More frames than the longest wait needs, which is 120.
        for (int i = 0; i < 200; ++i) e.step(c.dt);
        ASSERT_EQ(s.steps.size(), 2u);
        EXPECT_EQ(s.steps[1], "waited@" + std::to_string(c.frameExpected))
            << "wait " << c.wait << " dt " << c.dt;
    }
}

TEST_F(Routines, WaitForAnOperationResumesInTheFrameItIsDone) {
    struct Flag : Pending {
        bool done = false;
        bool isDone() const override { return done; }
    };
    auto op = std::make_shared<Flag>();
    stepper.startRoutine(stepper.operation(op));
    frames(2);
    EXPECT_TRUE(stepper.steps.empty());
    // Setting the flag resumes nothing by itself. The scheduler notices it in the next frame,
    // number 3.
    op->done = true;
    frames(1);
    EXPECT_THAT(stepper.steps, ElementsAre("done@3"));
    // Already done: no wait at all.
    stepper.startRoutine(stepper.operation(op));
    EXPECT_THAT(stepper.steps, ElementsAre("done@3", "done@3"));
}

TEST_F(Routines, RoutinesEndWithTheirOwner) {
    stepper.startRoutine(stepper.frames());
    stepper.startRoutine(stepper.frames());
    EXPECT_EQ(engine.routines().runningCount(), 2u);
    engine.destroy(stepper.object());
    // Left alone, each routine would still have its third step to come after this frame, so a
    // count of 0 shows that the destroy ended them.
    frames(1);  // still resumed in the frame of the destroy, which comes at its end
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(Routines, StopAllEndsOnlyThisOwnersRoutines) {
    auto& other = object("O").addComponent<Stepper>();
    stepper.startRoutine(stepper.frames());
    other.startRoutine(other.frames());
    stepper.stopAllRoutines();
    frames(3);
    EXPECT_EQ(stepper.steps.size(), 1u);
    EXPECT_EQ(other.steps.size(), 3u);
}

TEST_F(Routines, AnErrorEndsTheRoutineAndIsLogged) {
    stepper.startRoutine(stepper.failing());
    // The first frame throws, and the second shows that the failed routine is not resumed to fail
    // again.
    frames(2);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "broken step [routine of Stepper on \"S\"]");
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

// Stops every routine of its owner from inside one of them: the rest of that step runs,
// and neither routine resumes.
class SelfStopper : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "SelfStopper";
    std::vector<std::string> steps;
    Routine waiting() {
        co_await nextFrame();
        steps.push_back("waiting resumed");
    }
    Routine stopping() {
        steps.push_back("stopping");
        co_await nextFrame();
        // A coroutine can be destroyed only while suspended, so the current step runs on to the
        // next co_await and ends there.
        stopAllRoutines();
        steps.push_back("after the stop");
        co_await nextFrame();
        steps.push_back("stopping resumed");
    }
};

TEST_F(Routines, StopAllFromInsideAnOwnRoutineEndsItAfterItsStep) {
    auto& owner = object("Owner").addComponent<SelfStopper>();
    // Started before waiting() because it also resumes first: its stop comes before the other
    // routine's turn in the same frame.
    owner.startRoutine(owner.stopping());
    owner.startRoutine(owner.waiting());
    frames(3);
    EXPECT_THAT(owner.steps, ElementsAre("stopping", "after the stop"));
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    // The stop covers only the routines running at that time and leaves no lasting mark on the
    // owner.
    owner.startRoutine(owner.waiting());
    frames(1);
    EXPECT_THAT(owner.steps, ElementsAre("stopping", "after the stop", "waiting resumed"))
        << "the owner may start routines again";
}

}  // namespace
}  // namespace arl::testing
