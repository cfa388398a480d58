/*
 * Reads animator controllers written as JSON and compares either the asset they make or the exact
 * texts of their faults. kBoat serves twice: readAsset turns its bytes into a controller on its
 * own, and checkContent meets it inside a whole in-memory content, where a scene puts it on two
 * objects. The faulty controllers form a table that one parameterised test runs through. A fault
 * text holds the file, the line and the path of the member, so moving a line break inside a JSON
 * text changes what is expected.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/animation/animator_controller.h"
#include "platform/content/content_check.h"
#include "support/case_names.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The boat: "friction" plays the pull with friction, whose end calls an operation.
constexpr std::string_view kBoat = R"({"kind": "AnimatorController",
  "parameters": {"friction": {"type": "bool"}, "speed": {"type": "float", "default": 1.5},
                 "laps": {"type": "int", "default": 2}},
  "clips": {
    "Pull": {"curves": [{"path": "Hull", "property": "localPosition",
                         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 4, "value": [0, 0, 6]}]}],
             "events": [{"time": 4, "function": "AnimationWithFrictionEnd"}]},
    "Bob": {"length": 2, "loop": true, "rootMotion": [0, 0, 0.5]}
  },
  "states": [
    {"name": "Rest", "clip": "Bob", "transitions": [
      {"to": "Pull", "conditions": [{"parameter": "friction", "is": "true"}]}]},
    {"name": "Pull", "clip": "Pull", "speed": 2, "transitions": [
      {"to": "Rest", "exitTime": 1, "duration": 0.25}]}
  ],
  "defaultState": "Rest"})";

// The bytes are handed over directly and the path serves to name the asset: kBoat has no "name",
// so the last part of "animators/boat" becomes it.
TEST_F(ContentTest, AnAnimatorControllerReadsWithItsDefaults) {
    const auto found = folder().readAsset("animators/boat", kBoat, errors);
    // Stops here on a fault, so that its text is shown rather than a failed cast further down.
    ASSERT_THAT(texts(errors), IsEmpty());
    const auto* boat = dynamic_cast<AnimatorController*>(found.asset);
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(boat->name, "boat");
    // Parameters keep the order of the file, not of the alphabet: "speed" is at 1 and "laps" at 2.
    // "friction" gives no default and gets false.
    ASSERT_EQ(boat->parameters.size(), 3u);
    EXPECT_EQ(boat->parameters[0].defaultValue, AnimatorValue(false));
    EXPECT_EQ(boat->parameters[1].defaultValue, AnimatorValue(1.5f));
    EXPECT_EQ(boat->parameters[2].defaultValue, AnimatorValue(std::int32_t{2}));
    // A clip without a length lasts until its last key or event.
    EXPECT_EQ(boat->clips[0].length, 4.0f);
    EXPECT_TRUE(boat->clips[1].loop);
    EXPECT_EQ(boat->states[1].speed, 2.0f);
    // States refer to each other by index. "Rest" names "Pull" before "Pull" is declared, so a
    // target may come later in the list; it resolves to 1, its place among the states.
    EXPECT_EQ(boat->states[0].transitions[0].to, 1u);
    EXPECT_EQ(boat->states[1].transitions[0].exitTime, 1.0f);
    EXPECT_EQ(boat->defaultState, 0u);
}

// One faulty controller and the single fault it must give. gtest needs the generated test names to
// be unique and made of letters, digits and underscores, which the names in the table keep to.
struct FaultCase {
    const char* name;
    const char* json;  // the controller's members
    const char* fault;
};

// ContentTest already is a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class ControllerFaults : public ContentTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ControllerFaults, AreReportedWhereTheyAreAndMakeNoAsset) {
    const FaultCase& c = GetParam();
    const auto found = folder().readAsset(
        "animators/a", fmt::format(R"({{"kind": "AnimatorController", {}}})", c.json), errors);
    // Matches the complete list: a follow-on fault caused by the first one would fail the case
    // too.
    EXPECT_THAT(texts(errors), ElementsAre(c.fault));
    EXPECT_EQ(found.asset, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerFaults,
    ::testing::Values(
        FaultCase{"UnknownParameter",
                  R"("parameters": {"Switch": {"type": "bool"}},
  "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Swich", "is": "true"}]}]}])",
                  "assets/animators/a.json:2: states[0].transitions[0].conditions[0].parameter: no "
                  "parameter \"Swich\"; did you mean \"Switch\"?"},
        FaultCase{
            "ABoolComparedAsANumber",
            R"("parameters": {"Switch": {"type": "bool"}},
  "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Switch", "is": "greater", "value": 1}]}]}])",
            "assets/animators/a.json:2: states[0].transitions[0].conditions[0].is: \"greater\" "
            "does not test the bool parameter \"Switch\"; it takes true, false"},
        FaultCase{
            "AFloatComparedForEquality",
            R"("parameters": {"x": {"type": "float"}},
  "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "x", "is": "equals", "value": 1}]}]}])",
            "assets/animators/a.json:2: states[0].transitions[0].conditions[0].is: \"equals\" "
            "does not test the float parameter \"x\"; it takes greater, less"},
        FaultCase{
            "ATransitionToAnUnknownState",
            R"("parameters": {"go": {"type": "bool"}},
  "states": [{"name": "Idle", "transitions": [{"to": "Idel", "conditions": [{"parameter": "go", "is": "true"}]}]}])",
            "assets/animators/a.json:2: states[0].transitions[0].to: no state \"Idel\"; did you "
            "mean \"Idle\"?"},
        FaultCase{"AnUnknownClip", R"("states": [{"name": "Idle", "clip": "Idle"}])",
                  "assets/animators/a.json:1: states[0].clip: no clip \"Idle\""},
        FaultCase{
            "ATransitionTakenAtOnce", R"("states": [{"name": "A", "transitions": [{"to": "A"}]}])",
            "assets/animators/a.json:1: states[0].transitions[0]: a transition needs conditions "
            "or an exit time, or it is taken at once"},
        // The name is read before the controller is made, so a faulty one makes none.
        FaultCase{"ANameThatIsNoText", R"("name": 3, "states": [{"name": "A"}])",
                  "assets/animators/a.json:1: name: expected a string"},
        FaultCase{"NoStates", R"("states": [])",
                  "assets/animators/a.json:1: states: a controller needs at least one state"},
        FaultCase{"ALoopWithoutLength",
                  R"("clips": {"Spin": {"loop": true}}, "states": [{"name": "A", "clip": "Spin"}])",
                  "assets/animators/a.json:1: clips.Spin: a looping clip needs a length above 0"},
        FaultCase{
            "AnEventPastTheEnd",
            R"("clips": {"Spin": {"length": 1, "events": [{"time": 2, "function": "F"}]}},
  "states": [{"name": "A", "clip": "Spin"}])",
            "assets/animators/a.json:1: clips.Spin.length: the clip is 1 s long, shorter than "
            "its last event at 2 s"},
        FaultCase{
            "AnUnknownProperty",
            R"("clips": {"Spin": {"curves": [{"property": "localRotation", "keys": [{"time": 0, "value": [0, 0, 0]}]}]}},
  "states": [{"name": "A", "clip": "Spin"}])",
            "assets/animators/a.json:1: clips.Spin.curves[0].property: unknown property "
            "\"localRotation\"; did you mean \"localPosition\"?"},
        FaultCase{
            "KeysOutOfOrder",
            R"("clips": {"Spin": {"curves": [{"property": "localScale", "keys": [{"time": 1, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 2, 2]}]}]}},
  "states": [{"name": "A", "clip": "Spin"}])",
            "assets/animators/a.json:1: clips.Spin.curves[0].keys[1].time: keys go in time order"}),
    CaseName());

// A controller that reads without faults can still be wrong for the object it is put on, which
// takes the scene to find out. The event is looked up among the behaviours of the object with the
// Animator, and the fault is placed at that component's "controller", not in the controller's
// file. The 4 s is the event's own time in the clip; the state's speed of 2 does not change it.
TEST(AnimatorCheck, EventsNeedAnOperationOnEveryObjectThatPlaysTheController) {
    auto types = testTypes();
    // The build entry gives no "file", so "Lake" is read from scenes/Lake.json. "Boat" has another
    // behaviour beside its Animator and "Raft" has none, which covers both ways of lacking the
    // operation.
    const std::map<std::string, std::string> files{
        {"build.json", R"({"scenes": [{"name": "Lake"}]})"},
        {"assets/animators/boat.json", std::string(kBoat)},
        {"scenes/Lake.json", R"({"objects": [
  {"name": "Boat", "components": [{"type": "Animator", "controller": "animators/boat"},
                                  {"type": "Sample"}]},
  {"name": "Raft", "components": [{"type": "Animator", "controller": "animators/boat"}]}
]})"},
    };
    // Sample declares no AnimationWithFrictionEnd either: both objects are reported.
    EXPECT_THAT(texts(checkContent(types, std::make_shared<MemorySource>(files)).errors),
                ElementsAre("scenes/Lake.json:2: objects[0].components[0].controller: clip "
                            "\"Pull\" calls \"AnimationWithFrictionEnd\" at 4 s, which no "
                            "behaviour on \"Boat\" declares",
                            "scenes/Lake.json:4: objects[1].components[0].controller: clip "
                            "\"Pull\" calls \"AnimationWithFrictionEnd\" at 4 s, which no "
                            "behaviour on \"Raft\" declares"));
}

}  // namespace
}  // namespace arl::testing
