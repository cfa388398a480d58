/*
 * Checks how renderers and materials share state. Two renderers start on one shared material.
 * Asking a renderer for material() gives it an instance of its own, which it then draws with,
 * while sharedMaterial() goes on naming the asset. The later tests use a Material alone, for its
 * values by name, its defaults and its keywords.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/scene_object.h"
#include "platform/render/renderer.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RenderMaterials : public EngineTest {
protected:
    // Both renderers are handed a plain pointer, and the fixture holds the shared_ptr, so a test
    // can end the asset's life by resetting it.
    RenderMaterials() : shared(std::make_shared<Material>("Lungs")) {
        shared->setColor("_Color", {1.0f, 1.0f, 1.0f, 1.0f});
        shared->enableKeyword("_EMISSION");
        first = &object("First").addComponent<MeshRenderer>();
        second = &object("Second").addComponent<MeshRenderer>();
        first->setSharedMaterial(shared.get());
        second->setSharedMaterial(shared.get());
    }

    std::shared_ptr<Material> shared;
    MeshRenderer* first = nullptr;
    MeshRenderer* second = nullptr;
};

TEST_F(RenderMaterials, TheOwnInstanceIsACopyMadeOnFirstUseAndLeavesTheSharedAssetAlone) {
    // These checks must come before the first material() call, since that call makes the instance.
    EXPECT_FALSE(first->hasOwnMaterial());
    EXPECT_EQ(first->renderedMaterial(), shared.get());

    Material& own = first->material();
    EXPECT_EQ(&own, &first->material()) << "one instance per renderer";
    EXPECT_NE(&own, shared.get());
    EXPECT_EQ(own.name(), "Lungs (Instance)");
    EXPECT_EQ(own.getColor("_Color"), glm::vec4(1.0f)) << "starts as a copy";
    EXPECT_TRUE(own.isKeywordEnabled("_EMISSION"));

    // Three kinds of change, one each for the checks below: a value replaced, a keyword switched
    // off, and a property the asset did not have.
    own.setColor("_Color", {1.0f, 1.0f, 1.0f, 0.5f});
    own.disableKeyword("_EMISSION");
    own.setFloat("Vector1_4385052A", 0.25f);

    EXPECT_EQ(shared->getColor("_Color"), glm::vec4(1.0f));
    EXPECT_TRUE(shared->isKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(shared->hasProperty("Vector1_4385052A"));
    EXPECT_EQ(first->sharedMaterial(), shared.get());
    EXPECT_EQ(first->renderedMaterial(), &own);
    EXPECT_EQ(second->renderedMaterial(), shared.get()) << "the other renderer is untouched";
}

TEST_F(RenderMaterials, ANewSharedMaterialDropsTheOwnInstance) {
    first->material().setFloat("_CutoffHeight", 2.0f);
    auto other = std::make_shared<Material>("Glass");
    // The instance made from "Lungs" goes at once, before material() is asked for again.
    first->setSharedMaterial(other.get());
    EXPECT_FALSE(first->hasOwnMaterial());
    EXPECT_EQ(first->material().name(), "Glass (Instance)");
    // The line above has already made the new instance from "Glass", so a _CutoffHeight found here
    // would have been carried over from the old one.
    EXPECT_FALSE(first->material().hasProperty("_CutoffHeight"));
}

TEST_F(RenderMaterials, WithoutASharedAssetTheInstanceStartsEmpty) {
    auto& bare = object("Bare").addComponent<MeshRenderer>();
    EXPECT_EQ(bare.renderedMaterial(), nullptr);
    // With no asset to copy, material() still returns a material that can be written to, and the
    // renderer draws with it from then on.
    bare.material().setColor("_Color", {0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(bare.renderedMaterial()->getColor("_Color"), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));

    // The renderers do not keep the asset alive: once the fixture lets go, the second one reads
    // null instead of a dangling pointer.
    shared.reset();
    EXPECT_EQ(second->sharedMaterial(), nullptr) << "an asset that is gone reads as none";
}

TEST_F(RenderMaterials, ACopiedObjectSharesTheAssetButNotTheInstance) {
    first->material().setColor("_Color", {0.0f, 0.0f, 0.0f, 1.0f});
    SceneObject& copy = engine.instantiate(first->object());
    // Asking for the base type Renderer finds the copied MeshRenderer.
    auto* renderer = copy.getComponent<Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial(), shared.get());
    EXPECT_FALSE(renderer->hasOwnMaterial());
}

TEST(RenderMaterialProperties, MissingPropertiesReadAsUnsetShaderInputs) {
    Material m("Plain");
    EXPECT_EQ(m.getFloat("_NoiseStrength"), 0.0f);
    EXPECT_EQ(m.getVector("Vector3_BB28AB1D"), glm::vec4(0.0f));
    EXPECT_EQ(m.getTextureOffset("_BaseMap"), glm::vec2(0.0f));
    // An unset scale reads as one, unlike the other defaults, which are zero: a zero scale would
    // squeeze the whole texture to a point.
    EXPECT_EQ(m.getTextureScale("_BaseMap"), glm::vec2(1.0f));
    // The reads above must not create the property they ask for.
    EXPECT_FALSE(m.hasProperty("_BaseMap"));
}

TEST(RenderMaterialProperties, ValuesAreKeptByNameAndColoursAreVectors) {
    Material m("Sky");
    m.setVector("Vector3_BB28AB1D", {-1.0f, 0.0f, 0.25f, 0.0f});
    // The second value replaces the first under the same name.
    m.setVector("Vector3_BB28AB1D", {0.5f, 0.0f, -1.0f, 0.0f});
    m.setColor("_Color", {1.0f, 0.5f, 0.25f, 1.0f});
    m.setFloat("_NoiseStrength", 0.25f);
    m.setTextureOffset("_BaseMap", {1.0f, 0.0f});
    m.setTextureScale("_BaseMap", {2.0f, 2.0f});
    EXPECT_EQ(m.getVector("Vector3_BB28AB1D"), glm::vec4(0.5f, 0.0f, -1.0f, 0.0f));
    EXPECT_EQ(m.getVector("_Color"), glm::vec4(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(m.getFloat("_NoiseStrength"), 0.25f);
    EXPECT_EQ(m.getTextureOffset("_BaseMap"), glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(m.getTextureScale("_BaseMap"), glm::vec2(2.0f, 2.0f));
    // An offset or a scale is enough for the property to count as present, though no texture was
    // set.
    EXPECT_TRUE(m.hasProperty("_BaseMap"));
}

TEST(RenderMaterialProperties, KeywordsSwitchOnAndOffAndRepeatsChangeNothing) {
    Material m("Lamp");
    EXPECT_THAT(m.keywords(), IsEmpty());
    m.enableKeyword("_EMISSION");
    m.enableKeyword("_EMISSION");
    m.enableKeyword("_ALPHATEST");
    // _ALPHATEST is listed first although it was enabled last, and the repeated enable left no
    // second entry.
    EXPECT_THAT(m.keywords(), ElementsAre("_ALPHATEST", "_EMISSION"));
    m.disableKeyword("_EMISSION");
    m.disableKeyword("_EMISSION");
    m.disableKeyword("_NEVER_SET");
    EXPECT_FALSE(m.isKeywordEnabled("_EMISSION"));
    EXPECT_THAT(m.keywords(), ElementsAre("_ALPHATEST"));
}

}  // namespace
}  // namespace arl::testing
