/*
 * Feeds scripted events to the engine's input and checks what a game would read from it frame by
 * frame: buttons, axes, touches, taps, keys, acceleration and pointer samples. A test queues
 * events on the ScriptedInput, with nextFrame() dividing them into frames, and each engine step
 * then consumes one such frame. Queries therefore describe the latest step, and "went down" or
 * "went up" holds for that one frame. The last tests follow the same path outwards, to behaviours,
 * to the running state of the engine and to input sources added beside the script.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Both accessors go through the fixture's engine, so events queued on script() show up in input()
// only after the engine has stepped.
class InputTest : public EngineTest {
protected:
    Input& input() { return engine.input(); }
    ScriptedInput& script() { return engine.input().script(); }
};

// down / held / up of the primary button, as a string per frame: "D" went down, "H" held,
// "U" went up, "-" none of them.
std::string primaryState(Input& in) {
    // The letters can combine: a press frame reads "DH" because the button already counts as held
    // when it goes down, while a release frame reads "U" alone because it no longer does.
    std::string s;
    if (in.buttonWentDown(MouseButton::Primary)) s += 'D';
    if (in.buttonHeld(MouseButton::Primary)) s += 'H';
    if (in.buttonWentUp(MouseButton::Primary)) s += 'U';
    return s.empty() ? "-" : s;
}

struct ButtonCase {
    const char* name;
    std::function<void(ScriptedInput&)> script;  // lays out the frames
    std::vector<std::string> expected;           // primary state per frame
};

// Takes the parameter through WithParamInterface because InputTest already brings in the test base
// class, which TestWithParam would add a second time.
class InputButtons : public InputTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(InputButtons, PrimaryStatePerFrame) {
    // The whole script is queued before the first step; the loop below then plays it one frame at
    // a time.
    GetParam().script(script());
    std::vector<std::string> seen;
    // The expected list also sets how many frames run, so a trailing "-" proves that the release
    // is reported for one frame and not repeated.
    for (std::size_t i = 0; i < GetParam().expected.size(); ++i) {
        frames(1);
        seen.push_back(primaryState(input()));
    }
    EXPECT_EQ(seen, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, InputButtons,
    ::testing::Values(
        ButtonCase{"PressHoldRelease",
                   [](ScriptedInput& s) {
                       // Two nextFrame() calls in a row leave an empty frame between press and
                       // release, and that frame gives the plain "H".
                       s.pointerDown({10, 10}).nextFrame().nextFrame().pointerUp({10, 10});
                   },
                   {"DH", "H", "U", "-"}},
        // A release queued in the frame of its press waits for the next frame, so the
        // button is seen held once.
        ButtonCase{"PressAndReleaseInOneFrame",
                   [](ScriptedInput& s) {
                       s.pointerDown({10, 10}).pointerUp({10, 10});
                   },
                   {"DH", "U", "-"}},
        ButtonCase{"ReleaseThenPressInOneFrame",
                   [](ScriptedInput& s) {
                       // The second frame holds a release and then a press. The press is put off
                       // to the third frame, so the release is seen by itself as "U" before the
                       // next "DH".
                       s.pointerDown({0, 0}).nextFrame().pointerUp({0, 0}).pointerDown({0, 0});
                   },
                   {"DH", "U", "DH"}},
        ButtonCase{"StrayReleaseIsIgnored",
                   [](ScriptedInput& s) {
                       s.pointerUp({5, 5});
                   },
                   {"-", "-"}},
        // A touch is the primary button: the first finger presses it.
        ButtonCase{"TouchIsPrimary",
                   [](ScriptedInput& s) {
                       s.touchBegin(0, {50, 50}).nextFrame().touchMove(0, {60, 50}).nextFrame();
                       s.touchEnd(0, {60, 50});
                   },
                   {"DH", "H", "U", "-"}},
        // A second finger does not press again; the pointer goes when its own finger lifts.
        ButtonCase{"SecondFingerDoesNotPressAgain",
                   [](ScriptedInput& s) {
                       // Finger 1 lifts in the third frame while finger 0 stays down, so that
                       // frame still reads "H"; "U" comes only with finger 0 in the fourth.
                       s.touchBegin(0, {50, 50}).nextFrame().touchBegin(1, {90, 90}).nextFrame();
                       s.touchEnd(1, {90, 90}).nextFrame().touchEnd(0, {50, 50});
                   },
                   {"DH", "H", "H", "U"}},
        ButtonCase{"CancelledTouchReleases",
                   [](ScriptedInput& s) {
                       // A cancelled touch has no position to give, yet the button reads as going
                       // up just as with a normal lift.
                       s.touchBegin(3, {1, 1}).nextFrame().touchCancel(3);
                   },
                   {"DH", "U", "-"}}),
    CaseName{});

TEST_F(InputTest, EachMouseButtonHasItsOwnState) {
    script().pointerDown({0, 0}, MouseButton::Secondary);
    frames(1);
    EXPECT_TRUE(input().buttonWentDown(MouseButton::Secondary));
    EXPECT_FALSE(input().buttonHeld(MouseButton::Primary));
    EXPECT_FALSE(input().buttonHeld(MouseButton::Middle));
    script().pointerDown({0, 0}, MouseButton::Middle);
    frames(1);
    // Secondary got no event in this frame; it stays held from the frame before, but no longer
    // counts as having gone down.
    EXPECT_TRUE(input().buttonHeld(MouseButton::Secondary));
    EXPECT_FALSE(input().buttonWentDown(MouseButton::Secondary));
    EXPECT_TRUE(input().buttonWentDown(MouseButton::Middle));
}

TEST_F(InputTest, MouseAxesArePointerMovementTimesTheSetting) {
    // Gives the pointer a known starting place; the movement this frame causes is not checked.
    script().pointerMove({100, 200});
    frames(1);
    script().pointerMove({130, 180}).pointerMove({150, 170});  // the frame's total counts
    frames(1);
    EXPECT_EQ(input().pointerPosition(), glm::vec2(150, 170));
    // From x = 100 to 150 is 50 pixels, and 50 times the default scale of 0.1 is 5. For y, 200 to
    // 170 is -30, which gives -3.
    EXPECT_FLOAT_EQ(input().axis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(input().axis("Mouse Y"), -3.0f);
    frames(1);  // no movement
    EXPECT_FLOAT_EQ(input().axis("Mouse X"), 0.0f);

    // A changed scale applies to the next movement: 150 to 140 is -10 pixels, now reported as -10
    // instead of -1.
    input().settings().mouseAxisScale = 1.0f;
    script().pointerMove({140, 170});
    frames(1);
    EXPECT_FLOAT_EQ(input().axis("Mouse X"), -10.0f);
    EXPECT_THROW(input().axis("Horizontal"), std::invalid_argument);
}

TEST_F(InputTest, TouchMovesThePointerWithoutAJump) {
    script().pointerMove({0, 0});
    frames(1);
    script().touchBegin(0, {500, 800});
    frames(1);
    EXPECT_EQ(input().pointerPosition(), glm::vec2(500, 800));
    EXPECT_FLOAT_EQ(input().axis("Mouse X"), 0.0f);  // taking the pointer is no movement
    script().touchMove(0, {520, 790});
    frames(1);
    // Once the finger has the pointer its moves count like the mouse's: 20 pixels right and 10
    // down in y, times 0.1, give 2 and -1.
    EXPECT_FLOAT_EQ(input().axis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(input().axis("Mouse Y"), -1.0f);
}

// Four frames are queued: finger 7 begins; it moves while finger 2 begins; nothing happens; finger
// 7 ends. The blocks below step through them one by one.
TEST_F(InputTest, TouchPhasesAndMovementOverFrames) {
    script().touchBegin(7, {10, 10});
    script().nextFrame().touchMove(7, {15, 12}).touchBegin(2, {300, 300});
    script().nextFrame();
    script().nextFrame().touchEnd(7, {20, 12});

    frames(1);
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input().touch(0).deltaPosition, glm::vec2(0, 0));

    frames(1);
    ASSERT_EQ(input().touchCount(), 2);  // in the order the fingers came down
    EXPECT_EQ(input().touch(0).fingerId, 7);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input().touch(0).deltaPosition, glm::vec2(5, 2));
    EXPECT_EQ(input().touch(1).fingerId, 2);
    EXPECT_EQ(input().touch(1).phase, TouchPhase::Began);

    frames(1);
    // A finger without an event in the frame stays listed, with its phase set to Stationary and
    // its movement back to zero.
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input().touch(0).deltaPosition, glm::vec2(0, 0));

    frames(1);  // an ended touch is listed in the frame it ended
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Ended);
    // Lifting at a new place still counts as movement: from (15, 12) to (20, 12) is (5, 0).
    EXPECT_EQ(input().touch(0).deltaPosition, glm::vec2(5, 0));

    frames(1);
    ASSERT_EQ(input().touchCount(), 1);
    // The index is a place in the list, not a finger id: with finger 7 gone, finger 2 moves up
    // from index 1 to index 0.
    EXPECT_EQ(input().touch(0).fingerId, 2);
    EXPECT_THROW(input().touch(1), std::out_of_range);
}

// The end is held back one frame, as with a mouse button, so that code polling once a frame cannot
// miss a short touch.
TEST_F(InputTest, ATouchBeganAndEndedInOneFrameIsSeenBeginning) {
    script().touchBegin(0, {10, 10}).touchEnd(0, {10, 10});
    frames(1);
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Began);
    frames(1);
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Ended);
    frames(1);
    EXPECT_EQ(input().touchCount(), 0);
}

// A pointer sample as "ID WHAT": "D@X,Y" went down there, "U@X,Y" went up there, "X"
// cancelled, "held" none of them.
std::string sampleText(const PointerSample& s) {
    std::string what = "held";
    if (s.pressed) what = fmt::format("D@{},{}", s.pressPosition.x, s.pressPosition.y);
    // A release overwrites the press text, so a sample with both flags shows only how it ended.
    // The cancelled flag is read only together with the released one.
    if (s.released)
        what = s.canceled ? "X" : fmt::format("U@{},{}", s.releasePosition.x, s.releasePosition.y);
    return fmt::format("{} {}", s.pointerId, what);
}

std::vector<std::string> samplesOfNextFrame(Engine& engine) {
    // The step is part of the call, so each use in a test consumes one scripted frame.
    engine.step();
    std::vector<std::string> out;
    for (const PointerSample& s : engine.input().pointerSamples()) out.push_back(sampleText(s));
    return out;
}

// Mouse buttons appear under negative ids, here -2 for Secondary, which keeps them apart from
// finger ids. Finger 2 is listed before finger 0 because it touched first, not by number. A sample
// stays for the frame of its release and is gone in the next.
TEST_F(InputTest, PointerSamplesListHeldButtonsThenTouchesInTheOrderTheyCameDown) {
    script()
        .pointerDown({10, 20}, MouseButton::Secondary)
        .touchBegin(2, {100, 100})
        .touchBegin(0, {300, 300})
        .nextFrame()
        .touchEnd(2, {120, 100})
        .nextFrame()
        .pointerUp({40, 20}, MouseButton::Secondary)
        .touchCancel(0);
    EXPECT_THAT(samplesOfNextFrame(engine),
                ElementsAre("-2 D@10,20", "2 D@100,100", "0 D@300,300"));
    EXPECT_THAT(samplesOfNextFrame(engine), ElementsAre("-2 held", "2 U@120,100", "0 held"));
    EXPECT_THAT(samplesOfNextFrame(engine), ElementsAre("-2 U@40,20", "0 X"));
    EXPECT_THAT(samplesOfNextFrame(engine), IsEmpty());
}

struct TapCase {
    const char* name;
    float gap;         // seconds from the end of the first tap to the second touch
    glm::vec2 second;  // where the second touch begins; the first is at (100, 100)
    int expected;
};

class InputTaps : public InputTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(InputTaps, SecondTouchTapCount) {
    script().touchBegin(0, {100, 100}).nextFrame().touchEnd(0, {100, 100});
    frames(2, 0.05f);
    // The second frame is the one in which the first tap ended, so the touch is still listed and
    // can be read.
    ASSERT_EQ(input().touch(0).tapCount, 1);
    script().touchBegin(0, GetParam().second);
    // The gap is passed as the length of the frame in which the second touch begins, which puts
    // that touch exactly this long after the end of the first.
    frames(1, GetParam().gap);
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touch(0).tapCount, GetParam().expected);
}

// Both limits are tested from each side. A gap of 0.3 s still counts and 0.35 s does not; an
// offset of (24, 32) is 40 pixels and counts, while 41 pixels along x starts again at 1.
INSTANTIATE_TEST_SUITE_P(Rule, InputTaps,
                         ::testing::Values(TapCase{"Quick", 0.1f, {100, 100}, 2},
                                           TapCase{"AtTheTimeLimit", 0.3f, {100, 100}, 2},
                                           TapCase{"TooLate", 0.35f, {100, 100}, 1},
                                           TapCase{
                                               "NearEnough", 0.1f, {124, 132}, 2},  // 40 px away
                                           TapCase{"TooFar", 0.1f, {141, 100}, 1}),
                         CaseName{});

TEST_F(InputTest, TapsKeepCountingAndTheCountStaysWithTheTouch) {
    for (int i = 0; i < 3; ++i)
        script().touchBegin(0, {10, 10}).nextFrame().touchEnd(0, {10, 10}).nextFrame();
    std::vector<int> counts;
    // Each tap takes two frames, so the three touches begin in the first, third and fifth of these
    // six; the phase check skips the frames in which they end.
    for (int i = 0; i < 6; ++i) {
        frames(1);
        if (input().touchCount() == 1 && input().touch(0).phase == TouchPhase::Began)
            counts.push_back(input().touch(0).tapCount);
    }
    EXPECT_THAT(counts, ElementsAre(1, 2, 3));
    // A held touch keeps its count while it moves.
    script().touchBegin(0, {10, 10}).nextFrame().touchMove(0, {200, 200});
    // The fourth touch begins where the others did and so gets 4. The move of 190 pixels on each
    // axis comes later and does not matter, since the count is settled when the touch begins.
    frames(2);
    EXPECT_EQ(input().touch(0).tapCount, 4);
}

TEST_F(InputTest, KeysGoDownAreHeldAndGoUp) {
    script().keyDown(Key::W).keyDown(Key::W);  // a repeat changes nothing
    script().nextFrame().keyDown(Key::C);
    script().nextFrame().keyUp(Key::W).keyUp(Key::Q);  // a stray release is ignored
    frames(1);
    EXPECT_TRUE(input().keyWentDown(Key::W));
    EXPECT_TRUE(input().keyHeld(Key::W));
    EXPECT_TRUE(input().anyKeyWentDown());
    frames(1);
    EXPECT_FALSE(input().keyWentDown(Key::W));
    EXPECT_TRUE(input().keyHeld(Key::W));
    EXPECT_TRUE(input().keyWentDown(Key::C));
    frames(1);
    EXPECT_TRUE(input().keyWentUp(Key::W));
    EXPECT_FALSE(input().keyHeld(Key::W));
    EXPECT_FALSE(input().keyWentUp(Key::Q));
    // C is still held here, but only a new press counts, and this frame brings nothing but
    // releases.
    EXPECT_FALSE(input().anyKeyWentDown());
    frames(1);
    EXPECT_FALSE(input().keyWentUp(Key::W));
}

TEST_F(InputTest, AnyKeyIncludesMouseButtonsAndTouches) {
    script().pointerDown({0, 0}, MouseButton::Secondary);
    frames(1);
    EXPECT_TRUE(input().anyKeyWentDown());
    frames(1);
    // The button is still down; holding it does not count again.
    EXPECT_FALSE(input().anyKeyWentDown());
    script().touchBegin(0, {1, 1});
    frames(1);
    EXPECT_TRUE(input().anyKeyWentDown());
}

TEST(InputKeyNames, RoundTripIgnoringCase) {
    EXPECT_EQ(keyName(Key::UpArrow), "UpArrow");
    EXPECT_EQ(keyFromName("w"), Key::W);
    EXPECT_EQ(keyFromName("SPACE"), Key::Space);
    EXPECT_EQ(keyFromName("7"), Key::Digit7);
    EXPECT_EQ(keyFromName("None"), std::nullopt);
    EXPECT_EQ(keyFromName("Hyper"), std::nullopt);
    // Starts at 1, leaving out the key with value 0, and relies on the other keys being numbered
    // without gaps up to kKeyCount.
    for (int k = 1; k < kKeyCount; ++k)
        EXPECT_EQ(keyFromName(keyName(static_cast<Key>(k))), static_cast<Key>(k));
}

TEST_F(InputTest, AccelerationStartsFlatAndKeepsTheLastReading) {
    EXPECT_EQ(input().acceleration(), glm::vec3(0, 0, -1));
    // Two readings in one frame: the later one wins, and it then stays in force through frames
    // that bring none.
    script().acceleration({0.1f, -0.5f, -0.8f}).acceleration({0, -1, 0});
    frames(1);
    EXPECT_EQ(input().acceleration(), glm::vec3(0, -1, 0));
    frames(3);
    EXPECT_EQ(input().acceleration(), glm::vec3(0, -1, 0));
}

// Reads the input in Update, as behaviours do.
struct Watcher : Behaviour {
    static constexpr std::string_view kTypeName = "Watcher";
    std::vector<std::string> seen;
    void Update() override {
        seen.push_back(engine().input().buttonHeld(MouseButton::Primary) ? "held" : "-");
    }
    // Writes to the same list as Update, so the order of the pause callbacks against the updates
    // can be checked.
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
};

TEST_F(InputTest, ScriptedFramesReachBehavioursInOrder) {
    auto& w = object("W").addComponent<Watcher>();
    frames(1);  // Start
    // Drops whatever the starting frame recorded, so that the list holds only the scripted frames.
    w.seen.clear();
    script().pointerDown({1, 1}).nextFrame().pause().nextFrame();
    script().nextFrame().resume().pointerUp({1, 1});
    EXPECT_EQ(script().pendingFrames(), 4u);
    frames(5);
    // By frame: "held"; "pause", "held"; "held"; "resume", "-"; and "-" for the fifth, unscripted
    // one. The callback comes before that frame's Update, and Update goes on running during the
    // pause.
    EXPECT_THAT(w.seen, ElementsAre("held", "pause", "held", "held", "resume", "-", "-"));
    EXPECT_EQ(script().pendingFrames(), 0u);
}

TEST_F(InputTest, ScriptedQuitEndsTheLoop) {
    // The quit lies in the second frame, so the engine must still be running after the first step.
    script().nextFrame().quit();
    frames(1);
    EXPECT_TRUE(engine.isRunning());
    frames(1);
    EXPECT_FALSE(engine.isRunning());
}

// A source that stands in for a window: it delivers the same move every frame.
struct SteadyMover : InputSource {
    glm::vec2 at{0.0f};
    void collectFrame(std::vector<InputEvent>& out) override {
        // Adds up from frame to frame, so the pointer goes to x = 10, then 20, and so on.
        at += glm::vec2(10, 0);
        out.push_back(InputEvent::pointerMove(at));
    }
};

TEST_F(InputTest, AddedSourcesAreReadBeforeTheScript) {
    input().addSource(std::make_unique<SteadyMover>());
    frames(1);
    EXPECT_EQ(input().pointerPosition(), glm::vec2(10, 0));
    script().pointerMove({500, 500});  // the script comes after the source in the frame
    // The source reports (20, 0) in this frame too; the scripted position wins because it is
    // applied last.
    frames(1);
    EXPECT_EQ(input().pointerPosition(), glm::vec2(500, 500));
}

}  // namespace
}  // namespace arl::testing
