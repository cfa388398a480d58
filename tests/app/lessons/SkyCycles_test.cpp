/*
 * Checks how the sky's cycle components turn an angle of the earth object into a fraction of a
 * turn, written to the log and to the material their renderer draws with. SkyTest owns a shared
 * material and the earth; cycle() adds a renderer and the chosen component to a new object, and
 * the tests then step frames and read the renderer's own material instance. Further tests turn the
 * earth with EarthRotator, scroll a texture offset, and leave the renderer out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/lessons/EarthRotator.h"
#include "app/lessons/MoonSystem.h"
#include "app/lessons/RotateTextureOffset.h"
#include "app/lessons/nightCycle.h"
#include "app/lessons/nightCycle_va.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"
#include "support/math_expect.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kPhase = "Vector3_BB28AB1D";
constexpr const char* kDayNight = "Vector1_4385052A";

class SkyTest : public EngineTest {
protected:
    SkyTest() : lesson("Lesson") { earth = &object("Earth"); }

    // A cycle component on a renderer of its own, reading `earth`.
    void cycle(app::EarthCycle& (*add)(SceneObject&)) {
        SceneObject& o = object("Sky");
        renderer = &o.addComponent<MeshRenderer>();
        renderer->setSharedMaterial(&lesson);
        add(o).earth = *earth;
    }

    Material lesson;
    SceneObject* earth = nullptr;
    MeshRenderer* renderer = nullptr;
};

struct CycleCase {
    const char* name;
    app::EarthCycle& (*add)(SceneObject&);
    glm::vec3 earthAngles;
    float f;            // the number in the log
    glm::vec4 written;  // the phase vector; x alone for the day-and-night float
    bool vector;
};

class Cycles : public SkyTest, public ::testing::WithParamInterface<CycleCase> {};

// Returning the base reference gives each instantiation the same signature, so one function
// pointer in CycleCase can stand for any of the three component types.
template <class Cycle>
app::EarthCycle& add(SceneObject& o) {
    return o.addComponent<Cycle>();
}
constexpr auto addMoon = add<app::MoonSystem>;
constexpr auto addNight = add<app::nightCycle>;
constexpr auto addNightVa = add<app::nightCycle_va>;

TEST_P(Cycles, OneAngleOfTheEarthBecomesAFractionOfATurnInTheLogAndTheMaterial) {
    const CycleCase& c = GetParam();
    earth->transform().setLocalEulerAngles(c.earthAngles);
    cycle(c.add);
    frames(2);
    ASSERT_EQ(messages().size(), 2u) << "one line a frame";
    EXPECT_NEAR(std::stof(messages()[1]), c.f, 1e-6f);
    const Material& own = *renderer->renderedMaterial();
    ASSERT_NE(&own, &lesson) << "the renderer's own instance, never the shared asset";
    EXPECT_FALSE(lesson.hasProperty(kPhase) || lesson.hasProperty(kDayNight));
    if (c.vector) {
        const glm::vec4 v = own.getVector(kPhase);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], c.written[i], 1e-6f) << i;
    } else {
        EXPECT_NEAR(own.getFloat(kDayNight), c.written.x, 1e-6f);
    }
}

// The moon cases straddle a swap: 356 degrees gives 356/360 in z with x at -1, while 357 puts the
// fraction in x and -1 in z. nightCycle reads y and negates it, so 90 becomes -90/360 = -0.25;
// nightCycle_va reads z and keeps the sign.
INSTANTIATE_TEST_SUITE_P(
    SkyCycles, Cycles,
    ::testing::Values(
        CycleCase{"MoonAtZero", addMoon, {0, 0, 0}, 0.0f, {-1, 0, 0, 0}, true},
        CycleCase{"MoonAtHalfATurn", addMoon, {0, 0, 180}, 0.5f, {-1, 0, 0.5f, 0}, true},
        CycleCase{"MoonAt356", addMoon, {0, 0, 356}, 356.0f / 360, {-1, 0, 356.0f / 360, 0}, true},
        CycleCase{
            "MoonAt357Swaps", addMoon, {0, 0, 357}, 357.0f / 360, {357.0f / 360, 0, -1, 0}, true},
        CycleCase{"NightAtY90", addNight, {0, 90, 0}, -0.25f, {-0.25f, 0, 0, 0}, false},
        CycleCase{"NightReadsNoZ", addNight, {0, 0, 90}, 0.0f, {0, 0, 0, 0}, false},
        CycleCase{"NightVaAtZero", addNightVa, {0, 0, 0}, 0.0f, {0, 0, 0, 0}, false},
        CycleCase{"NightVaAtZ90", addNightVa, {0, 0, 90}, 0.25f, {0.25f, 0, 0, 0}, false}),
    CaseName());

TEST_F(SkyTest, TheCyclesFollowAnEarthThatEarthRotatorTurns) {
    auto& rotator = earth->addComponent<app::EarthRotator>();
    cycle(addNight);
    frames(90, 1.0f);
    // 90 degrees in the negative sense: the y angle reads 270.
    EXPECT_NEAR(earth->transform().localEulerAngles().y, 270.0f, 1e-3f);
    // -270/360 = -0.75. The tolerance is too tight for an angle one frame old, 271 degrees or
    // about -0.7528, so the cycle must read the earth after the rotator has turned it in that
    // frame.
    EXPECT_NEAR(renderer->material().getFloat(kDayNight), -0.75f, 1e-5f);
    // Another 270 degrees completes the full turn; rotations are compared because the Euler angle
    // could read near 0 or near 360 there.
    frames(270, 1.0f);
    expectSameRotation(earth->transform().localRotation(), glm::identity<glm::quat>(), 1e-4f);

    rotator.speed = -2.0f;  // the other way, twice as fast
    frames(45, 1.0f);
    EXPECT_NEAR(earth->transform().localEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(SkyTest, TheEarthTurnsAboutItsOwnVerticalAxis) {
    earth->transform().setLocalEulerAngles({0.0f, 0.0f, 30.0f});  // tilted
    earth->addComponent<app::EarthRotator>().speed = 10.0f;
    frames(3, 1.0f);
    // The spin of 3 × 10 = 30 degrees is on the right of the product, so it acts about the tilted
    // axis; the other order would turn the earth about the world's vertical.
    const glm::quat expected = glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, 30.0f))) *
                               glm::angleAxis(glm::radians(-30.0f), kUp);
    expectSameRotation(earth->transform().localRotation(), expected, 1e-5f);
}

TEST_F(SkyTest, TheBackdropScrollsOneTextureWidthInTenSeconds) {
    SceneObject& stars = object("Stars");
    stars.addComponent<MeshRenderer>().setSharedMaterial(&lesson);
    stars.addComponent<app::RotateTextureOffset>();
    frames(600);
    const Material& own = *stars.getComponent<MeshRenderer>()->renderedMaterial();
    EXPECT_NEAR(own.getTextureOffset("_BaseMap").x, 1.0f, 1e-5f);
    EXPECT_EQ(own.getTextureOffset("_BaseMap").y, 0.0f);
    EXPECT_EQ(lesson.getTextureOffset("_BaseMap"), glm::vec2(0.0f));
    frames(600);
    EXPECT_NEAR(own.getTextureOffset("_BaseMap").x, 2.0f, 1e-5f) << "never wrapped";
}

TEST_F(SkyTest, WithoutARendererEachFrameIsAnErrorNamingTheField) {
    auto& c = object("Bare").addComponent<app::nightCycle_va>();
    c.earth = *earth;
    frames(2);
    // Two frames must give two errors: the component keeps updating after the first failure
    // instead of being switched off.
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_THAT(errors()[1], HasSubstr("rend"));
    EXPECT_THAT(errors()[1], HasSubstr("nightCycle_va"));
}

}  // namespace
}  // namespace arl::testing
