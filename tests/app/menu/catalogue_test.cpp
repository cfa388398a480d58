/*
 * Checks the menu catalogue's records at three levels: the fields they declare, the shared asset
 * in the store, and the content file they are read from. The first tests pass a small Reflector to
 * each record's describe, which hands it pointers to the record's own fields. The later ones run
 * an engine and look catalogues up by path, first one added directly, then one that a
 * ContentFolder reads from in-memory JSON. The last test also fixes the exact fault messages for a
 * bad file and their order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/menu/TopicMenuData.h"
#include "app/registry.h"
#include "platform/assets/asset_store.h"
#include "platform/content/content_folder.h"
#include "platform/core/ref.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using app::SceneField;
using app::Topic;
using app::TopicMenuData;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sets text fields by name and lists every field declared, as a content reader would.
class TextFieldWriter : public Reflector {
public:
    // Keyed by the declared field name; a field with no entry here keeps the value it had.
    std::map<std::string, std::string> values;
    // Filled in the order describe reports the fields, which the exact ElementsAre checks rely on.
    std::vector<std::string> declared;

    // The name is recorded before the type is looked at, so fields that aren't text are listed too
    // but never written. get_if yields a pointer to the stored std::string*, hence the double
    // dereference to reach the record's own member.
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
    // Written as plain text, yet read back below through SceneName(): the topic must expose the
    // string inside its SceneField, not a copy.
    forTopic.values["Scene"] = "Thermometer";
    topic.describe(forTopic);
    // A file names the entry's scene by name alone.
    EXPECT_THAT(forTopic.declared, ElementsAre("TopicImage", "TopicName", "Scene"));
    EXPECT_EQ(topic.TopicName, "Heat");
    EXPECT_EQ(topic.Scene.SceneName(), "Thermometer");

    TopicMenuData data;
    TextFieldWriter forData;
    forData.values["TopicTitle"] = "Physics";
    data.describe(forData);
    // The match is exact, so Topics must not arrive through field().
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
    // Compares addresses, since a store that handed out equal copies would pass a comparison of
    // values.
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
    // The lookup goes by type as well as path: this path holds a TopicMenuData, so asking for a
    // Sprite gives null.
    EXPECT_EQ(engine.assets().find<Sprite>("catalogues/science"), nullptr);
}

// The catalogue as the app's content holds it, read through the app's types.
TEST_F(CatalogueAsset, IsReadFromItsContentFileWithItsSpritesAndScenes) {
    auto source = std::make_shared<MemorySource>();
    source->put("assets/menu/heat.json", R"({"kind": "Sprite", "rect": [0, 0, 64, 64]})");
    source->put("assets/audio/music.json", R"({"kind": "AudioClip", "length": 3})");
    source->put("assets/menu/books.json", R"({"kind": "TopicMenuData", "TopicTitle": "Sciences",
  "Topics": [
    {"TopicImage": "menu/heat", "TopicName": "Heat", "Scene": "Thermometer"},
    {"TopicImage": null, "Scene": ""}
  ]})");
    source->put("assets/menu/bad.json",
                "{\"kind\": \"TopicMenuData\", \"Topics\": [\n"
                "  {\"TopicImage\": \"audio/music\", \"Scene\": 3, \"Title\": \"x\"}]}");
    auto types = std::make_shared<ContentTypes>();
    app::registerAppTypes(*types);
    ContentFolder folder(engine, types, source);

    ContentErrors errors;
    // Only the catalogue is requested; the sprite it names must be brought in along with it, as
    // the lookup of "menu/heat" below shows.
    ASSERT_EQ(folder.asset("menu/books", errors).state, ContentFolder::AssetState::Ready)
        << errors.summary();
    auto* books = engine.assets().find<TopicMenuData>("menu/books");
    ASSERT_TRUE(books);
    EXPECT_EQ(books->TopicTitle, "Sciences");
    // An assertion rather than an expectation, because the lines below index both entries.
    ASSERT_EQ(books->Topics.size(), 2u);
    EXPECT_EQ(books->Topics[0].TopicImage.tryGet(), engine.assets().find<Sprite>("menu/heat"));
    EXPECT_EQ(books->Topics[0].TopicName, "Heat");
    EXPECT_EQ(books->Topics[0].Scene.SceneName(), "Thermometer");
    EXPECT_FALSE(books->Topics[1].TopicImage.isSet());
    EXPECT_EQ(books->Topics[1].Scene.SceneName(), "");

    // A fresh list, so the exact match below sees the faults of this file alone.
    ContentErrors faults;
    EXPECT_EQ(folder.asset("menu/bad", faults).state, ContentFolder::AssetState::Faulty);
    std::vector<std::string> texts;
    for (const auto& e : faults.list()) texts.push_back(e.text());
    // One pass reports all three faults. The unknown member comes first though it is written last;
    // the others follow the order in which Topic declares its fields.
    EXPECT_THAT(texts, ElementsAre("assets/menu/bad.json:2: Topics[0].Title: a Topic has no "
                                   "member \"Title\"",
                                   "assets/menu/bad.json:2: Topics[0].TopicImage: asset "
                                   "\"audio/music\" is an AudioClip, not a Sprite",
                                   "assets/menu/bad.json:2: Topics[0].Scene: expected a string"));
    // A faulty file leaves nothing in the store under its path, not even a partly filled
    // catalogue.
    EXPECT_EQ(engine.assets().findAny("menu/bad"), nullptr);
    EXPECT_THAT(engine.log().errors(), IsEmpty());
}

}  // namespace
}  // namespace arl::testing
