/*
 * Checks how the "tag" key of a scene file ends up on the loaded objects. Each test puts JSON text
 * into `files`, then builds a Scene named "S" and has readS fill it, with faults gathered in
 * `errors`.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/core/lifecycle.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;

class ContentTags : public ContentTest {};

TEST_F(ContentTags, AnObjectsTagComesFromItsFileAndAnUntaggedObjectSaysSo) {
    files["scenes/S.json"] = R"({"objects": [
  {"name": "Viewer", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 45}]},
  {"name": "Zone", "tag": "hot", "children": [{"name": "Inner"}]}
]})";
    Scene loaded(engine, engine.lifecycle(), "S", 0);
    ASSERT_TRUE(readS(loaded)) << ::testing::PrintToString(texts(errors));
    SceneObject& viewer = *loaded.rootObjects()[0];
    EXPECT_TRUE(viewer.compareTag("MainCamera"));
    EXPECT_EQ(viewer.require<Camera>().fieldOfView, 45.0f);
    EXPECT_TRUE(loaded.rootObjects()[1]->compareTag("hot"));
    // Inner names no tag: it gets the default and does not take "hot" from its parent Zone.
    EXPECT_EQ(loaded.rootObjects()[1]->child(0).tag(), "Untagged");
}

TEST_F(ContentTags, ATagThatIsNotTextIsAFault) {
    files["scenes/S.json"] = R"({"objects": [{"name": "Zone", "tag": 3}]})";
    Scene loaded(engine, engine.lifecycle(), "S", 0);
    EXPECT_FALSE(readS(loaded));
    // A tag of the wrong type fails the read instead of falling back to "Untagged", and the
    // message gives the path and index of the object.
    EXPECT_THAT(texts(errors), ElementsAre(::testing::HasSubstr("objects[0].tag: expected a")));
}

}  // namespace
}  // namespace arl::testing
