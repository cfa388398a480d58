#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/ar/target_handler.h"
#include "platform/content/content_check.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Labels paired by index with the points they name.
class Callouts : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Callouts";
    std::vector<Ref<SceneObject>> cible;
    std::vector<Ref<SceneObject>> feature;
    void describe(Reflector& r) override {
        r("cible", cible);
        r("feature", feature);
    }
};

// A carousel to snap between its children.
class Carousel : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Carousel";
};

// An image target of its own kind: checked like every image target.
class PageTarget : public TargetHandler {
public:
    static constexpr std::string_view kTypeName = "PageTarget";
};

class CheckContent : public ::testing::Test {
protected:
    CheckContent() {
        types->components.add<Callouts>();
        types->components.add<Carousel>();
        types->components.add<PageTarget>();
        types->checks.forType("Callouts", listsPairUp("cible", "feature"));
        types->checks.forType("Carousel", moreThanOneChild("Carousel"));
    }

    CheckReport check() { return checkContent(types, std::make_shared<MemorySource>(files)); }

    std::shared_ptr<ContentTypes> types = testTypes();
    std::map<std::string, std::string> files{
        {"build.json", R"({"scenes": [{"name": "Scene1"}, {"name": "Page13"}]})"},
        {"scenes/Scene1.json", R"({"objects": []})"},
        {"scenes/Page13.json", R"({"objects": []})"},
    };
};

TEST_F(CheckContent, ACatalogueEntryWhoseSceneIsNotInTheBuild) {
    files["assets/menu/books.json"] = R"({"kind": "Catalogue", "title": "Books",
  "topics": [
    {"name": "Main", "scene": "Scene1"},
    {"name": "Later", "scene": "Scene9"},
    {"name": "Not yet", "scene": ""}
  ]})";
    const CheckReport report = check();
    EXPECT_THAT(texts(report.errors),
                ElementsAre("assets/menu/books.json:4: topics[1].scene: scene \"Scene9\" is not "
                            "in the build; did you mean \"Scene1\"?"));
    EXPECT_EQ(report.scenes, 2);
    EXPECT_EQ(report.assets, 1);
}

TEST_F(CheckContent, ImageTargetsCarouselsAndLabelListsAreCheckedWhereTheyAreDeclared) {
    files["scenes/Scene1.json"] = R"({"objects": [
  {"name": "Page12", "components": [{"type": "PageTarget"}]},
  {"name": "Page13", "components": [{"type": "TargetHandler"}]},
  {"name": "Slides", "components": [{"type": "Carousel"}],
   "children": [{"name": "Only"}]},
  {"name": "Books", "components": [{"type": "Carousel"}],
   "children": [{"name": "One"}, {"name": "Two"}]},
  {"name": "Labels", "components": [{"type": "Callouts",
    "feature": ["Page12", "Page13"],
    "cible": ["Books"]}]},
  {"name": "Paired", "components": [{"type": "Callouts",
    "feature": ["Page12"], "cible": ["Books", "Labels"]}]}
]})";
    const CheckReport report = check();
    EXPECT_THAT(texts(report.errors),
                ElementsAre("scenes/Scene1.json:2: objects[0].components[0]: image target "
                            "\"Page12\" has no scene of its name in the build",
                            "scenes/Scene1.json:4: objects[2].components[0]: Carousel on "
                            "\"Slides\" holds a single item",
                            "scenes/Scene1.json:10: objects[4].components[0].cible: \"cible\" "
                            "holds 1 entry, fewer than the 2 of \"feature\""));
}

TEST_F(CheckContent, CleanContentHasNoProblemsAndReadingFaultsAreReportedToo) {
    files["assets/audio/music.json"] = R"({"kind": "AudioClip", "length": 3})";
    EXPECT_THAT(texts(check().errors), IsEmpty());

    files["scenes/Page13.json"] = "{\"objects\": [\n  {\"name\": \"A\"}\n";
    files["assets/audio/music.json"] = R"({"kind": "AudioClip", "lenght": 3})";
    EXPECT_THAT(texts(check().errors),
                ElementsAre("assets/audio/music.json:1: lenght: AudioClip has no member "
                            "\"lenght\"; did you mean \"length\"?",
                            "assets/audio/music.json:1: a clip needs a \"length\" in seconds",
                            "scenes/Page13.json:2: syntax error while parsing array - unexpected "
                            "end of input; expected ']'"));
}

}  // namespace
}  // namespace arl::testing
