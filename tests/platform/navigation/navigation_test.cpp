#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"
#include "support/math_expect.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;

// Heights on the mesh come from its cells, a quarter of the cell size (0.1) high.
constexpr float kHeightTolerance = 0.04f;
// The agent keeps its radius (0.5) from the floor's edges, within a cell.
constexpr float kEdge = 4.5f + 0.1f;

// A 10 x 10 floor whose top is at y = 0, centred on the origin, and an agent on it.
class NavigationTest : public EngineTest {
protected:
    NavigationTest() {
        floor.addComponent<NavMeshSurface>();
        box(floor, {0, -0.5f, 0}, {10, 1, 10});
        agentObject.transform().setPosition({0, 0, 0});
    }

    Collider& box(SceneObject& parent, glm::vec3 centre, glm::vec3 size) {
        SceneObject& o = object("Box", &parent);
        o.transform().setPosition(centre);
        auto& c = o.addComponent<Collider>();
        c.setSize(size);
        return c;
    }
    glm::vec3 position() const { return agentObject.transform().position(); }
    // Frames of a velocity set anew before each, as a steering behaviour's Update would.
    void steer(glm::vec3 velocity, int n) {
        for (int i = 0; i < n; ++i) {
            agent.setVelocity(velocity);
            frames(1);
        }
    }

    SceneObject& floor = object("Floor");
    SceneObject& agentObject = object("Agent");
    NavMeshAgent& agent = agentObject.addComponent<NavMeshAgent>();
};

TEST_F(NavigationTest, AVelocityMovesTheAgentAlongTheMesh) {
    agentObject.transform().setPosition({0, 0.8f, 0});  // above the floor: placed on it
    steer({2, 0, -1}, 60);
    expectVecNear(position(), {2, 0, -1}, kHeightTolerance);
}

// Pushed at the floor's edge the agent slides along it and never leaves the mesh.
TEST_F(NavigationTest, TheAgentStaysOnTheMeshAndSlidesAlongItsEdge) {
    float farthest = 0.0f;
    for (int i = 0; i < 180; ++i) {
        steer({3, 0, 1}, 1);
        farthest = std::max(farthest, std::abs(position().x));
    }
    EXPECT_LE(farthest, kEdge);
    EXPECT_NEAR(position().x, 4.5f, 0.1f);
    EXPECT_NEAR(position().z, std::min(3.0f, 4.5f), 0.1f);
    EXPECT_NEAR(position().y, 0.0f, kHeightTolerance);
}

struct StepCase {
    std::string name;
    float height;  // of a 4-wide block whose near side is 1.5 m ahead of the agent
    float endX;    // where walking into it for 2 s at 2 m/s ends
    float endY;
};

class NavigationStep : public NavigationTest, public ::testing::WithParamInterface<StepCase> {};

// A low step is climbed and walked on at its height; a high one is an obstacle that the
// agent stops its radius short of.
TEST_P(NavigationStep, LowStepsAreClimbedHighOnesStopTheAgent) {
    const StepCase& c = GetParam();
    box(floor, {3.5f, c.height / 2, 0}, {4, c.height, 8});
    steer({2, 0, 0}, 120);
    EXPECT_NEAR(position().x, c.endX, 0.15f);
    EXPECT_NEAR(position().y, c.endY, kHeightTolerance);
}

INSTANTIATE_TEST_SUITE_P(Cases, NavigationStep,
                         ::testing::Values(StepCase{"LowStep", 0.3f, 4.0f, 0.3f},
                                           StepCase{"Wall", 2.0f, 1.0f, 0.0f}),
                         CaseName());

// Nothing sets the velocity after the first frame: the agent slows to rest at its
// acceleration, covering v² / 2a.
TEST_F(NavigationTest, WithoutANewVelocityTheAgentComesToRest) {
    agent.setVelocity({4, 0, 0});
    frames(40);
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    EXPECT_NEAR(position().x, 4.0f * 4.0f / (2 * 8.0f), 0.1f);
}

// A root-motion move is clamped to the mesh like a velocity's.
TEST_F(NavigationTest, AMoveIsClampedToTheMesh) {
    agentObject.transform().setPosition({4, 0, 0});
    agent.move({3, 0.5f, 0});
    EXPECT_NEAR(position().x, 4.5f, 0.1f);
    EXPECT_NEAR(position().y, 0.0f, kHeightTolerance);
}

// Off the mesh (here: no surface) the agent stays put with one line; once a surface comes
// the mesh is built anew and the agent walks.
TEST_F(NavigationTest, AnAgentOffTheMeshStaysPutUntilThereIsOne) {
    floor.getComponent<NavMeshSurface>()->setEnabled(false);
    agentObject.transform().setPosition({1, 0, 1});
    steer({1, 0, 0}, 3);
    EXPECT_EQ(position(), glm::vec3(1, 0, 1));
    floor.getComponent<NavMeshSurface>()->setEnabled(true);
    steer({1, 0, 0}, 30);
    EXPECT_NEAR(position().x, 1.5f, 0.05f);
    EXPECT_THAT(messages(), ElementsAre("NavMeshAgent on \"Agent\" is not on a navigation mesh"));
}

// Triangles with corners that are not numbers are left out rather than poisoning the
// build; a surface of only those gives no mesh.
TEST_F(NavigationTest, CornersThatAreNotNumbersAreLeftOut) {
    SceneObject& broken = object("Broken");
    broken.addComponent<NavMeshSurface>();
    box(broken, {std::nanf(""), 0, 0}, {2, 1, 2});
    steer({1, 0, 0}, 30);
    EXPECT_NEAR(position().x, 0.5f, 0.05f);
    std::vector<glm::vec3> only;
    broken.getComponent<NavMeshSurface>()->collectTriangles(only);
    EXPECT_EQ(NavMesh::build(only, NavigationSettings{}), nullptr);
}

// Trigger colliders are zones, not ground: a trigger wall is no part of the mesh, and the
// agent walks through it as if it were not there.
TEST_F(NavigationTest, TriggerCollidersAreLeftOutOfTheMesh) {
    box(floor, {3.5f, 1.0f, 0}, {4, 2, 8}).setTrigger(true);
    steer({2, 0, 0}, 120);
    EXPECT_NEAR(position().x, 4.0f, 0.15f);
    EXPECT_NEAR(position().y, 0.0f, kHeightTolerance);
}

}  // namespace
}  // namespace arl::testing
