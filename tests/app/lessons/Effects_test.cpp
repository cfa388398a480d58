/*
 * Checks two effects by the material values and pixels they produce, without drawing a picture.
 * The dissolve tests step the engine to chosen running times and compare the cut-off height with a
 * sine around the object's world position. The texture test reads back single pixels after one
 * frame. Both effects must write to the renderer's own material and leave the shared one
 * untouched.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/lessons/DissolveObject.h"
#include "app/lessons/Texturedraw.h"
#include "field_access.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using ::testing::HasSubstr;

struct DissolveCase {
    const char* name;
    float objectHeight;
    float seconds;  // running time
    float height;   // the cut-off height above the object's origin
};

class Dissolve : public EngineTest, public ::testing::WithParamInterface<DissolveCase> {};

// The expected height is objectHeight / 2 * sin(seconds * pi / 4), added to the world y of 1.5 + 2
// = 3.5. With a height of 4, 1 s gives 2 * 0.7071 = 1.4142, so the plane is at about 4.914; at 6 s
// the sine is -1 and the plane is at 1.5.
TEST_P(Dissolve, ThePlaneSwingsHalfTheHeightAboutTheOriginEveryEightSeconds) {
    const DissolveCase& c = GetParam();
    SceneObject& holder = object("Holder");
    holder.transform().setPosition({0.0f, 1.5f, 0.0f});
    SceneObject& model = object("Model", &holder);
    model.transform().setLocalPosition({4.0f, 2.0f, 0.0f});  // world y 3.5
    Material shared("Dissolve");
    auto& renderer = model.addComponent<MeshRenderer>();
    renderer.setSharedMaterial(&shared);
    auto& dissolve = model.addComponent<app::DissolveObject>();
    *declaredField<float>(dissolve, "objectHeight") = c.objectHeight;
    engine.step(0.0f);  // the first frame at running time 0
    if (c.seconds > 0.0f) engine.step(c.seconds);
    const Material& own = *renderer.renderedMaterial();
    EXPECT_NEAR(own.getFloat("_CutoffHeight"), 3.5f + c.height, 1e-5f);
    EXPECT_EQ(own.getFloat("_NoiseStrength"), 0.25f);
    EXPECT_FALSE(shared.hasProperty("_CutoffHeight")) << "the shared asset never changes";
}

INSTANTIATE_TEST_SUITE_P(DissolveObject, Dissolve,
                         ::testing::Values(DissolveCase{"AtTheStart", 4.0f, 0.0f, 0.0f},
                                           DissolveCase{"TopAt2s", 4.0f, 2.0f, 2.0f},
                                           DissolveCase{"Rising1s", 4.0f, 1.0f, 1.41421356f},
                                           DissolveCase{"BackAt4s", 4.0f, 4.0f, 0.0f},
                                           DissolveCase{"BottomAt6s", 4.0f, 6.0f, -2.0f},
                                           DissolveCase{"BackAt8s", 4.0f, 8.0f, 0.0f},
                                           DissolveCase{"FlatAt2s", 0.0f, 2.0f, 0.0f},
                                           DissolveCase{"FlatAt6s", 0.0f, 6.0f, 0.0f}),
                         CaseName());

// objectHeight keeps its default here, and the swing of 0.5 means that default is 1. The second
// step brings the running time to 6 s, where the sine is -1: -3 - 0.5 = -3.5. A position
// remembered from the first frame would give -0.5 instead.
TEST_F(EngineTest, TheDissolvePlaneFollowsTheObjectAsItMoves) {
    SceneObject& model = object("Model");
    auto& renderer = model.addComponent<MeshRenderer>();
    model.addComponent<app::DissolveObject>();
    engine.step(2.0f);  // at the top: origin + 0.5
    EXPECT_NEAR(renderer.material().getFloat("_CutoffHeight"), 0.5f, 1e-5f);
    model.transform().setPosition({0.0f, -3.0f, 0.0f});
    engine.step(4.0f);  // 6 s: at the bottom
    EXPECT_NEAR(renderer.material().getFloat("_CutoffHeight"), -3.5f, 1e-5f);
}

TEST_F(EngineTest, ADissolveObjectWithoutARendererNamesWhatItNeeds) {
    object("Model").addComponent<app::DissolveObject>();
    ASSERT_FALSE(errors().empty());
    EXPECT_THAT(errors()[0], HasSubstr("carries no Renderer (needed by DissolveObject"));
}

TEST_F(EngineTest, TexturedrawPaintsASierpinskiTriangleOnItsOwnMaterial) {
    SceneObject& quad = object("Quad");
    Material shared("Canvas");
    auto& renderer = quad.addComponent<MeshRenderer>();
    renderer.setSharedMaterial(&shared);
    quad.addComponent<app::Texturedraw>();
    frames(1);
    const Texture* texture = renderer.renderedMaterial()->mainTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(shared.mainTexture(), nullptr);
    EXPECT_EQ(texture->width(), 128);
    EXPECT_EQ(texture->height(), 128);
    // One apply for the whole picture, with no change left over, shows that the pixels are written
    // first and handed over together.
    EXPECT_EQ(texture->applyCount(), 1);
    EXPECT_FALSE(texture->hasUnappliedChanges());
    const glm::vec4 red(1, 0, 0, 1), green(0, 1, 0, 1);
    for (int i = 0; i < 128; ++i) {
        EXPECT_EQ(texture->getPixel(0, i), green) << "column 0, row " << i;
        EXPECT_EQ(texture->getPixel(i, 0), green) << "row 0, column " << i;
    }
    // The samples fit a rule where a pixel is green if x and y share no set bit. 1 & 1 and 127 &
    // 127 are not zero, so they are red; 64 & 63 is zero, so it is green, as are row 0 and column
    // 0.
    EXPECT_EQ(texture->getPixel(1, 1), red);
    EXPECT_EQ(texture->getPixel(127, 127), red);
    EXPECT_EQ(texture->getPixel(64, 63), green);
}

}  // namespace
}  // namespace arl::testing
