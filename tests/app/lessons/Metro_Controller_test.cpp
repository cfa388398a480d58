/*
 * Puts an Animator with one bool parameter beside the controller and calls ExplodView twice, so
 * the flag must go from false to true and back, which a method that merely sets it would fail.
 */
#include <gtest/gtest.h>

#include "app/lessons/Metro_Controller.h"
#include "support/animator_fixture.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using app::Metro_Controller;

TEST_F(EngineTest, ExplodViewFlipsExplodeAndTwiceReturnsIt) {
    SceneObject& metro = object("Metro");
    Animator& animator = addAnimator(metro, readController(engine, R"({"kind": "AnimatorController",
  "parameters": {"explode": {"type": "bool"}}, "states": [{"name": "Whole"}]})"));
    auto& controller = metro.addComponent<Metro_Controller>();
    controller.ExplodView();
    EXPECT_TRUE(animator.getBool("explode"));
    controller.ExplodView();
    EXPECT_FALSE(animator.getBool("explode"));
}

}  // namespace
}  // namespace arl::testing
