/*
 * Checks a behaviour that makes a copy of an explosion template one frame after its first, and
 * that reports an error when no template is set. Frames are run one at a time so that the moment
 * of creation can be pinned down.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/devscenes/BuildAssetBundlesExample.h"
#include "platform/assets/asset_store.h"
#include "platform/core/scene.h"
#include "support/engine_fixture.h"
#include "support/math_expect.h"

namespace arl::testing {
namespace {

using app::BuildAssetBundlesExample;

TEST_F(EngineTest, TheExplosionAppearsAtTheOriginTheFrameAfterTheFirst) {
    SceneObject& root = engine.templates().createObject("Explosion");
    root.transform().setPosition({5, 5, 5});
    engine.templates().createObject("Spark", &root);
    auto& explosion = engine.assets().add<ObjectTemplate>("fx/explosion", "explosion", root);

    auto& example = object("Example").addComponent<BuildAssetBundlesExample>();
    example.explosion = explosion;
    frames(1);
    // The template's root already bears this name, so a null result also shows that find does not
    // see templates.
    EXPECT_EQ(engine.find("Explosion"), nullptr);
    frames(1);
    SceneObject* made = engine.find("Explosion");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, &root);
    // The tolerance is zero: the template's own position of (5, 5, 5) must be replaced, not added
    // to.
    expectVecNear(made->transform().position(), {0, 0, 0}, 0.0f);
    EXPECT_EQ(made->parent(), nullptr);
    EXPECT_NE(engine.find("Explosion/Spark"), nullptr);
}

TEST_F(EngineTest, WithoutAnExplosionTheStartFailsNamingTheField) {
    object("Example").addComponent<BuildAssetBundlesExample>();
    // One frame is enough, since the field is needed at the start and not only when the copy is
    // made.
    frames(1);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0],
                ::testing::HasSubstr("the ObjectTemplate 'explosion' of BuildAssetBundlesExample "
                                     "on \"Example\" is not set"));
}

}  // namespace
}  // namespace arl::testing
