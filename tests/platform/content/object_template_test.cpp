/*
 * Follows object templates, trees of objects kept as assets, from their JSON to the copies made in
 * a running scene. A behaviour in the scene asks for a copy when it starts, and the copy appears
 * one step later, so the tests step the engine once to make the request and once more to see the
 * outcome. Between the two steps a test can still change the scene. Faulty templates and faulty
 * references to them are tested apart from this, by reading an asset from bytes or by running the
 * content check.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "content_fixture.h"
#include "platform/assets/object_template.h"
#include "platform/content/content_check.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "support/math_expect.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Instantiates its template before the first frame and keeps the operation.
class Spawner : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Spawner";
    AssetReference spawned;
    Ref<SceneObject> under;
    // Null until Start has run, which is in the first step after the scene is opened.
    std::shared_ptr<InstantiateOperation> operation;
    void Start() override {
        // An unset `under` gives a null parent, and the copy then goes into the active scene on
        // its own.
        operation =
            spawned.instantiateAsync(engine(), {1, 2, 3}, glm::quat(1, 0, 0, 0), under.tryGet());
    }
    void describe(Reflector& r) override {
        r("spawned", spawned);
        r("under", under);
    }
};

// The path in "target" begins with the template's own root, "Explosion", because references inside
// a template are looked up in its own tree. The "clip" beside it is an asset path.
constexpr const char* kExplosion = R"({"kind": "ObjectTemplate", "object": {
  "name": "Explosion",
  "components": [{"type": "Sample", "target": "Explosion/Smoke", "clip": "audio/music"}],
  "children": [{"name": "Smoke", "transform": {"position": [0, 1, 0]}}]
}})";

class ObjectTemplates : public ContentTest {
protected:
    ObjectTemplates() {
        files["assets/fx/explosion.json"] = kExplosion;
        files["scenes/S.json"] = R"({"objects": [
  {"name": "Spawner", "components": [{"type": "Spawner", "spawned": "fx/explosion"}]}
]})";
    }

    // Spawner has to be registered or its name in the scene would be an unknown component; the
    // check further down needs the same types.
    std::shared_ptr<ContentTypes> types() {
        auto t = testTypes();
        t->components.add<Spawner>();
        return t;
    }
    // The build's scene "S", open and live.
    Spawner& openS() {
        // This `folder_` is not the one behind folder(), which is private to the base and knows no
        // Spawner. Tests that call folder() therefore work on a separate folder.
        folder_ =
            std::make_shared<ContentFolder>(engine, types(), std::make_shared<MemorySource>(files));
        // EXPECT and not ASSERT, since an ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(addContentBuild(folder_, errors));
        engine.scenes().openFirstScene(0);
        return *engine.find("Spawner")->getComponent<Spawner>();
    }

    std::shared_ptr<ContentFolder> folder_;
};

TEST_F(ObjectTemplates, InstantiateAsyncMakesTheCopyInTheNextFrameWithItsReferencesInside) {
    Spawner& spawner = openS();
    engine.step();  // Start asks for the copy
    ASSERT_NE(spawner.operation, nullptr);
    EXPECT_FALSE(spawner.operation->isDone());
    EXPECT_EQ(spawner.operation->result(), nullptr);
    // Neither the operation nor the scene shows a half-made copy: until the next step there is no
    // object at all.
    EXPECT_EQ(engine.find("Explosion"), nullptr);

    engine.step();
    ASSERT_TRUE(spawner.operation->isDone());
    EXPECT_FALSE(spawner.operation->failed());
    SceneObject* copy = spawner.operation->result();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(engine.find("Explosion"), copy);
    EXPECT_EQ(&copy->scene(), engine.scenes().activeScene());
    expectVecNear(copy->transform().position(), {1, 2, 3}, 1e-6f);
    const auto* sample = copy->getComponent<Sample>();
    ASSERT_NE(sample, nullptr);
    // Re-pointed at the copy's own child; an asset stays the shared asset.
    EXPECT_EQ(sample->target.tryGet(), &copy->child(0));
    EXPECT_EQ(sample->clip.tryGet(), engine.assets().find<AudioClip>("audio/music"));
    const auto* original = engine.assets().find<ObjectTemplate>("fx/explosion");
    ASSERT_NE(original, nullptr);
    // The template keeps its own Smoke; a reference still aimed at that one would let a copy act
    // on the template.
    EXPECT_NE(sample->target.tryGet(), &original->root()->child(0));
    // The asset is named after the last part of its path, "explosion", while its root object is
    // called "Explosion".
    EXPECT_EQ(engine.assets().find<ObjectTemplate>("fx/explosion")->name(), "explosion");
    EXPECT_THAT(engine.log().errors(), IsEmpty());
}

TEST_F(ObjectTemplates, ACopyWhoseParentIsDestroyedFirstFailsWithALogLine) {
    files["scenes/S.json"] = R"({"objects": [
  {"name": "Holder"},
  {"name": "Spawner", "components": [{"type": "Spawner", "spawned": "fx/explosion",
                                      "under": "Holder"}]}
]})";
    Spawner& spawner = openS();
    engine.step();
    // Destroyed after the request and before the step that would make the copy, so the operation
    // has to notice that the parent it was given is gone.
    engine.destroy(*engine.find("Holder"));
    engine.step();
    ASSERT_TRUE(spawner.operation->isDone());
    EXPECT_TRUE(spawner.operation->failed());
    EXPECT_EQ(spawner.operation->result(), nullptr);
    EXPECT_THAT(engine.log().errors(),
                ElementsAre("instantiateAsync of \"explosion\" failed: its parent was "
                            "destroyed first"));
}

TEST_F(ObjectTemplates, AFaultyTreeMakesNoAssetAndLeavesNoObjectsBehind) {
    // The fault sits in the child "Part", below a root that is itself in order, so the count shows
    // whether a tree given up partway is removed again.
    const std::size_t templatesBefore = engine.templates().objects().size();
    const auto read = folder().readAsset("fx/bad", R"({"kind": "ObjectTemplate", "object": {
  "name": "Bad", "children": [{"name": "Part", "components": [{"type": "Sampel"}]}]}})",
                                         errors);
    EXPECT_EQ(read.asset, nullptr);
    EXPECT_THAT(texts(errors), ElementsAre(HasSubstr("unknown component \"Sampel\"; did you mean "
                                                     "\"Sample\"?")));
    EXPECT_EQ(engine.templates().objects().size(), templatesBefore);

    // `errors` gathers faults across calls, so it is emptied before the second read.
    errors = {};
    folder().readAsset("fx/empty", R"({"kind": "ObjectTemplate"})", errors);
    EXPECT_THAT(texts(errors), ElementsAre("assets/fx/empty.json:1: an object template needs an "
                                           "\"object\""));
}

TEST_F(ObjectTemplates, CheckReportsReferencesToUnknownAndWrongKindAssets) {
    files["scenes/S.json"] = R"({"objects": [
  {"name": "A", "components": [{"type": "Spawner", "spawned": "fx/explosoin"}]},
  {"name": "B", "components": [{"type": "Spawner", "spawned": "audio/music"}]}
]})";
    // The check takes types and a source and needs no open scene; both bad references are found in
    // one run.
    const CheckReport report = checkContent(types(), std::make_shared<MemorySource>(files));
    EXPECT_THAT(texts(report.errors),
                ElementsAre("scenes/S.json:2: objects[0].components[0].spawned: asset "
                            "\"fx/explosoin\" does not exist; did you mean \"fx/explosion\"?",
                            HasSubstr("objects[1].components[0].spawned: asset \"audio/music\" "
                                      "is an AudioClip, not an ObjectTemplate")));
}

}  // namespace
}  // namespace arl::testing
