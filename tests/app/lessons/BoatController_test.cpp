/*
 * Checks how a boat's controller and its animator work together: the controller sets the friction
 * parameter, the animator changes state on it, and an event at the end of the clip calls back into
 * the controller, which unlocks the other button.
 */
#include <gtest/gtest.h>

#include "app/lessons/BoatController.h"
#include "support/animator_fixture.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using app::BoatController;

// The pull with friction lasts 2 s and calls AnimationWithFrictionEnd at its end.
constexpr std::string_view kBoat = R"({"kind": "AnimatorController",
  "parameters": {"friction": {"type": "bool"}},
  "clips": {"Friction": {"length": 2, "events": [{"time": 2, "function": "AnimationWithFrictionEnd"}]}},
  "states": [
    {"name": "Free", "transitions": [{"to": "Friction", "conditions": [{"parameter": "friction", "is": "true"}]}]},
    {"name": "Friction", "clip": "Friction",
     "transitions": [{"to": "Free", "conditions": [{"parameter": "friction", "is": "false"}]}]}
  ]})";

class BoatTest : public EngineTest {
protected:
    BoatTest() {
        without = &object("WithoutFriction").addComponent<Button>();
        without->setInteractable(false);  // as the scene authors it
        SceneObject& boat = object("Boat");
        animator = &addAnimator(boat, readController(engine, kBoat));
        controller = &boat.addComponent<BoatController>();
        controller->without_friction = without;
        frames(1, 0.25f);
    }
    Button* without = nullptr;
    Animator* animator = nullptr;
    BoatController* controller = nullptr;
};

TEST_F(BoatTest, TheFrictionAnimationsEndEventMakesTheOtherButtonInteractable) {
    controller->withFriction();
    frames(1, 0.25f);
    EXPECT_EQ(animator->stateName(), "Friction");
    // The frame before this one was spent entering the state, so the clip counts from here: 7
    // frames of 0.25 s reach 1.75 s, and the eighth reaches the event at 2 s.
    frames(7, 0.25f);
    EXPECT_FALSE(without->interactable());
    frames(1, 0.25f);  // 2 s into the friction animation
    EXPECT_TRUE(without->interactable());
}

// The second call must leave the parameter true, which tells setting it from toggling it.
TEST_F(BoatTest, WithFrictionTwiceKeepsFrictionAndWithoutClearsIt) {
    controller->withFriction();
    controller->withFriction();
    EXPECT_TRUE(animator->getBool("friction"));
    controller->withoutFriction();
    EXPECT_FALSE(animator->getBool("friction"));
    EXPECT_TRUE(messages().empty());
}

}  // namespace
}  // namespace arl::testing
