/*
 * Checks a whole content at once, from build file through assets to scenes, and compares the
 * complete lists of errors and hints. The fixture registers a few behaviours of its own, attaches
 * rules to two of them by type name, and holds a small content without problems. Each test changes
 * some files and calls check(), which reads everything anew. What a field means to the check comes
 * from the domain it is described with, so a new behaviour gets its scene names looked up without
 * a rule of its own.
 */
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
    // The names given here are the members of the JSON, the names in the fault paths, and the
    // names by which the pairing rule finds the two lists.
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
    // The fixture attaches no rule to this type; it is covered through its base, TargetHandler.
    static constexpr std::string_view kTypeName = "PageTarget";
};

// Opens scenes by name or by build index, as its fields say and as buttons ask.
class SceneSwitch : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "SceneSwitch";
    std::vector<std::string> next;
    // The default is the second of the fixture's two scenes. It is in the build and is not the
    // start scene, so cases that leave "home" out get no fault from it.
    std::int32_t home = 1;
    // A domain marks a value as a scene's name or build index, and this is what has it looked up.
    // It applies to each entry of a list and to the argument of a bound operation alike. "Say"
    // takes a string as "Open" does but has no domain, so its argument may be any text. The
    // operations do nothing, since the tests here concern their arguments.
    void describe(Reflector& r) override {
        r("next", next, Domain::sceneName());
        r("home", home, Domain::buildIndex());
        r.bind(
            "Open", [](const std::string&) {}, Domain::sceneName());
        r.bind(
            "OpenAt", [](std::int32_t) {}, Domain::buildIndex());
        r.bind("Say", [](const std::string&) {});
    }
};

class CheckContent : public ::testing::Test {
protected:
    // Types must be known before a scene names them, so they are added before any test body runs.
    CheckContent() {
        types->components.add<Callouts>();
        types->components.add<Carousel>();
        types->components.add<PageTarget>();
        types->components.add<SceneSwitch>();
        // The order of the two names counts: it is a fault when "cible" has fewer entries than
        // "feature", but not when it has more.
        types->checks.forType("Callouts", listsPairUp("cible", "feature"));
        types->checks.forType("Carousel", moreThanOneChild("Carousel"));
    }

    // Builds a new source from the files as they are now, so a test may change them and check
    // again. The types are shared by all calls in a test.
    CheckReport check() { return checkContent(types, std::make_shared<MemorySource>(files)); }

    std::shared_ptr<ContentTypes> types = testTypes();
    // "Scene1" comes first and is therefore the start scene, with build index 0; "Page13" has
    // index 1.
    std::map<std::string, std::string> files{
        {"build.json", R"({"scenes": [{"name": "Scene1"}, {"name": "Page13"}]})"},
        {"scenes/Scene1.json", R"({"objects": []})"},
        {"scenes/Page13.json", R"({"objects": []})"},
    };
};

// The catalogue reads well, and the fault appears when its scenes are held against the build. An
// empty name means no scene and passes, so "Not yet" is not reported.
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
    // The catalogue is counted although one of its topics is at fault.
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
    // Shows first that the files used here give no error, so the faults below come from the two
    // changes alone.
    EXPECT_THAT(texts(check().errors), IsEmpty());

    files["scenes/Page13.json"] = "{\"objects\": [\n  {\"name\": \"A\"}\n";
    // One misspelt member gives two faults: the name is unknown, and the length it was meant to
    // give is missing. Faults in assets come before those in scenes.
    files["assets/audio/music.json"] = R"({"kind": "AudioClip", "lenght": 3})";
    EXPECT_THAT(
        texts(check().errors),
        ElementsAre(
            "assets/audio/music.json:1: lenght: AudioClip has no member "
            "\"lenght\"; did you mean \"length\"?",
            "assets/audio/music.json:1: an audio clip needs a sound \"file\" or a \"length\" in "
            "seconds",
            "scenes/Page13.json:2: syntax error while parsing array - unexpected "
            "end of input; expected ']'"));
}

TEST_F(CheckContent, AFaultyBuildEntryLeavesTheOthersCheckedAndLeftOutFilesGetAHint) {
    // Entries 1 and 2 are faulty in different ways: one has a name and the other has none. The
    // last entry keeps its file away from the usual scenes/Page14.json.
    files["build.json"] = R"({"scenes": [
  {"name": "Scene1"},
  {"name": "Page13", "loadFrames": -1},
  {"loadFrames": 2},
  {"name": "Page14", "file": "scenes/pages/14.json"}
]})";
    // Page13's entry is faulty: its file is not read, but what names it is not faulty.
    files["scenes/Scene1.json"] = R"({"objects": [
  {"name": "A", "components": [{"type": "SceneSwitch", "next": ["Page13", "Page14"]},
                               {"type": "Image", "fillAmount": 2}]}]})";
    // The unknown component "Nope" must not turn up in the errors, which proves that this file is
    // not read.
    files["scenes/Page13.json"] =
        R"({"objects": [{"name": "B", "components": [{"type": "Nope"}]}]})";
    files["scenes/pages/14.json"] = R"({"objects": [{"name": "C"}]})";
    // These two are in no build entry and get a hint. "Page15" lies where a scene of its name is
    // looked for, so its name is enough; "Page16" lies in a folder below, so the hint adds "file".
    // The text file gets none, as it is no JSON, nor does Page13.json, which the build names.
    files["scenes/Page15.json"] = R"({"objects": []})";
    files["scenes/old/Page16.json"] = R"({"objects": []})";
    files["scenes/notes.txt"] = "not a scene";
    const CheckReport report = check();
    EXPECT_THAT(texts(report.errors),
                ElementsAre("build.json:3: scenes[1].loadFrames: loadFrames cannot be negative",
                            "build.json:4: scenes[2]: a build scene needs a \"name\"",
                            "scenes/Scene1.json:3: objects[0].components[1].fillAmount: 2 is "
                            "outside 0 to 1"));
    // Scene1 and Page14; the two faulty entries are not counted.
    EXPECT_EQ(report.scenes, 2);
    EXPECT_THAT(texts(report.hints),
                ElementsAre("scenes/Page15.json: hint: the scene file is not in the build; add "
                            "{\"name\": \"Page15\"} to the scenes of build.json to load it",
                            "scenes/old/Page16.json: hint: the scene file is not in the build; "
                            "add {\"name\": \"Page16\", \"file\": \"scenes/old/Page16.json\"} "
                            "to the scenes of build.json to load it"));

    // A build that cannot be read leaves nothing to compare the files with.
    files["build.json"] = R"({"scenes": 3})";
    EXPECT_THAT(texts(check().hints), IsEmpty());
}

// Each case puts one object with the given components into one scene and leaves the other scene
// empty.
TEST_F(CheckContent, EveryFieldAndArgumentThatNamesASceneIsLookedUpInTheBuild) {
    struct Case {
        std::string file;  // scenes/Scene1.json is the start scene
        std::string component;
        std::vector<std::string> expected;
    };
    // Loading itself is a fault for the start scene, whether by name or by index 0, but "Page13"
    // may name itself. With two scenes the valid indices are 0 and 1, so 2, 3 and -1 are refused.
    // The binding of "Open" without an argument is looked up as the empty name. Each binding
    // stands on its own line from 3 on, which is how the line in a fault tells them apart.
    const std::vector<Case> cases = {
        {"Page13",
         R"({"type": "SceneLoader", "sceneToLoad": "Scen1"})",
         {"scenes/Page13.json:2: objects[0].components[0].sceneToLoad: scene \"Scen1\" is not "
          "in the build; did you mean \"Scene1\"?"}},
        // The default is looked up too, at the component when the file leaves it out.
        {"Page13",
         R"({"type": "SceneLoader"})",
         {"scenes/Page13.json:2: objects[0].components[0].sceneToLoad: scene \"\" is not in "
          "the build"}},
        {"Page13", R"({"type": "SceneLoader", "sceneToLoad": "Page13"})", {}},
        {"Scene1",
         R"({"type": "SceneLoader", "sceneToLoad": "Scene1"})",
         {"scenes/Scene1.json:2: objects[0].components[0].sceneToLoad: the start scene "
          "\"Scene1\" loads itself"}},
        {"Page13",
         R"({"type": "SceneSwitch", "next": ["Scene1", "Page31"], "home": 2})",
         {"scenes/Page13.json:2: objects[0].components[0].next[1]: scene \"Page31\" is not in "
          "the build; did you mean \"Page13\"?",
          "scenes/Page13.json:2: objects[0].components[0].home: build index 2 is not in the "
          "build, which has 2 scenes"}},
        {"Page13",
         R"({"type": "SceneSwitch", "home": -1})",
         {"scenes/Page13.json:2: objects[0].components[0].home: build index -1 is not in the "
          "build, which has 2 scenes"}},
        {"Scene1",
         R"({"type": "SceneSwitch", "home": 0})",
         {"scenes/Scene1.json:2: objects[0].components[0].home: the start scene \"Scene1\" "
          "loads itself"}},
        // Bindings: only the arguments of operations whose argument names a scene; a
        // binding that opens the start scene from the start scene is a control's choice.
        {"Scene1",
         R"({"type": "SceneSwitch"}, {"type": "Button", "onClick": [
    {"target": "A", "method": "Open", "argument": "Nowhere"},
    {"target": "A", "method": "Say", "argument": "Nowhere"},
    {"target": "A", "method": "OpenAt", "argument": 3},
    {"target": "A", "method": "Open"},
    {"target": "A", "method": "Open", "argument": "Scene1"},
    {"target": "A", "method": "OpenAt", "argument": 0}]})",
         {"scenes/Scene1.json:3: objects[0].components[1].onClick[0].argument: scene "
          "\"Nowhere\" is not in the build",
          "scenes/Scene1.json:5: objects[0].components[1].onClick[2].argument: build index 3 is "
          "not in the build, which has 2 scenes",
          "scenes/Scene1.json:6: objects[0].components[1].onClick[3].argument: scene \"\" is not "
          "in the build"}},
    };
    for (const Case& c : cases) {
        // Both files are emptied first, or the components of an earlier case would stay in the
        // other scene and add their faults.
        files["scenes/Scene1.json"] = files["scenes/Page13.json"] = R"({"objects": []})";
        files["scenes/" + c.file + ".json"] =
            "{\"objects\": [\n  {\"name\": \"A\", \"components\": [" + c.component + "]}\n]}";
        EXPECT_EQ(texts(check().errors), c.expected) << c.component;
    }
}

// An asset that cannot be read is reported once, however many fields name it; each field
// that names it says so.
TEST_F(CheckContent, AFaultyAssetNamedTwiceIsReportedOnce) {
    // The negative length makes the asset itself faulty. Two scene objects then name it, so a
    // check that read it again for each of them would report the length twice.
    files["assets/audio/broken.json"] = R"({"kind": "AudioClip", "length": -1})";
    files["scenes/Scene1.json"] = R"({"objects": [
  {"name": "A", "components": [{"type": "Sample", "clip": "audio/broken"}]},
  {"name": "B", "components": [{"type": "Sample", "clip": "audio/broken"}]}
]})";
    EXPECT_THAT(texts(check().errors),
                ElementsAre("assets/audio/broken.json:1: length: a length cannot be negative",
                            "scenes/Scene1.json:2: objects[0].components[0].clip: asset "
                            "\"audio/broken\" could not be read",
                            "scenes/Scene1.json:3: objects[1].components[0].clip: asset "
                            "\"audio/broken\" could not be read"));
}

}  // namespace
}  // namespace arl::testing
