#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/step_list.h"
#include "platform/core/time.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "support/animator_fixture.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"
#include "support/math_expect.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A switch: "Switch" true closes it, false opens it; closing turns the lever over 0.5 s
// and tints the lamp.
constexpr std::string_view kSwitch = R"({"kind": "AnimatorController",
  "parameters": {"Switch": {"type": "bool"}},
  "clips": {
    "Close": {"curves": [
      {"path": "Lever", "property": "localEulerAngles",
       "keys": [{"time": 0, "value": [0, 0, 40]}, {"time": 0.5, "value": [0, 0, 0]}]},
      {"path": "Lamp", "property": "material._Glow",
       "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]},
      {"path": "Lamp", "property": "material._Color",
       "keys": [{"time": 0, "value": "#000000ff"}, {"time": 0.5, "value": "#ff0000ff"}]}
    ]}
  },
  "states": [
    {"name": "Open", "transitions": [{"to": "Closed", "conditions": [{"parameter": "Switch", "is": "true"}]}]},
    {"name": "Closed", "clip": "Close",
     "transitions": [{"to": "Open", "conditions": [{"parameter": "Switch", "is": "false"}]}]}
  ]})";

class AnimatorTest : public EngineTest {
protected:
    // Parses the JSON with the test's own engine and attaches the result to the object. No frame
    // runs here, so a test can still set parameters before the first step.
    Animator& animated(SceneObject& o, std::string_view json) {
        return addAnimator(o, readController(engine, json));
    }
};

TEST_F(AnimatorTest, ParametersDriveTheStatesAndTheClipPosesChildrenAndTheirOwnMaterial) {
    // The curves find their targets by path from the animated object, so the children's names must
    // match "Lever" and "Lamp" in the controller.
    SceneObject& root = object("Switch");
    SceneObject& lever = object("Lever", &root);
    SceneObject& lamp = object("Lamp", &root);
    Material shared("Bulb");
    auto& bulb = lamp.addComponent<MeshRenderer>();
    bulb.setSharedMaterial(&shared);
    Animator& animator = animated(root, kSwitch);

    EXPECT_EQ(animator.stateName(), "");  // nothing before the first step
    frames(1);
    EXPECT_EQ(animator.stateName(), "Open");
    animator.setBool("Switch", true);
    frames(1);  // the transition is taken; the new state starts at its clip's first key
    EXPECT_EQ(animator.stateName(), "Closed");
    expectVecNear(lever.transform().localEulerAngles(), {0.0f, 0.0f, 40.0f}, 1e-4f);

    // The clip began at time 0 on the frame that took the transition, so 15 more frames put it at
    // 0.25 s of 0.5 s: the angle falls from 40 to 20, while the glow and the red channel rise from
    // 0 to 0.5.
    frames(15);  // a quarter of a second in: halfway along every curve, linearly
    expectVecNear(lever.transform().localEulerAngles(), {0.0f, 0.0f, 20.0f}, 1e-3f);
    EXPECT_NEAR(bulb.material().getFloat("_Glow"), 0.5f, 1e-5f);
    EXPECT_NEAR(bulb.material().getColor("_Color").x, 0.5f, 1e-5f);
    EXPECT_FALSE(shared.hasProperty("_Glow"));  // the shared asset stays as it was

    frames(60);  // past the end, a clip that does not loop holds its last keys
    expectVecNear(lever.transform().localEulerAngles(), {0.0f, 0.0f, 0.0f}, 1e-4f);
    EXPECT_EQ(bulb.material().getFloat("_Glow"), 1.0f);

    animator.setBool("Switch", false);
    frames(1);
    EXPECT_EQ(animator.stateName(), "Open");
    EXPECT_THAT(messages(), IsEmpty());
}

// `parameter` is a whole JSON object, but `condition` is a fragment without braces, because the
// test pastes it into an object that already holds the parameter's name.
struct ConditionCase {
    const char* name;
    const char* parameter;  // the parameter's declaration
    const char* condition;  // "is" and "value"
    AnimatorValue value;    // set before the step
    bool taken;
};

class AnimatorConditions : public AnimatorTest,
                           public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditions, ATransitionIsTakenExactlyWhenItsConditionHolds) {
    const ConditionCase& c = GetParam();
    // Doubled braces come out of `fmt::format` as single ones; the two plain `{}` take the
    // declaration and the condition. For FloatLess the condition becomes {"parameter": "p", "is":
    // "less", "value": 0.5}.
    Animator& animator = animated(object("A"), fmt::format(R"({{"kind": "AnimatorController",
  "parameters": {{"p": {}}},
  "states": [{{"name": "From", "transitions": [{{"to": "To", "conditions": [{{"parameter": "p", {}}}]}}]}},
             {{"name": "To"}}]}})",
                                                           c.parameter, c.condition));
    std::visit(
        [&](auto v) {
            using V = decltype(v);
            // The setter follows the exact type held in the case, and whatever is neither bool nor
            // float goes to `setInteger`. A case's value must therefore have the type its
            // parameter declares, or the setter is refused and the value stays unchanged.
            if constexpr (std::is_same_v<V, bool>)
                animator.setBool("p", v);
            else if constexpr (std::is_same_v<V, float>)
                animator.setFloat("p", v);
            else
                animator.setInteger("p", v);
        },
        c.value);
    // Two steps give a condition that should fail a second chance to be taken wrongly. "To" has no
    // transitions out, so once reached it stays.
    frames(1);
    frames(1);
    EXPECT_EQ(animator.stateName(), c.taken ? "To" : "From");
}

// The value set by the test replaces any default: FloatLess starts at 1 and passes because 0.25 is
// below 0.5. The threshold case uses 0.5 on both sides, a number floats hold exactly, so it pins
// "greater" as a strict comparison.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorConditions,
    ::testing::Values(
        ConditionCase{"BoolTrue", R"({"type": "bool"})", R"("is": "true")", true, true},
        ConditionCase{"BoolTrueUnset", R"({"type": "bool"})", R"("is": "true")", false, false},
        ConditionCase{"BoolFalseByDefault", R"({"type": "bool", "default": true})",
                      R"("is": "false")", true, false},
        ConditionCase{"FloatGreater", R"({"type": "float"})", R"("is": "greater", "value": 0.5)",
                      0.75f, true},
        ConditionCase{"FloatNotGreaterAtTheThreshold", R"({"type": "float"})",
                      R"("is": "greater", "value": 0.5)", 0.5f, false},
        ConditionCase{"FloatLess", R"({"type": "float", "default": 1})",
                      R"("is": "less", "value": 0.5)", 0.25f, true},
        ConditionCase{"IntEquals", R"({"type": "int"})", R"("is": "equals", "value": 3)",
                      std::int32_t{3}, true},
        ConditionCase{"IntNotEquals", R"({"type": "int"})", R"("is": "notEquals", "value": 3)",
                      std::int32_t{3}, false},
        ConditionCase{"IntGreater", R"({"type": "int"})", R"("is": "greater", "value": 2)",
                      std::int32_t{3}, true}),
    CaseName());

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipAndADurationDelaysTheCut) {
    Animator& animator = animated(object("A"), R"({"kind": "AnimatorController",
  "clips": {"Intro": {"length": 1}},
  "states": [{"name": "Intro", "clip": "Intro", "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0.5}]},
             {"name": "Idle"}]})");
    // The one-second clip reaches its exit time on frame 60, and the 0.5 s duration adds 30
    // frames, so the state changes on frame 90. Until then `stateName()` goes on giving the state
    // being left.
    frames(59);
    EXPECT_EQ(animator.stateName(), "Intro");
    frames(1);  // the clip has played once: the cut is under way
    EXPECT_EQ(animator.stateName(), "Intro");
    frames(29);
    EXPECT_EQ(animator.stateName(), "Intro");
    frames(1);  // half a second later
    EXPECT_EQ(animator.stateName(), "Idle");
}

// The curve has no path, so it moves the animated object itself. If the transition were taken
// again on each step while "hurt" holds, the clip would stay at its first key and y near 0; 30
// frames of undisturbed play bring it to -0.5.
TEST_F(AnimatorTest, AnyStateTransitionsNeverRestartTheStateThatPlays) {
    SceneObject& faller = object("A");
    Animator& animator = animated(faller, R"({"kind": "AnimatorController",
  "parameters": {"hurt": {"type": "bool"}},
  "clips": {"Fall": {"curves": [{"property": "localPosition",
      "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, -1, 0]}]}]}},
  "states": [{"name": "Walk"}, {"name": "Fall", "clip": "Fall"}],
  "anyState": [{"to": "Fall", "conditions": [{"parameter": "hurt", "is": "true"}]}]})");
    animator.setBool("hurt", true);
    frames(1);
    EXPECT_EQ(animator.stateName(), "Fall");
    frames(30);  // the condition still holds, and the fall goes on
    EXPECT_NEAR(faller.transform().localPosition().y, -0.5f, 1e-4f);
}

// Notes the operations animation events call.
class Listener : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Listener";
    std::vector<std::string> heard;
    // The bound names are what a clip's "function" is matched against. "Boom" throws on purpose,
    // to exercise the path that catches and reports it.
    void describe(Reflector& r) override {
        r.bind("Step", [this] { heard.push_back("Step"); });
        r.bind("End", [this] { heard.push_back("End"); });
        r.bind("Boom", [] { throw std::runtime_error("boom"); });
    }
};

TEST_F(AnimatorTest, EventsCallTheirOperationOncePerPlayIncludingAtTheClipsEnds) {
    SceneObject& walker = object("Walker");
    auto& listener = walker.addComponent<Listener>();
    animated(walker, R"({"kind": "AnimatorController",
  "clips": {"Walk": {"length": 0.5, "loop": true,
                     "events": [{"time": 0, "function": "Step"}, {"time": 0.5, "function": "End"}]}},
  "states": [{"name": "Walk", "clip": "Walk"}]})");
    frames(1);
    EXPECT_THAT(listener.heard, ElementsAre("Step"));
    // Frame 30 lands on 0.5 s, where the end of one play and the start of the next coincide. "End"
    // must come before the new "Step", and neither may be dropped or doubled at the seam.
    frames(29);  // the first play ends and the second begins in the same moment
    EXPECT_THAT(listener.heard, ElementsAre("Step", "End", "Step"));
    frames(30);
    EXPECT_THAT(listener.heard, ElementsAre("Step", "End", "Step", "End", "Step"));
    EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(AnimatorTest, AnEventNoBehaviourAnswersWritesALineAndAThrowingOneIsCaught) {
    SceneObject& walker = object("Walker");
    auto& listener = walker.addComponent<Listener>();
    animated(walker, R"({"kind": "AnimatorController",
  "clips": {"Once": {"events": [{"time": 0.1, "function": "Missing"},
                                {"time": 0.1, "function": "Boom"},
                                {"time": 0.2, "function": "End"}]}},
  "states": [{"name": "Once", "clip": "Once"}]})");
    // Twenty frames are about 0.33 s, past all three events. "End" at 0.2 s is still heard, which
    // shows that neither the unanswered event nor the exception stops the ones after it.
    frames(20);
    EXPECT_THAT(messages(), ElementsAre("Animator on \"Walker\": no behaviour on it has the "
                                        "operation \"Missing\" that clip \"Once\" calls"));
    EXPECT_THAT(errors(), ElementsAre("boom [Listener.Boom on \"Walker\"]"));
    EXPECT_THAT(listener.heard, ElementsAre("End"));
}

TEST_F(AnimatorTest, UnknownParametersAndWrongTypesWriteOneLineAndChangeNothing) {
    Animator& animator = animated(object("Switch"), kSwitch);
    animator.setBool("Swich", true);
    animator.setFloat("Switch", 1.0f);
    // A refused read gives false or 0 and writes its own line, so the four lines below are two
    // from the setters and two from the getters. The last read is valid, adds none, and shows that
    // the refused float left the bool alone.
    EXPECT_FALSE(animator.getBool("Swich"));
    EXPECT_EQ(animator.getInteger("Switch"), 0);
    EXPECT_FALSE(animator.getBool("Switch"));
    EXPECT_THAT(
        messages(),
        ElementsAre("Animator on \"Switch\" has no parameter \"Swich\"",
                    "Animator on \"Switch\": parameter \"Switch\" is of type bool, not float",
                    "Animator on \"Switch\" has no parameter \"Swich\"",
                    "Animator on \"Switch\": parameter \"Switch\" is of type bool, not int"));

    // Without a controller every name is unknown, and stepping does nothing.
    auto& bare = object("Bare").addComponent<Animator>();
    bare.setBool("Switch", true);
    frames(2);
    EXPECT_EQ(bare.stateName(), "");
    EXPECT_EQ(messages().back(), "Animator on \"Bare\" has no parameter \"Switch\"");
}

TEST_F(AnimatorTest, DampedFloatsApproachTheirTargetWithoutPassingIt) {
    Animator& animator = animated(object("A"), R"({"kind": "AnimatorController",
  "parameters": {"x": {"type": "float", "default": 1}}, "states": [{"name": "Idle"}]})");
    // The arguments are target, damping time and frame time. Each call moves the value only part
    // of the way, so it must be repeated every frame; this call and the 29 in the loop cover 0.5
    // s.
    animator.setFloat("x", 0.0f, 0.05f, kFrame);
    float last = animator.getFloat("x");
    EXPECT_GT(last, 0.5f);  // a frame is a third of the damping time
    EXPECT_LT(last, 1.0f);
    for (int i = 1; i < 30; ++i) {
        animator.setFloat("x", 0.0f, 0.05f, kFrame);
        const float x = animator.getFloat("x");
        EXPECT_LE(x, last) << "frame " << i;
        EXPECT_GE(x, 0.0f) << "frame " << i;
        last = x;
    }
    EXPECT_LT(last, 1e-3f);  // ten damping times later it is all but there
    // A damping time of 0 sets the value outright; a frame time of 0 leaves it.
    animator.setFloat("x", 0.5f, 0.0f, kFrame);
    EXPECT_EQ(animator.getFloat("x"), 0.5f);
    animator.setFloat("x", 1.0f, 0.05f, 0.0f);
    EXPECT_EQ(animator.getFloat("x"), 0.5f);
}

// The root motion is 1.5 along the object's own z over the one-second clip, or 0.025 a frame and
// 0.75 in 30 frames.
constexpr std::string_view kStride = R"({"kind": "AnimatorController",
  "clips": {"Walk": {"length": 1, "loop": true, "rootMotion": [0, 0, 1.5]}},
  "states": [{"name": "Walk", "clip": "Walk"}]})";

// Takes the root motion itself, as a character moved by its navigation agent does.
class Mover : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Mover";
    glm::vec3 moved{0.0f};
    // Adds up one step's change at a time. The animator is used without a null check, so this
    // behaviour must sit on an object that has one.
    void OnAnimatorMove() override { moved += object().getComponent<Animator>()->deltaPosition(); }
};

TEST_F(AnimatorTest, RootMotionMovesTheObjectAlongItsFacingUnlessABehaviourTakesIt) {
    SceneObject& walker = object("Walker");
    walker.transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // facing +x
    Animator& animator = animated(walker, kStride);
    frames(30);
    // Without applying root motion the change is reported but nothing moves.
    expectVecNear(animator.deltaPosition(), {1.5f * kFrame, 0.0f, 0.0f}, 1e-5f);
    expectVecNear(walker.transform().position(), glm::vec3(0.0f), 1e-6f);

    animator.setApplyRootMotion(true);
    frames(30);
    expectVecNear(walker.transform().position(), {0.75f, 0.0f, 0.0f}, 1e-4f);

    // Root motion is still switched on here, but the behaviour's presence hands the movement over:
    // the walker stays at 0.75 while the next 30 frames' travel gathers in `moved`.
    auto& mover = walker.addComponent<Mover>();
    frames(30);
    expectVecNear(walker.transform().position(), {0.75f, 0.0f, 0.0f}, 1e-4f);
    expectVecNear(mover.moved, {0.75f, 0.0f, 0.0f}, 1e-4f);
}

// Who takes the root motion follows the object's behaviours as they change: one with
// OnAnimatorMove that is enabled late takes it from then on, and once it is destroyed
// the animator moves the object again.
TEST_F(AnimatorTest, RootMotionGoesToWhicheverBehaviourHasOnAnimatorMoveAsTheyChange) {
    SceneObject& walker = object("Walker");
    walker.transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // facing +x
    auto& mover = walker.addComponent<Mover>();
    mover.setEnabled(false);
    Animator& animator = animated(walker, kStride);
    animator.setApplyRootMotion(true);
    frames(30);
    expectVecNear(walker.transform().position(), {0.75f, 0.0f, 0.0f}, 1e-4f);

    mover.setEnabled(true);
    frames(30);
    expectVecNear(walker.transform().position(), {0.75f, 0.0f, 0.0f}, 1e-4f);
    expectVecNear(mover.moved, {0.75f, 0.0f, 0.0f}, 1e-4f);

    engine.destroy(mover);
    frames(30);
    expectVecNear(walker.transform().position(), {1.5f, 0.0f, 0.0f}, 1e-4f);
}

TEST_F(AnimatorTest, OnlyEnabledAnimatorsStepAndAnEngineWithoutThemHasAnEmptyList) {
    EXPECT_EQ(engine.animators().size(), 0u);
    SceneObject& walker = object("Walker");
    Animator& animator = animated(walker, kStride);
    animator.setApplyRootMotion(true);
    EXPECT_EQ(engine.animators().size(), 1u);
    animator.setEnabled(false);
    // Had it been stepped, the walker would have travelled 0.75 in these frames, so a position
    // still at zero proves that the disabled animator was skipped.
    frames(30);
    expectVecNear(walker.transform().position(), glm::vec3(0.0f), 1e-6f);
    EXPECT_EQ(engine.animators().size(), 0u);
}

// Frame times are floats, so their sums fall a hair short of the times they are meant to
// reach: 25 frames of 0.02 s, 3 of 0.1 s. Such a time counts as reached in that frame.
TEST_F(AnimatorTest, TimesReachedOnlyByRoundingCountAsReachedOnce) {
    SceneObject& walker = object("Walker");
    auto& listener = walker.addComponent<Listener>();
    animated(walker, R"({"kind": "AnimatorController",
  "clips": {"Walk": {"length": 1, "events": [{"time": 0.5, "function": "Step"}]}},
  "states": [{"name": "Walk", "clip": "Walk"}]})");
    frames(24, 0.02f);
    EXPECT_THAT(listener.heard, IsEmpty());
    frames(1, 0.02f);
    EXPECT_THAT(listener.heard, ElementsAre("Step"));
    frames(5, 0.02f);
    EXPECT_THAT(listener.heard, ElementsAre("Step")) << "an event is called once per play";

    // A cut of 0.3 s that began in the first frame is done after three frames more.
    Animator& animator = animated(object("Switch"), R"({"kind": "AnimatorController",
  "parameters": {"Switch": {"type": "bool"}},
  "states": [{"name": "Off", "transitions": [{"to": "On", "duration": 0.3,
                "conditions": [{"parameter": "Switch", "is": "true"}]}]},
             {"name": "On"}]})");
    animator.setBool("Switch", true);
    frames(3, 0.1f);
    EXPECT_EQ(animator.stateName(), "Off");
    frames(1, 0.1f);
    EXPECT_EQ(animator.stateName(), "On");

    // An exit time of one play of a 0.3 s clip is reached in the third frame of 0.1 s.
    Animator& intro = animated(object("Intro"), R"({"kind": "AnimatorController",
  "clips": {"Intro": {"length": 0.3}},
  "states": [{"name": "Intro", "clip": "Intro", "transitions": [{"to": "Idle", "exitTime": 1}]},
             {"name": "Idle"}]})");
    frames(2, 0.1f);
    EXPECT_EQ(intro.stateName(), "Intro");
    frames(1, 0.1f);
    EXPECT_EQ(intro.stateName(), "Idle");
}

// Gives its animator another controller, or none, from an animation event.
class Swapper : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Swapper";
    AnimatorController* next = nullptr;
    std::vector<std::string> heard;
    void describe(Reflector& r) override {
        r.bind("Swap", [this] {
            heard.push_back("Swap");
            object().getComponent<Animator>()->setController(next);
        });
        r.bind("After", [this] { heard.push_back("After"); });
    }
};

// An event that changes the controller ends the old clip's events and steps at once; the
// animator goes on with what it was given.
TEST_F(AnimatorTest, AnEventThatChangesTheControllerEndsTheOldClipsStep) {
    constexpr std::string_view kSwapping = R"({"kind": "AnimatorController",
  "clips": {"Go": {"length": 1, "events": [{"time": 0.1, "function": "Swap"},
                                           {"time": 0.1, "function": "After"}]}},
  "states": [{"name": "Go", "clip": "Go", "transitions": [{"to": "Gone", "exitTime": 0}]},
             {"name": "Gone"}]})";
    for (const bool toNone : {false, true}) {
        SCOPED_TRACE(toNone ? "to none" : "to another");
        SceneObject& o = object("Swapping");
        auto& swapper = o.addComponent<Swapper>();
        animated(o, kSwapping);
        if (!toNone) swapper.next = &readController(engine, kSwitch, "animators/other");
        frames(1, 0.1f);
        EXPECT_THAT(swapper.heard, ElementsAre("Swap"));
        frames(2, 0.1f);
        EXPECT_EQ(o.getComponent<Animator>()->stateName(), toNone ? "" : "Open");
        engine.destroy(o);
        frames(1);
    }
}

// A behaviour destroyed this frame hears no more events; with none left to hear one, the
// animator says so.
TEST_F(AnimatorTest, ABehaviourBeingDestroyedHearsNoEvent) {
    SceneObject& walker = object("Walker");
    auto& listener = walker.addComponent<Listener>();
    animated(walker, R"({"kind": "AnimatorController",
  "clips": {"Walk": {"length": 1, "events": [{"time": 0, "function": "Step"}]}},
  "states": [{"name": "Walk", "clip": "Walk"}]})");
    engine.destroy(listener);
    frames(1);
    EXPECT_THAT(messages(), ElementsAre("Animator on \"Walker\": no behaviour on it has the "
                                        "operation \"Step\" that clip \"Walk\" calls"));
}

}  // namespace
}  // namespace arl::testing
