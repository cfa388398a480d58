#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "app/devscenes/TestCharacter.h"
#include "platform/core/math.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "support/animator_fixture.h"
#include "support/case_names.h"
#include "support/math_expect.h"
#include "support/ui_fixture.h"

namespace arl::testing {
namespace {

using app::TestCharacter;
using ::testing::Contains;
using ::testing::ElementsAre;

// A running clip whose root motion is 2 units per second forward.
constexpr const char* kRunController = R"({
  "kind": "AnimatorController",
  "parameters": {"x": {"type": "float"}},
  "clips": {"Run": {"length": 1, "loop": true, "rootMotion": [0, 0, 2]}},
  "states": [{"name": "Run", "clip": "Run"}]
})";

// The main camera turned 90 degrees about up, so away from it is +x and its right is -z;
// a 40 x 40 floor; the character in its middle, with an agent, an animator and a 200 x 200
// joystick centred on (300, 400).
class TestCharacterTest : public UiTest {
protected:
    TestCharacterTest() {
        SceneObject& cam = object("Camera");
        cam.setTag(std::string(Camera::kMainCameraTag));
        cam.transform().setPosition({-10, 5, 0});
        cam.transform().setEulerAngles({0, 90, 0});
        cam.addComponent<Camera>();
        SceneObject& floor = object("Floor");
        floor.addComponent<NavMeshSurface>();
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<Collider>().setSize({40, 1, 40});
        animator = &addAnimator(player, readController(engine, kRunController));
        character.joystick = box("Stick", canvas, kCentre, {200, 200}).addComponent<Joystick>();
        character._agent = agent;
    }

    static constexpr glm::vec2 kCentre{300, 400};

    // Presses the stick and drags it to `push` (in half-widths) over a few frames.
    void pushStick(glm::vec2 push) {
        const glm::vec2 to = kCentre + push * 100.0f;
        script().pointerDown(kCentre);
        for (int i = 1; i <= 3; ++i)
            script().nextFrame().pointerMove(kCentre + (to - kCentre) * (i / 3.0f));
        frames(4);
    }
    void releaseStick() {
        script().pointerUp(engine.input().pointerPosition());
        frames(1);
    }
    glm::vec3 forward() const { return player.transform().forward(); }
    float x() const { return animator->getFloat("x"); }

    SceneObject& player = object("Player");
    NavMeshAgent& agent = player.addComponent<NavMeshAgent>();
    Animator* animator = nullptr;
    TestCharacter& character = player.addComponent<TestCharacter>();
};

struct SteerCase {
    std::string name;
    glm::vec2 push;
    glm::vec3 heading;  // in world axes, for the camera of the fixture
};

class TestCharacterSteering : public TestCharacterTest,
                              public ::testing::WithParamInterface<SteerCase> {};

// Held, the push turns the character towards its heading and runs it there at the agent's
// speed times the length of the push; the animator does not move it without root motion.
TEST_P(TestCharacterSteering, ThePushSteersRelativeToTheCamera) {
    const SteerCase& c = GetParam();
    pushStick(c.push);
    frames(60);
    const glm::vec3 heading = glm::normalize(c.heading);
    expectVecNear(forward(), heading, 1e-3f);
    expectVecNear(agent.velocity(), heading * 3.5f * glm::length(c.push), 1e-3f);
    EXPECT_NEAR(x(), glm::length(c.push), 1e-3f);
    EXPECT_THAT(messages(), ElementsAre("False"));
}

INSTANTIATE_TEST_SUITE_P(Cases, TestCharacterSteering,
                         ::testing::Values(SteerCase{"UpIsAwayFromTheCamera", {0, 1}, {1, 0, 0}},
                                           SteerCase{"RightIsTheCamerasRight", {1, 0}, {0, 0, -1}},
                                           SteerCase{
                                               "HalfBackLeft", {-0.3f, -0.4f}, {-0.8f, 0, 0.6f}}),
                         CaseName());

// Let go of, the stick reads (0, 0): "x" decays towards 0 and the character keeps the
// heading and the velocity it had (the agent, told not to slow down, shows that nothing
// set a new one).
TEST_F(TestCharacterTest, ReleasedTheStickNeitherTurnsNorSteers) {
    agent.setAcceleration(0.0f);
    pushStick({1, 0});
    frames(3);  // still turning: the heading is not reached yet
    releaseStick();
    const glm::quat turned = player.transform().rotation();
    const glm::vec3 velocity = agent.velocity();
    float last = x();
    for (int i = 0; i < 30; ++i) {
        frames(1);
        EXPECT_LT(x(), last);
        last = x();
    }
    EXPECT_LT(x(), 0.01f);
    EXPECT_EQ(player.transform().rotation(), turned);
    EXPECT_EQ(agent.velocity(), velocity);
}

// With root motion the stick only turns the character; the animation moves it, 2 units a
// second along its forward axis, through the agent, which is never given a velocity.
TEST_F(TestCharacterTest, WithRootMotionTheAnimationMovesTheCharacter) {
    animator->setApplyRootMotion(true);
    pushStick({0, 1});
    frames(60);
    expectVecNear(forward(), {1, 0, 0}, 1e-3f);
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    const glm::vec3 before = player.transform().position();
    frames(30);
    expectVecNear(player.transform().position() - before, {1, 0, 0}, 0.01f);
    EXPECT_THAT(messages(), ElementsAre("True"));
}

// Root motion goes through the agent, so it stays on the floor (edge at 19.5).
TEST_F(TestCharacterTest, RootMotionKeepsTheCharacterOnTheMesh) {
    animator->setApplyRootMotion(true);
    pushStick({0, 1});
    frames(600);
    EXPECT_NEAR(player.transform().position().x, 19.5f, 0.1f);
}

}  // namespace
}  // namespace arl::testing
