/*
 * Drives an engine frame by frame through scene loads and checks progress, the order of events,
 * log lines and the frame of the switch. Scenes are registered in code with a builder and an
 * amount of work; a load is requested, stepping the engine carries it out, and the shared
 * operation object tells how far it is. Progress stops at 0.9 when the work is done and the switch
 * takes one more frame. One fixture collects component and scene events in a single journal, so
 * their relative order can be compared; the parameterised one notes the frame and phase of the
 * switch.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/scenes/keep_alive.h"
#include "platform/ui/pointer_handler.h"
#include "support/engine_fixture.h"
#include "support/ui_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;

// A build of scenes made in code, with a journal of every scene event.
class SceneLoading : public ::testing::Test {
protected:
    // The order of registration gives the build index, from Boot at 0 to Broken at 4. The last
    // argument is the work in frames at normal priority: Main needs 3 steps to reach 0.9 and a
    // fourth to switch.
    SceneLoading() {
        engine.log().keepInMemory();
        auto& scenes = engine.scenes();
        scenes.addToBuild("Boot", builder("Boot"), 1);
        scenes.addToBuild("Main", builder("Main"), 3);
        scenes.addToBuild("Topic", builder("Topic"), 2);
        scenes.addToBuild("Instant", builder("Instant"), 0);
        scenes.addToBuild("Broken", [](Scene&, std::string& error) {
            error = "its file is damaged";
            return false;
        });
        // Both handlers write to the same journal as the recorders inside the scenes, so one list
        // shows where the scene events fall among Awake, OnDestroy and the rest.
        scenes.sceneLoaded.add([this](Scene& s, LoadSceneMode m) {
            journal.push_back("loaded " + s.name() +
                              (m == LoadSceneMode::Single ? " single" : " additive"));
        });
        scenes.sceneUnloaded.add([this](Scene& s) { journal.push_back("unloaded " + s.name()); });
    }

    // Gives a scene one root object, such as BootRoot, with a recorder that writes under the tag.
    // The returned builder captures the fixture and runs when the engine builds the scene, so the
    // fixture has to be alive then.
    SceneBuilder builder(std::string tag) {
        return [this, tag](Scene& s, std::string&) {
            addRecorder(s.createObject(tag + "Root"), journal, tag);
            return true;
        };
    }

    std::vector<std::string> journal;  // outlives the engine, whose shutdown writes to it
    Engine engine;
};

TEST_F(SceneLoading, ProgressRisesEvenlyToNinetyPercentAndHoldsThere) {
    engine.scenes().openFirstScene(0);
    auto op = engine.scenes().loadSceneAsync("Main");
    ASSERT_TRUE(op);
    // Held before the first step, so the load can do its work but cannot switch when it gets to
    // 0.9.
    op->hold();
    std::vector<float> progress{op->progress()};
    // Three frames of work add 0.3 each. Steps four and five show the hold, since without it the
    // fourth step would switch to Main.
    for (int i = 0; i < 5; ++i) {
        engine.step(kFrame);
        progress.push_back(op->progress());
    }
    EXPECT_THAT(progress, ElementsAre(0.0f, 0.3f, 0.6f, 0.9f, 0.9f, 0.9f));
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Boot");
    op->release();
    engine.step(kFrame);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Main");
}

TEST_F(SceneLoading, SingleModeUnloadsEverySceneBeforeTheNewOneWakes) {
    engine.scenes().openFirstScene(0);
    engine.step(kFrame);
    // Boot's own start-up lines are dropped here, so the list below begins with its next Update.
    journal.clear();
    auto op = engine.scenes().loadSceneAsync("Main", LoadSceneMode::Single);
    // Three steps do Main's work while Boot keeps running. In the fourth, Boot is torn down, Main
    // wakes, and Main gets its Start and first Update in that same frame.
    for (int i = 0; i < 4; ++i) engine.step(kFrame);
    // FixedUpdate lines are filtered out, so the expected list does not depend on how many fixed
    // steps fall into a frame.
    EXPECT_THAT(
        without(journal, ".FixedUpdate"),
        ElementsAre("Boot.Update", "Boot.LateUpdate", "Boot.OnPostRender", "Boot.Update",
                    "Boot.LateUpdate", "Boot.OnPostRender", "Boot.Update", "Boot.LateUpdate",
                    "Boot.OnPostRender", "Boot.OnDisable", "Boot.OnDestroy", "unloaded Boot",
                    "Main.Awake", "Main.OnEnable", "loaded Main single", "Main.Start",
                    "Main.Update", "Main.LateUpdate", "Main.OnPostRender"));
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine.scenes().loadedScenes().size(), 1u);
}

TEST_F(SceneLoading, AdditiveModeKeepsTheOpenScenesAndTheActiveOne) {
    engine.scenes().openFirstScene(1);
    auto op = engine.scenes().loadSceneAsync("Topic", LoadSceneMode::Additive);
    // Topic has 2 frames of work, plus one for the switch.
    for (int i = 0; i < 3; ++i) engine.step(kFrame);
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(engine.scenes().loadedScenes().size(), 2u);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Main");

    engine.scenes().unloadSceneAsync("Topic");
    // The unload has just been requested and its events come with the next step, so clearing the
    // journal after the request loses none of them.
    journal.clear();
    engine.step(kFrame);
    journal = without(journal, ".FixedUpdate");
    EXPECT_EQ(journal[0], "Topic.OnDisable");
    EXPECT_EQ(journal[2], "unloaded Topic");
    EXPECT_EQ(engine.scenes().loadedScenes().size(), 1u);
}

TEST_F(SceneLoading, UnknownOrBrokenScenesGiveOneLogLineAndNoScene) {
    engine.scenes().openFirstScene(0);
    // An unknown name or index is refused at once with a null operation. Broken is in the build,
    // so its load does return an operation, and the failure shows in failed() once the builder has
    // returned false.
    EXPECT_EQ(engine.scenes().loadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(engine.scenes().loadSceneAsync(9), nullptr);
    auto broken = engine.scenes().loadSceneAsync("Broken");
    ASSERT_TRUE(broken);
    for (int i = 0; i < 4; ++i) engine.step(kFrame);
    EXPECT_TRUE(broken->isDone());
    EXPECT_TRUE(broken->failed());
    // An exact match: one line for each of the three requests, in their order, the last one ending
    // in the builder's own error text.
    EXPECT_THAT(engine.log().messages(),
                ElementsAre("Scene \"Nowhere\" cannot be loaded: it is not in the build",
                            "Scene with build index 9 cannot be loaded: the build has 5 scenes",
                            "Scene \"Broken\" cannot be loaded: its file is damaged"));
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Boot");
}

TEST_F(SceneLoading, AZeroFrameSceneIsReadyAtOnce) {
    engine.scenes().openFirstScene(0);
    auto op = engine.scenes().loadSceneAsync("Instant");
    EXPECT_EQ(op->progress(), 0.9f);
    engine.step(kFrame);
    EXPECT_TRUE(op->isDone());
}

TEST_F(SceneLoading, LowerPrioritySpreadsTheLoadOverMoreFrames) {
    // B has 3 frames of work. Low takes 12 frames for it, BelowNormal 6, Normal 3 and High 2; the
    // switch adds one to each, which gives 13, 7, 4 and 3.
    struct Case {
        LoadingPriority priority;
        int frames;
    };
    // Frames to reach 0.9, then one more for the switch.
    for (const Case c : {Case{LoadingPriority::Low, 13}, Case{LoadingPriority::BelowNormal, 7},
                         Case{LoadingPriority::Normal, 4}, Case{LoadingPriority::High, 3}}) {
        // A new engine for each case, as the open scenes and the priority would otherwise carry
        // over from the case before.
        Engine e;
        e.scenes().addToBuild("A", nullptr, 1);
        e.scenes().addToBuild("B", nullptr, 3);
        e.scenes().openFirstScene(0);
        e.scenes().setBackgroundLoadingPriority(c.priority);
        auto op = e.scenes().loadSceneAsync("B");
        int n = 0;
        // The cap ends the loop for a load that does not finish; n is then 50 and matches no case.
        while (!op->isDone() && n < 50) {
            e.step(kFrame);
            ++n;
        }
        EXPECT_EQ(n, c.frames);
    }
}

TEST_F(SceneLoading, KeptObjectsSurviveSingleModeLoads) {
    engine.scenes().openFirstScene(0);
    SceneObject& kept = engine.createObject("Target");
    engine.keepAlive(kept);
    engine.scenes().loadSceneAsync("Topic");
    for (int i = 0; i < 3; ++i) engine.step(kFrame);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Topic");
    // Compares addresses, so the object itself must have survived and not a copy with its name.
    // BootRoot being gone proves that Boot really was unloaded.
    EXPECT_EQ(engine.find("Target"), &kept);
    EXPECT_EQ(engine.find("BootRoot"), nullptr);
}

TEST_F(SceneLoading, SettingTheActiveSceneNeedsALoadedScene) {
    engine.scenes().openFirstScene(0);
    // The templates scene is not one of the loaded scenes, so it is refused and Boot stays active.
    Scene& loose = engine.templates();
    EXPECT_FALSE(engine.scenes().setActiveScene(loose));
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Boot");
}

TEST_F(SceneLoading, TheLastSceneCannotBeUnloaded) {
    engine.scenes().openFirstScene(0);
    // The refusal is a null operation with the reason as the newest log line, before any step has
    // run.
    EXPECT_EQ(engine.scenes().unloadSceneAsync("Boot"), nullptr);
    EXPECT_EQ(engine.log().messages().back(),
              "Scene \"Boot\" cannot be unloaded: it is the only loaded scene");
}

}  // namespace
}  // namespace arl::testing

namespace arl::testing {
namespace {

// The list gives the progress after each frame, so its three entries mean three frames of work. A
// plain frame count would be stretched fourfold at Low priority. The loop ends once the operation
// is done, so the last 0.9 is read after the switch: progress does not go on to 1.
TEST(SceneLoadingSteps, ABuildEntryMayReportItsOwnProgressSteps) {
    Engine e;
    e.log().keepInMemory();
    e.scenes().addToBuild("A", nullptr, 1);
    e.scenes().addToBuild("B", nullptr, std::vector<float>{0.5f, 0.8f, 2.0f});
    e.scenes().openFirstScene(0);
    e.scenes().setBackgroundLoadingPriority(LoadingPriority::Low);  // steps ignore priority
    auto op = e.scenes().loadSceneAsync("B");
    std::vector<float> progress{op->progress()};
    while (!op->isDone() && progress.size() < 10) {
        e.step(kFrame);
        progress.push_back(op->progress());
    }
    // Steps above 0.9 count as 0.9; the switch comes the frame after.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.5f, 0.8f, 0.9f, 0.9f}));
}

}  // namespace
}  // namespace arl::testing

namespace arl::testing {
namespace {

// Starts a single-mode load of `scene` from a click on its object, or from its next
// Update once armed, and notes the frame it started in.
struct LoadStarter : Behaviour, PointerClickHandler {
    static constexpr std::string_view kTypeName = "LoadStarter";
    std::string scene;
    bool armed = false;
    std::shared_ptr<SceneOperation> op;
    std::uint64_t startFrame = 0;

    void onPointerClick(PointerEventData&) override { start(); }
    void Update() override {
        if (armed) start();
    }
    void start() {
        // Cleared first, so an armed starter begins one load and not another in each later Update.
        armed = false;
        // The same counter the fixture reads at the switch, so the two frames can be compared.
        startFrame = engine().time().frameCount;
        op = engine().scenes().loadSceneAsync(scene);
    }
};

struct SwitchCase {
    const char* name;
    const char* scene;
    bool fromClick;
    int framesToSwitch;  // after the frame the load started in
};
// GoogleTest finds this through the argument's namespace and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

// A load switches scenes at the earliest in the scene-loading moment of the frame after
// the one in which it reached 0.9, so 0.9 is seen at the end of at least one frame;
// whether an input handler (before that frame's scene loading) or Update (after it)
// started the load.
class SceneSwitchFrame : public UiTest, public ::testing::WithParamInterface<SwitchCase> {
public:
    // Runs one frame before any test body, so neither the click nor Update falls into the button's
    // first frame. The handler reads the frame and phase while the switch is under way, which no
    // check after the frame could do for the phase.
    SceneSwitchFrame() {
        engine.scenes().addToBuild("Instant", nullptr, 0);
        engine.scenes().addToBuild("Quick", nullptr, 1);
        starter = &box("Start", canvas, kButton, {100, 100}).addComponent<LoadStarter>();
        engine.scenes().sceneLoaded.add([this](Scene&, LoadSceneMode) {
            switchFrame = engine.time().frameCount;
            switchPhase = engine.phase();
        });
        frames(1);
    }

    static constexpr glm::vec2 kButton{200, 200};
    LoadStarter* starter = nullptr;  // goes with the scene it is in when the load switches
    std::uint64_t switchFrame = 0;
    FramePhase switchPhase = FramePhase::Idle;
};

TEST_P(SceneSwitchFrame, ComesInTheFrameAfterTheLoadReachedNinetyPercent) {
    const SwitchCase& c = GetParam();
    starter->scene = c.scene;
    if (c.fromClick) {
        tap(kButton);
    } else {
        starter->armed = true;
        frames(1);
    }
    // Copied out now, because the starter is destroyed with its scene at the switch; the shared
    // pointer keeps the operation readable after that. The start frame is read early for the same
    // reason.
    const std::shared_ptr<SceneOperation> op = starter->op;
    ASSERT_TRUE(op);
    const std::uint64_t started = starter->startFrame;
    std::vector<float> progressAtFrameEnd;
    // Notes the progress at the end of one frame before running the next. For Quick started from
    // Update in frame N, N ends at 0.0, N+1 does the work and ends at 0.9, and N+2 switches, which
    // is the 2 in its case.
    for (int i = 0; i < 4 && !op->isDone(); ++i) {
        progressAtFrameEnd.push_back(op->progress());
        frames(1);
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(switchFrame, started + c.framesToSwitch);
    EXPECT_EQ(switchPhase, FramePhase::SceneLoading);
    // Stops the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(progressAtFrameEnd.empty()) << "switched in the frame the load started";
    EXPECT_EQ(progressAtFrameEnd.back(), 0.9f) << "the frame before the switch ends at 0.9";
}

INSTANTIATE_TEST_SUITE_P(
    Starts, SceneSwitchFrame,
    ::testing::Values(
        // Ready at once: 0.9 in the start frame, wherever in it the load began.
        SwitchCase{"ReadyAtOnceFromAClick", "Instant", true, 1},
        SwitchCase{"ReadyAtOnceFromUpdate", "Instant", false, 1},
        // One frame of work: the click's own scene loading does it, Update's the next.
        SwitchCase{"OneFrameFromAClick", "Quick", true, 1},
        SwitchCase{"OneFrameFromUpdate", "Quick", false, 2}),
    [](const auto& tc) { return std::string(tc.param.name); });

// KeepAlive on an object deep in a hierarchy keeps the whole hierarchy, from its root,
// from its first frame on: not yet at creation, and through single-mode loads after.
TEST_F(SceneLoading, KeepAliveKeepsItsWholeHierarchyFromItsFirstFrame) {
    engine.scenes().openFirstScene(0);
    SceneObject& rig = engine.createObject("Rig");
    SceneObject& camera = engine.createObject("Camera", &rig);
    // The component sits on the deepest of three objects, so both parents have to move with it.
    engine.createObject("Target", &camera).addComponent<KeepAlive>();
    Scene& kept = engine.scenes().keepAliveScene();
    EXPECT_EQ(rig.scene().name(), "Boot");
    engine.step(kFrame);
    ASSERT_EQ(&rig.scene(), &kept);
    ASSERT_EQ(&camera.scene(), &kept);
    engine.scenes().loadSceneAsync("Topic");
    for (int i = 0; i < 3; ++i) engine.step(kFrame);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Topic");
    // Finding the target by its path from the root shows that the parent links came through the
    // load as well as the objects.
    EXPECT_EQ(engine.find("Rig/Camera/Target"), camera.findChild("Target"));
    EXPECT_EQ(engine.find("BootRoot"), nullptr);
}

}  // namespace
}  // namespace arl::testing
