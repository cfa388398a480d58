#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/gtc/constants.hpp>

#include "app/devscenes/Move.h"
#include "app/devscenes/Print.h"
#include "app/devscenes/Shoot.h"
#include "app/registry.h"
#include "platform/content/content_folder.h"
#include "platform/content/content_source.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"
#include "support/math_expect.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// ---- Move ----

// One weave period, 2π / CurveSpeed, in 100 steps: the weave cancels and each axis
// advances MoveSpeed times the period; half-way the sine has pushed x ahead and held y back
// by 2 / CurveSpeed each.
TEST_F(EngineTest, MoveAdvancesAlongTheDiagonalByOneWeavePeriod) {
    SceneObject& mover = object("Mover");
    mover.transform().setPosition({1, 2, 3});
    mover.addComponent<app::Move>();
    const float period = glm::two_pi<float>() / 5.0f;
    const float dt = period / 100.0f;
    frames(1, 0.0f);  // Start
    frames(50, dt);
    expectVecNear(mover.transform().position(), {1 + period / 2 + 0.4f, 2 + period / 2 - 0.4f, 3},
                  0.01f);
    frames(50, dt);
    expectVecNear(mover.transform().position(), {1 + 1.257f, 2 + 1.257f, 3}, 0.005f);
}

// Each frame's step is traced by a green debug line from where the mover was, kept 100 s.
TEST_F(EngineTest, MoveTracesEachStepWithAGreenLineKeptAHundredSeconds) {
    SceneObject& mover = object("Mover");
    mover.addComponent<app::Move>();
    frames(1, 0.0f);  // Start, and a step of no length
    frames(3, 0.1f);
    const auto& lines = engine.draws().debugLines();
    ASSERT_EQ(lines.size(), 4u);
    const DebugLine& last = lines.back();
    expectVecNear(last.to, mover.transform().position(), 1e-6f);
    expectVecNear(last.from, lines[2].to, 1e-6f);
    EXPECT_EQ(last.colour, glm::vec4(0, 1, 0, 1));
    EXPECT_NEAR(last.expiresAt, 0.3 + 100.0, 1e-4);
    mover.getComponent<app::Move>()->setEnabled(false);
    frames(1, 100.0f);  // past every line's hundred seconds
    EXPECT_THAT(engine.draws().debugLines(), IsEmpty());
}

// ---- Shoot ----

// The middle of the default screen.
constexpr glm::vec2 kMiddle{540, 960};

// The main camera at the origin looking along +z at a wall whose face is at z = 4.5; a
// mark template in the templates.
class ShootTest : public EngineTest {
protected:
    ShootTest() {
        SceneObject& cam = object("Camera");
        cam.setTag(std::string(Camera::kMainCameraTag));
        cam.addComponent<Camera>();
        wall.transform().setPosition({0, 0, 5});
        wall.addComponent<Collider>().setSize({4, 4, 1});
        shoot.bulletHole = engine.templates().createObject("Hole");
        shoot.shootDistance = 10.0f;
    }

    std::vector<SceneObject*> holes() const {
        std::vector<SceneObject*> out;
        for (SceneObject* o : scene.rootObjects())
            if (o->name() == "Hole" && !o->isDestroyPending()) out.push_back(o);
        return out;
    }
    void click(glm::vec2 at) {
        engine.input().script().pointerDown(at).nextFrame().pointerUp(at);
        frames(2);
    }

    SceneObject& wall = object("Wall");
    app::Shoot& shoot = object("Gun").addComponent<app::Shoot>();
};

TEST_F(ShootTest, AHeldButtonShootsOnlyWhenReleased) {
    engine.input().script().pointerDown(kMiddle);
    frames(5);
    EXPECT_THAT(holes(), IsEmpty());
    engine.input().script().pointerUp(kMiddle);
    frames(1);
    ASSERT_EQ(holes().size(), 1u);
    // The mark sits by a fixed offset in world axes from the hit, its up along the normal.
    expectVecNear(holes()[0]->transform().position(), {-0.02f, 0.02f, 4.47f}, 1e-4f);
    expectVecNear(holes()[0]->transform().up(), {0, 0, -1}, 1e-5f);
}

// Turned, the wall's normal turns the mark; the offset stays in world axes.
TEST_F(ShootTest, TheMarkFollowsTheSurfaceNormalButNotItsOffset) {
    wall.transform().setEulerAngles({0, 30, 0});
    click(kMiddle);
    ASSERT_EQ(holes().size(), 1u);
    const glm::vec3 normal = wall.transform().rotation() * glm::vec3(0, 0, -1);
    expectVecNear(holes()[0]->transform().up(), normal, 1e-5f);
    // The hit lies on the camera's axis, where the turned face crosses it.
    const float hitZ = 5.0f - 0.5f / std::cos(glm::radians(30.0f));
    expectVecNear(holes()[0]->transform().position(), {-0.02f, 0.02f, hitZ - 0.03f}, 1e-4f);
}

struct MissCase {
    std::string name;
    glm::vec2 at;
    float shootDistance;
};

class ShootMiss : public ShootTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(ShootMiss, AMissCreatesNothing) {
    shoot.shootDistance = GetParam().shootDistance;
    click(GetParam().at);
    EXPECT_THAT(holes(), IsEmpty());
    EXPECT_THAT(errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ShootMiss,
                         ::testing::Values(MissCase{"PastTheWall", {20, 20}, 10.0f},
                                           MissCase{"TooShort", kMiddle, 4.0f}),
                         CaseName());

// ---- Print and handler ----

// The handler is bound to the event in the scene, as content binds it.
constexpr const char* kPrintScene = R"({"objects": [
  {"name": "Player", "components": [{"type": "Print",
    "m_MyEvent": [{"target": "Handler", "method": "HandleDeath"ARGUMENT}]}]},
  {"name": "Handler", "components": [{"type": "handler"}]}
]})";

class PrintTest : public EngineTest {
protected:
    // The scene read into the test's scene; the first fault, or "".
    std::string read(const std::string& argument = "") {
        std::string json = kPrintScene;
        json.replace(json.find("ARGUMENT"), 8, argument);
        auto types = std::make_shared<ContentTypes>();
        app::registerAppTypes(*types);
        ContentFolder folder(engine, types, std::make_shared<MemorySource>());
        ContentErrors errors;
        folder.readScene("scenes/Dev.json", json, scene, errors);
        return errors.empty() ? "" : errors.list().front().text();
    }
    ScriptedInput& script() { return engine.input().script(); }
};

// Several keys and a button going down in one frame raise the event once; keys held
// raise nothing; the record carries no death.
TEST_F(PrintTest, OneEventPerFrameWhateverTheKeys) {
    ASSERT_EQ(read(), "");
    script().keyDown(Key::A).keyDown(Key::B).keyDown(Key::Space).pointerDown({10, 10});
    script().nextFrame().nextFrame().keyDown(Key::C);
    frames(1);
    EXPECT_THAT(messages(), ElementsAre("player die :( False"));
    frames(1);
    EXPECT_THAT(messages(), ElementsAre("player die :( False"));
    frames(1);
    EXPECT_THAT(messages(), ElementsAre("player die :( False", "player die :( False"));
}

// The record comes from the event: a binding cannot give the handler an argument.
TEST_F(PrintTest, ABindingCannotGiveTheHandlerAnArgument) {
    EXPECT_THAT(read(R"(, "argument": true)"), HasSubstr("HandleDeath takes no argument"));
}

}  // namespace
}  // namespace arl::testing
