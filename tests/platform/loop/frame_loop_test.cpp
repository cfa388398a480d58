/*
 * Checks the order and timing of the callbacks that the engine's frame loop makes on behaviours.
 * Recorders append entries such as "A.Update" to a journal shared with the test, frames() advances
 * the engine, and the expected list states the order in which the callbacks ran. Setup entries are
 * cleared first where a test is about later frames. FixedUpdate entries are often filtered out,
 * because the number of fixed steps in a frame depends on the accumulated time and can be zero.
 * Some of the small behaviours act from inside a callback, to create, fail, quit or destroy while
 * the loop is running.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/lifecycle.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/device/application.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

// Adds an object from inside an Update, so a new behaviour joins while that phase is under way. It
// writes no entries of its own to the journal.
struct Spawner : Behaviour {
    static constexpr std::string_view kTypeName = "Spawner";
    // Has no initial value and Update dereferences it, so it must be set between addComponent and
    // the next frame.
    std::vector<std::string>* journal;
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        addRecorder(engine().createObject("C"), *journal, "C");
    }
};

struct Counter : Behaviour {
    static constexpr std::string_view kTypeName = "Counter";
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

struct Faulty : Behaviour {
    static constexpr std::string_view kTypeName = "Faulty";
    Ref<SceneObject> target;
    // Gives the reference the name that the logged error quotes as 'target'.
    void describe(Reflector& r) override { r("target", target); }
    // With the target unset, the arrow throws MissingReferenceError before setActive is reached,
    // and does so again in each Update.
    void Update() override { target->setActive(false); }
};

struct UpdateOnly : Behaviour {
    static constexpr std::string_view kTypeName = "UpdateOnly";
    void Update() override {}
};

using ::testing::ElementsAre;

class FrameLoop : public EngineTest {};

TEST_F(FrameLoop, CallbacksRunInFrameOrder) {
    SceneObject& o = object("A");
    addRecorder(o, journal, "A");
    EXPECT_THAT(journal, ElementsAre("A.Awake", "A.OnEnable"));  // inside addComponent
    journal.clear();
    frames(1, 0.02f);  // exactly one fixed step
    EXPECT_THAT(journal, ElementsAre("A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate",
                                     "A.OnPostRender"));
}

TEST_F(FrameLoop, UpdatesRunInCreationOrderAndNewObjectsStartNextFrame) {
    addRecorder(object("A"), journal, "A");
    addRecorder(object("B"), journal, "B");
    // Gets the Start of A and B over with, so that it does not appear in the lists below.
    frames(1);
    journal.clear();

    object("S").addComponent<Spawner>().journal = &journal;
    frames(1);
    // C wakes inside the call in this frame's Update; its Start waits for the next frame.
    EXPECT_THAT(without(journal, ".FixedUpdate"),
                ElementsAre("A.Update", "B.Update", "C.Awake", "C.OnEnable", "A.LateUpdate",
                            "B.LateUpdate", "A.OnPostRender", "B.OnPostRender"));
    // C has now had Awake and OnEnable but no LateUpdate or OnPostRender either: it joins every
    // phase together in the next frame.
    journal.clear();
    frames(1);
    // Looks at the unfiltered journal, since Start must come even before a fixed step of the same
    // frame.
    EXPECT_EQ(journal[0], "C.Start");
    EXPECT_THAT(
        without(journal, ".FixedUpdate"),
        ElementsAre("C.Start", "A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate",
                    "C.LateUpdate", "A.OnPostRender", "B.OnPostRender", "C.OnPostRender"));
}

TEST_F(FrameLoop, InactiveObjectWakesOnlyWhenActivated) {
    SceneObject& parent = object("P");
    parent.setActive(false);
    // The parent is already inactive when the child is made, so adding the recorder calls neither
    // Awake nor OnEnable.
    SceneObject& child = object("C", &parent);
    addRecorder(child, journal, "C");
    frames(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.activeInHierarchy());

    // Activation reaches down to the child and wakes it inside this call, with no frame in
    // between. Start is missing from the list because no frame runs before the parent is switched
    // off again.
    parent.setActive(true);
    EXPECT_THAT(journal, ElementsAre("C.Awake", "C.OnEnable"));
    parent.setActive(false);
    EXPECT_THAT(journal, ElementsAre("C.Awake", "C.OnEnable", "C.OnDisable"));
    // Nothing below an inactive object starts or updates.
    journal.clear();
    frames(1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(FrameLoop, DisabledBehaviourSkipsStartAndUpdateUntilEnabled) {
    auto& r = addRecorder(object("A"), journal, "A");
    // Awake and OnEnable have already run inside addRecorder. Start is still owed, and disabling
    // the recorder now holds it back.
    r.setEnabled(false);
    frames(1);
    journal.clear();
    frames(1);
    EXPECT_TRUE(journal.empty());
    // OnEnable runs again at once, while the owed Start waits for the following frame. Awake is
    // not repeated.
    r.setEnabled(true);
    frames(1);
    EXPECT_THAT(without(journal, ".FixedUpdate"),
                ElementsAre("A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "A.OnPostRender"));
}

// Steps are 0.02 long, and the time left over from one frame counts towards the next.
TEST_F(FrameLoop, FixedStepsFollowAccumulatedTime) {
    auto& c = object("A").addComponent<Counter>();
    frames(1, 0.05f);  // 2 steps, 0.01 left over
    EXPECT_EQ(c.steps, 2);
    frames(1, 0.01f);  // 0.02 accumulated
    EXPECT_EQ(c.steps, 3);
    // A third of a second holds 0.333 / 0.02 = 16.7 steps, so 16 whole ones run instead of 5000.
    frames(1, 100.0f);  // one very long frame catches up at most a third of a second
    EXPECT_EQ(c.steps, 3 + 16);
}

TEST_F(FrameLoop, ClockCountsFramesAndScaledTime) {
    // These frames are longer than the third of a second that fixed steps may catch up, yet the
    // clock advances by the full 0.5 each time.
    frames(3, 0.5f);
    EXPECT_EQ(engine.time().frameCount, 3u);
    EXPECT_DOUBLE_EQ(engine.time().time, 1.5);
    engine.timeSettings().timeScale = 0.5f;
    // Scaled time grows by 0.5 * 0.5 = 0.25 to 1.75, while unscaled time grows by the whole 0.5 to
    // 2.0.
    frames(1, 0.5f);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 0.25f);
    EXPECT_DOUBLE_EQ(engine.time().time, 1.75);
    EXPECT_DOUBLE_EQ(engine.time().unscaledTime, 2.0);
}

TEST_F(FrameLoop, HeadlessFrameTimeFollowsTargetFrameRate) {
    EXPECT_FLOAT_EQ(engine.headlessFrameTime(), 1.0f / 60.0f);
    engine.application().setTargetFrameRate(30);
    // Called without a length, a step takes the headless frame time, here one thirtieth of a
    // second.
    engine.step();
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 1.0f / 30.0f);
}

TEST_F(FrameLoop, PauseResumeAndQuitReachEveryBehaviour) {
    addRecorder(object("A"), journal, "A");
    frames(1);
    journal.clear();
    engine.application().queue(AppNotification::Kind::Pause);
    engine.application().queue(AppNotification::Kind::Pause);  // already paused: no news
    engine.application().queue(AppNotification::Kind::Resume);
    frames(1);
    journal = without(journal, ".FixedUpdate");
    EXPECT_EQ(journal[0], "A.Pause(True)");
    EXPECT_EQ(journal[1], "A.Pause(False)");
    // Update in third place shows two things: the repeated Pause left no entry, and queued
    // notifications are delivered before Update.
    EXPECT_EQ(journal[2], "A.Update");

    journal.clear();
    // Only requests the end. The loop still counts as running until the next frame has finished.
    engine.application().quit();
    EXPECT_TRUE(engine.isRunning());
    frames(1);  // the frame finishes, then the quit notification, then the loop ends
    EXPECT_EQ(journal.back(), "A.Quit");
    EXPECT_FALSE(engine.isRunning());
    journal.clear();
    frames(1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(FrameLoop, AnErrorInOneCallbackIsLoggedAndTheFrameGoesOn) {
    // Created before B, so its Update fails first and B's entries prove that the phase carried on
    // after the error.
    object("Broken").addComponent<Faulty>();
    addRecorder(object("B"), journal, "B");
    frames(2);
    // One error for each frame: a behaviour that throws is not disabled and is called again.
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[0],
              "MissingReferenceError: the SceneObject 'target' of Faulty on \"Broken\" is not "
              "set [Faulty.Update on \"Broken\"]");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "B.Update"), 2);
}

TEST_F(FrameLoop, DestroyIsDeferredToTheEndOfTheFrame) {
    SceneObject& parent = object("P");
    SceneObject& child = object("C", &parent);
    object("D", &parent);
    addRecorder(child, journal, "C");
    frames(1);
    journal.clear();

    Ref<SceneObject> ref = child;
    // Detaches the child from its parent now, but its callbacks go on through the next frame and
    // OnDisable and OnDestroy close that frame.
    engine.destroy(child);
    // Gone from the children at once, still there until the frame ends.
    EXPECT_EQ(parent.childCount(), 1u);
    EXPECT_EQ(parent.child(0).name(), "D");
    EXPECT_TRUE(ref.isSet());
    frames(1);
    EXPECT_THAT(
        without(journal, ".FixedUpdate"),
        ElementsAre("C.Update", "C.LateUpdate", "C.OnPostRender", "C.OnDisable", "C.OnDestroy"));
    EXPECT_FALSE(ref.isSet());
    EXPECT_THROW(ref.get(), MissingReferenceError);
}

TEST_F(FrameLoop, DestroyingAComponentLeavesItsObject) {
    SceneObject& o = object("A");
    auto& r = addRecorder(o, journal, "A");
    engine.destroy(r);
    frames(1);
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    // The recorder was the only behaviour in the engine, so the count drops to zero. The reference
    // r must not be used after the frame.
    EXPECT_EQ(engine.lifecycle().behaviourCount(), 0u);
}

TEST_F(FrameLoop, BehavioursWithoutPerFrameCallbacksLeaveThePhaseLists) {
    object("A").addComponent<UpdateOnly>();
    // Both frames are needed so that FixedUpdate has had a turn too. Afterwards the behaviour
    // stays listed only for Update, the one callback it overrides.
    frames(2);  // the second frame has the first fixed step
    EXPECT_EQ(engine.lifecycle().phaseListSize(Phase::Update), 1u);
    EXPECT_EQ(engine.lifecycle().phaseListSize(Phase::LateUpdate), 0u);
    EXPECT_EQ(engine.lifecycle().phaseListSize(Phase::FixedUpdate), 0u);
}

// Ends the application in the update of the given frame.
struct QuitsInFrame : Behaviour {
    static constexpr std::string_view kTypeName = "QuitsInFrame";
    // Frames count from 1 by the time Update runs, so the default of 0 never matches.
    std::uint64_t frame = 0;
    void Update() override {
        if (engine().time().frameCount == frame) engine().application().quit();
    }
};

TEST_F(FrameLoop, RunStepsTheFramesAskedForAtTheTargetFrameRateUntilTheAppQuits) {
    engine.application().setTargetFrameRate(30);
    engine.run(3);
    EXPECT_EQ(engine.time().frameCount, 3u);
    // Three frames of a thirtieth of a second make 0.1. The tolerance absorbs the rounding of the
    // summed frame times.
    EXPECT_NEAR(engine.time().time, 0.1, 1e-6);
    engine.run(0);
    EXPECT_EQ(engine.time().frameCount, 3u);

    object("Quit").addComponent<QuitsInFrame>().frame = 5;
    // Would reach frame 13 if nothing quit.
    engine.run(10);
    EXPECT_EQ(engine.time().frameCount, 5u) << "the frame that quits is the last";
}

// Destroys another object from its own OnDestroy.
struct TakesAlong : Behaviour {
    static constexpr std::string_view kTypeName = "TakesAlong";
    Ref<SceneObject> other;
    void OnDestroy() override { engine().destroy(*other); }
};

TEST_F(FrameLoop, AnObjectDestroyedFromOnDestroyGoesAtTheEndOfTheSameFrame) {
    SceneObject& first = object("First");
    SceneObject& second = object("Second");
    first.addComponent<TakesAlong>().other = second;
    addRecorder(second, journal, "Second");
    frames(1);
    journal.clear();
    // OnDestroy of First runs at the end of the next frame and asks for Second to be destroyed
    // while that clean-up is under way. Second must not survive into another frame.
    engine.destroy(first);
    frames(1);
    EXPECT_EQ(journal.back(), "Second.OnDestroy");
    EXPECT_EQ(engine.find("Second"), nullptr);
    EXPECT_TRUE(scene.rootObjects().empty());
}

TEST_F(FrameLoop, ABehaviourIsActiveAndEnabledOnlyWhenItAndEveryParentAreOn) {
    SceneObject& parent = object("Parent");
    auto& behaviour = addRecorder(object("Child", &parent), journal, "Child");
    EXPECT_TRUE(behaviour.isActiveAndEnabled());
    parent.setActive(false);
    // The object's own flag is untouched by its parent, so it alone cannot tell whether the
    // behaviour runs.
    EXPECT_TRUE(behaviour.object().activeSelf());
    EXPECT_FALSE(behaviour.isActiveAndEnabled()) << "below an inactive parent";
    parent.setActive(true);
    behaviour.setEnabled(false);
    EXPECT_FALSE(behaviour.isActiveAndEnabled());
}

}  // namespace
}  // namespace arl::testing
