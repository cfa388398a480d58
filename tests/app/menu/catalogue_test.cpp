#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/menu/TopicMenuData.h"
#include "platform/assets/asset_store.h"
#include "platform/core/ref.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using app::SceneField;
using app::Topic;
using app::TopicMenuData;
using ::testing::ElementsAre;

// Sets text fields by name and lists every field declared, as a content reader would.
class TextFieldWriter : public Reflector {
public:
    std::map<std::string, std::string> values;
    std::vector<std::string> declared;

    void field(std::string_view name, FieldPtr f) override {
        declared.emplace_back(name);
        if (auto** text = std::get_if<std::string*>(&f)) {
            if (auto it = values.find(std::string(name)); it != values.end()) **text = it->second;
        }
    }
    bool fieldsOnly() const override { return true; }
};

TEST(CatalogueSceneField, ANewFieldNamesNoSceneAndAReaderFillsItsStoredName) {
    SceneField field;
    EXPECT_EQ(field.SceneName(), "");

    TextFieldWriter writer;
    writer.values["m_SceneName"] = "Thermometer";
    field.describe(writer);
    EXPECT_THAT(writer.declared, ElementsAre("m_SceneAsset", "m_SceneName"));
    EXPECT_EQ(field.SceneName(), "Thermometer");
}

TEST(CatalogueRecords, DeclareTheirStoredFieldsByName) {
    Topic topic;
    TextFieldWriter forTopic;
    forTopic.values["TopicName"] = "Heat";
    topic.describe(forTopic);
    EXPECT_THAT(forTopic.declared, ElementsAre("TopicImage", "TopicName"));
    EXPECT_EQ(topic.TopicName, "Heat");

    TopicMenuData data;
    TextFieldWriter forData;
    forData.values["TopicTitle"] = "Physics";
    data.describe(forData);
    EXPECT_THAT(forData.declared, ElementsAre("TopicTitle"));
    EXPECT_EQ(data.TopicTitle, "Physics");
}

class CatalogueAsset : public EngineTest {};

TEST_F(CatalogueAsset, IsSharedFromTheAssetStoreWithItsEntriesInOrder) {
    Sprite& heat = engine.assets().add<Sprite>("pictures/heat", "heat", glm::vec4(0, 0, 64, 64));
    Sprite& moon = engine.assets().add<Sprite>("pictures/moon", "moon", glm::vec4(0, 0, 64, 64));
    engine.assets().add<TopicMenuData>(
        "catalogues/science", "Science",
        std::vector<Topic>{{heat, "Heat", SceneField("Thermometer")},
                           {moon, "", SceneField("")},
                           {heat, "Again", SceneField("Thermometer")}});

    Ref<TopicMenuData> first = engine.assets().find<TopicMenuData>("catalogues/science");
    Ref<TopicMenuData> second = engine.assets().find<TopicMenuData>("catalogues/science");
    ASSERT_TRUE(first.isSet());
    EXPECT_EQ(&first.get(), &second.get());
    EXPECT_EQ(first->TopicTitle, "Science");

    std::vector<std::string> scenes;
    for (const Topic& t : first->Topics) scenes.push_back(t.Scene.SceneName());
    // The second entry is listed but has no scene to open; two entries may name one scene.
    EXPECT_THAT(scenes, ElementsAre("Thermometer", "", "Thermometer"));
    EXPECT_EQ(&first->Topics[0].TopicImage.get(), &heat);
    EXPECT_EQ(&first->Topics[1].TopicImage.get(), &moon);

    // A menu's copy of an entry keeps the picture and the scene of the original.
    const Topic copy = first->Topics[0];
    EXPECT_EQ(copy.Scene.SceneName(), "Thermometer");
    EXPECT_EQ(copy.TopicImage.tryGet(), &heat);
    EXPECT_EQ(engine.assets().find<Sprite>("catalogues/science"), nullptr);
}

}  // namespace
}  // namespace arl::testing
