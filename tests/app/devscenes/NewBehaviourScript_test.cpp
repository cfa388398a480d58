/*
 * Runs frames with fan components and cameras, then reads the recorded line segments to check
 * their geometry, colours, camera and material. The material is static and shared between fans, so
 * the fixture resets it before and after each test to keep one test's material out of the next.
 * The fixture provides one camera, and the tests add their own fans and any further camera before
 * stepping. The segments read are those of the latest frame, not a running total.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "../cameras/allocations.h"
#include "app/devscenes/NewBehaviourScript.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "support/engine_fixture.h"
#include "support/math_expect.h"

namespace arl::testing {
namespace {

using app::NewBehaviourScript;
using ::testing::IsEmpty;

class NewBehaviourScriptTest : public EngineTest {
protected:
    NewBehaviourScriptTest() {
        NewBehaviourScript::resetLineMaterial();
        object("Camera").addComponent<Camera>();
    }
    ~NewBehaviourScriptTest() override { NewBehaviourScript::resetLineMaterial(); }

    NewBehaviourScript& fan(std::int32_t lineCount) {
        auto& script = object("Fan").addComponent<NewBehaviourScript>();
        script.lineCount = lineCount;
        return script;
    }
    const std::vector<LineSegment>& lines() { return engine.draws().lines(); }
};

TEST_F(NewBehaviourScriptTest, FourSpokesShadeFromGreenToRedAQuarterTurnApart) {
    NewBehaviourScript& script = fan(4);
    EXPECT_EQ(script.radius, 3.0f);
    script.transform().setPosition({1, 2, 3});
    frames(1);
    ASSERT_EQ(lines().size(), 4u);
    const glm::vec3 origin{1, 2, 3};
    const glm::vec3 tips[] = {{3, 0, 0}, {0, 3, 0}, {-3, 0, 0}, {0, -3, 0}};
    // Spoke i of 4 lies at the fraction i / 4 of the circle, which is also its share of red: spoke
    // 1 points 90 degrees round, to (0, 3, 0), with red 0.25 and green 0.75. The last fraction is
    // 0.75, so pure red is not reached.
    const glm::vec4 colours[] = {
        {0, 1, 0, 0.8f}, {0.25f, 0.75f, 0, 0.8f}, {0.5f, 0.5f, 0, 0.8f}, {0.75f, 0.25f, 0, 0.8f}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        expectVecNear(lines()[i].from, origin, 1e-5f);
        expectVecNear(lines()[i].to, origin + tips[i], 1e-5f);
        EXPECT_EQ(lines()[i].colour, colours[i]);
        EXPECT_EQ(lines()[i].toColour, colours[i]);
        EXPECT_EQ(lines()[i].material, NewBehaviourScript::sharedLineMaterial());
    }
}

TEST_F(NewBehaviourScriptTest, TheFanTurnsWithItsObjectAndIsDrawnOnceForEachCamera) {
    NewBehaviourScript& script = fan(4);
    script.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    object("Second camera").addComponent<Camera>();
    frames(1);
    // Four spokes for each of two cameras, so index 4 is spoke 0 again, as drawn for the other
    // camera.
    ASSERT_EQ(lines().size(), 8u);
    // A quarter turn about up takes the local x axis to world -z.
    expectVecNear(lines()[0].to, {0, 0, -3}, 1e-5f);
    expectVecNear(lines()[4].to, {0, 0, -3}, 1e-5f);
    EXPECT_NE(lines()[0].camera, lines()[4].camera);
}

TEST_F(NewBehaviourScriptTest, NoLinesDrawNothingAndNoCameraCallsNothing) {
    fan(0);
    frames(2);
    EXPECT_THAT(lines(), IsEmpty());
    EXPECT_THAT(errors(), IsEmpty());
    EXPECT_NE(NewBehaviourScript::sharedLineMaterial(), nullptr);  // made all the same

    // The first half has already made the material, so it is reset to null; only then can the last
    // check show that a frame without an enabled camera does not make one.
    NewBehaviourScript::resetLineMaterial();
    engine.find("Camera")->getComponent<Camera>()->setEnabled(false);
    fan(4);
    frames(1);
    EXPECT_THAT(lines(), IsEmpty());
    EXPECT_EQ(NewBehaviourScript::sharedLineMaterial(), nullptr);
}

TEST_F(NewBehaviourScriptTest, OneHiddenVertexColourMaterialServesEveryFan) {
    fan(4);
    fan(2);
    frames(1);
    const Material* material = NewBehaviourScript::sharedLineMaterial();
    ASSERT_NE(material, nullptr);
    ASSERT_EQ(lines().size(), 6u);
    EXPECT_EQ(lines()[5].material, material);
    EXPECT_EQ(material->shader(), Shader::find("Internal/VertexColour"));
    EXPECT_EQ(material->hideFlags(), HideFlags::HideAndDontSave);
    EXPECT_EQ(material->getInt("_SrcBlend"), 5);
    EXPECT_EQ(material->getInt("_DstBlend"), 10);
    // Zero is a common default, so the value alone would say little; the property's presence is
    // checked as well.
    EXPECT_TRUE(material->hasInt("_Cull"));
    EXPECT_EQ(material->getInt("_Cull"), 0);
    EXPECT_TRUE(material->hasInt("_ZWrite"));
    EXPECT_EQ(material->getInt("_ZWrite"), 0);
}

TEST_F(NewBehaviourScriptTest, DrawingEveryFrameAllocatesNothingOnceTheListsHaveGrown) {
    fan(100);
    // These frames let the lists grow to hold 100 segments before the count is taken.
    frames(3);
    const long before = allocationCount();
    frames(30);
    EXPECT_EQ(allocationCount() - before, 0);
    EXPECT_EQ(lines().size(), 100u);
}

}  // namespace
}  // namespace arl::testing
