/*
 * Reads scene files from JSON into a Scene and checks either the objects made or the exact faults,
 * each spelt as file, line, value path and message. Most tests put a text into the fixture's
 * files, or hand it straight to readScene, and read it into a Scene of their own; faults collect
 * in a ContentErrors that texts() turns into strings. The broken-file cases also go through the
 * engine's asynchronous load, to tie the reader's faults to what a running program sees and logs.
 * Expected line numbers count the line breaks inside the JSON literals, so reflowing a literal
 * changes the results.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/core/lifecycle.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds nothing to ContentTest; it gives these tests a suite name of their own.
class ContentScene : public ContentTest {};

TEST_F(ContentScene, SetsEveryKindOfFieldAndResolvesPathsAnywhereInTheScene) {
    files["scenes/S.json"] = R"({
  "objects": [
    {
      "name": "Holder",
      "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
      "components": [
        {
          "type": "Sample",
          "enabled": false,
          "flag": true, "count": 7, "speed": 0.25, "label": "hello",
          "size": [1, 2], "offset": [1, 2, 3], "tint": "#ff000080", "turn": [0, 0, 0, 1],
          "picture": "Canvas/Pic",
          "target": "Canvas",
          "clip": "audio/music",
          "onDone": [
            {"target": "Holder", "method": "Add", "argument": 3},
            {"target": "Canvas/Pic", "component": "Sample", "method": "Ping"}
          ],
          "items": ["Canvas", "Canvas/Pic", null],
          "weights": [0.5, 1.5]
        }
      ]
    },
    {
      "name": "Canvas",
      "active": false,
      "children": [
        {
          "name": "Pic",
          "rect": {"sizeDelta": [300, 40], "pivot": [0, 0]},
          "components": [{"type": "Image", "fillAmount": 0.5}, {"type": "Sample"}]
        }
      ]
    }
  ]
})";
    // Stays empty on purpose: the last expectation of this test shows that reading into another
    // Scene puts no object here.
    Scene& scene = engine.scenes().createScene("Live");
    Scene loaded(engine, engine.lifecycle(), "S", 0);
    ASSERT_TRUE(readS(loaded)) << ::testing::PrintToString(texts(errors));

    ASSERT_EQ(loaded.rootObjects().size(), 2u);
    SceneObject& holder = *loaded.rootObjects()[0];
    SceneObject& canvas = *loaded.rootObjects()[1];
    SceneObject& pic = *canvas.findChild("Pic");
    EXPECT_EQ(holder.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(holder.transform().localScale(), glm::vec3(2, 2, 2));
    // Three numbers are Euler angles in degrees. The tolerance leaves room for rounding between
    // the angles written and the angles read back.
    EXPECT_NEAR(holder.transform().localEulerAngles().y, 90.0f, 1e-4f);
    EXPECT_FALSE(canvas.activeSelf());

    auto& s = *holder.getComponent<Sample>();
    EXPECT_FALSE(s.enabled());
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.count, 7);
    EXPECT_EQ(s.speed, 0.25f);
    EXPECT_EQ(s.label, "hello");
    EXPECT_EQ(s.size, glm::vec2(1, 2));
    EXPECT_EQ(s.offset, glm::vec3(1, 2, 3));
    // Two hex digits make one channel: the alpha 80 is 128, giving 128/255, about 0.502 and not
    // exactly one half.
    EXPECT_EQ(s.tint, glm::vec4(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    // The file writes x, y, z, w but glm's constructor takes w first, so [0, 0, 0, 1] is quat(1,
    // 0, 0, 0), no rotation.
    EXPECT_EQ(s.turn, glm::quat(1, 0, 0, 0));
    // References to objects made later in the file, on inactive objects too.
    EXPECT_EQ(s.picture.tryGet(), pic.getComponent<Image>());
    EXPECT_EQ(s.target.tryGet(), &canvas);
    ASSERT_TRUE(s.clip.tryGet());
    EXPECT_EQ(s.clip->name(), "music");
    // The field points at the very clip held by the asset store, not at a second one of the same
    // name.
    EXPECT_EQ(s.clip.tryGet(), engine.assets().find<AudioClip>("audio/music"));
    // A null in a list of references keeps its place as an unset entry, so the list has three
    // items and not two.
    ASSERT_EQ(s.items.size(), 3u);
    EXPECT_EQ(s.items[0].tryGet(), &canvas);
    EXPECT_EQ(s.items[1].tryGet(), &pic);
    EXPECT_FALSE(s.items[2].isSet());
    EXPECT_THAT(s.weights, ElementsAre(0.5f, 1.5f));

    EXPECT_EQ(pic.getComponent<Image>()->fillAmount(), 0.5f);
    // Pic lists no RectTransform among its components; its "rect" member is what brings one.
    auto* rect = pic.getComponent<RectTransform>();
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->sizeDelta(), glm::vec2(300, 40));
    EXPECT_EQ(rect->pivot(), glm::vec2(0, 0));

    // The bindings call the operations they name, in their order.
    s.onDone.invoke();
    // The first binding names no component, so Add is found on Holder's Sample and receives 3. The
    // second names Sample and calls Ping once, on Pic's copy.
    EXPECT_EQ(s.pings, 3);
    EXPECT_EQ(pic.getComponent<Sample>()->pings, 1);
    EXPECT_TRUE(scene.objects().empty());
}

// Each broken file gives exactly its faults, with file, line and value path, and the
// load of the scene fails like the load of an unknown scene: no scene, one log line.
TEST_F(ContentScene, BrokenFilesNameFileLineAndFieldAndLeaveNoScene) {
    struct Case {
        const char* what;
        // Laid over the fixture's files: a path already there is replaced, the rest stays as it
        // was.
        std::map<std::string, std::string> files;
        // In the order reported; the first one also opens the log line expected from the engine.
        std::vector<std::string> faults;
    };
    // The placeholder stands on the third line of the text, hence the "scenes/S.json:3" in the
    // cases built from it. Canvas has no Image while its child Mask has one, so a reference to
    // "Canvas" shows that a child's component does not count.
    const std::string loader = R"({"objects": [
  {"name": "Loader", "components": [
    {"type": "SceneLoader", %s}
  ]},
  {"name": "Canvas", "children": [{"name": "Mask", "components": [{"type": "Image"}]}]}
]})";
    // Works on a copy, so the template serves each case. Fields without a line break leave the
    // line numbers as they are.
    auto withFields = [&](const std::string& fields) {
        std::string out = loader;
        out.replace(out.find("%s"), 2, fields);
        return out;
    };
    // A case may replace the scene, the build list or an asset. The faulty asset gives two faults,
    // first in the asset's own file where the cause is, then at the reference that needed it. The
    // last case holds three faults on three lines and shows that reading goes on after the first.
    const Case cases[] = {
        {"bad JSON",
         {{"scenes/S.json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}"}},
         {"scenes/S.json:2: syntax error while parsing object key - unexpected '}'; expected "
          "string literal"}},
        {"wrong type for a field",
         {{"scenes/S.json", withFields("\"loadingSpeed\": \"fast\"")}},
         {"scenes/S.json:3: objects[0].components[0].loadingSpeed: expected a number"}},
        {"unknown component",
         {{"scenes/S.json",
           "{\"objects\": [\n {\"name\": \"L\", \"components\": [\n"
           "  {\"type\": \"SceneLoadr\", \"loadingSpeed\": 1}]}]}"}},
         {"scenes/S.json:3: objects[0].components[0].type: unknown component \"SceneLoadr\"; "
          "did you mean \"SceneLoader\"?"}},
        {"unknown field",
         {{"scenes/S.json", withFields("\"loadingSped\": 1")}},
         {"scenes/S.json:3: objects[0].components[0].loadingSped: SceneLoader has no field "
          "\"loadingSped\"; did you mean \"loadingSpeed\"?"}},
        {"reference to no object",
         {{"scenes/S.json", withFields("\"loadingMask\": \"Canvas/LoadingMask\"")}},
         {"scenes/S.json:3: objects[0].components[0].loadingMask: no object "
          "\"Canvas/LoadingMask\" in the scene"}},
        {"reference to an object without the component",
         {{"scenes/S.json", withFields("\"loadingMask\": \"Canvas\"")}},
         {"scenes/S.json:3: objects[0].components[0].loadingMask: \"Canvas\" has no Image"}},
        {"scene file missing from the content",
         {{"build.json",
           "{\"scenes\": [\n  {\"name\": \"S\", \"file\": \"scenes/Gone.json\"}\n]}"}},
         {"build.json:2: scenes[0].file: no scene file \"scenes/Gone.json\" in the content"}},
        {"asset path that does not exist, with the nearest that does",
         {{"scenes/S.json",
           "{\"objects\": [{\"name\": \"A\", \"components\": [\n"
           "  {\"type\": \"AudioSource\", \"clip\": \"audio/musik\"}]}]}"}},
         {"scenes/S.json:2: objects[0].components[0].clip: asset \"audio/musik\" does not "
          "exist; did you mean \"audio/music\"?"}},
        {"faulty asset",
         {{"assets/audio/music.json", "{\"kind\": \"AudioClip\",\n \"length\": \"long\"}"},
          {"scenes/S.json",
           "{\"objects\": [{\"name\": \"A\", \"components\": [\n"
           "  {\"type\": \"AudioSource\", \"clip\": \"audio/music\"}]}]}"}},
         {"assets/audio/music.json:2: length: expected a number",
          "scenes/S.json:2: objects[0].components[0].clip: asset \"audio/music\" could not be "
          "read"}},
        {"asset path outside the content",
         {{"scenes/S.json",
           "{\"objects\": [{\"name\": \"A\", \"components\": [\n"
           "  {\"type\": \"AudioSource\", \"clip\": \"../../etc/passwd\"}]}]}"}},
         {"scenes/S.json:2: objects[0].components[0].clip: \"../../etc/passwd\" is not a path "
          "inside the content"}},
        {"binding to an unknown operation",
         {{"scenes/S.json",
           "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Sample\"},\n"
           "  {\"type\": \"Button\", \"onClick\": [\n"
           "    {\"target\": \"A\", \"method\": \"Pong\"}]}]}]}"}},
         {"scenes/S.json:3: objects[0].components[1].onClick[0].method: no component on \"A\" "
          "has an operation \"Pong\"; did you mean \"Ping\"?"}},
        {"misspelt object member and several faults at once",
         {{"scenes/S.json",
           "{\"objects\": [\n"
           "  {\"name\": \"A\", \"chidren\": [],\n"
           "   \"transform\": {\"position\": [1, 2]},\n"
           "   \"components\": [{\"type\": \"Image\", \"enabled\": 0}]}]}"}},
         {"scenes/S.json:2: objects[0].chidren: an object has no member \"chidren\"; did you "
          "mean \"children\"?",
          "scenes/S.json:3: objects[0].transform.position: expected 3 numbers",
          "scenes/S.json:4: objects[0].components[0].enabled: expected true or false"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case, so a broken asset or build list from one case does not reach the
        // next.
        auto content = files;
        for (const auto& [path, bytes] : c.files) content[path] = bytes;
        auto source = std::make_shared<MemorySource>(content);
        {
            // First the folder is read directly, which gives the full list of faults; the engine's
            // log line further down spells out just the first. The block ends this engine before
            // the second one is made from the same source.
            Engine e;
            e.log().keepInMemory();
            ContentFolder folder(e, testTypes(), source);
            ContentErrors faults;
            auto build = folder.readBuild(faults);
            // The build list itself reads even when it names a scene file that the content lacks;
            // that case fails at readScene.
            ASSERT_TRUE(build);
            Scene scratch(e, e.lifecycle(), "S", 0);
            EXPECT_FALSE(folder.readScene(build->front(), scratch, faults));
            EXPECT_EQ(texts(faults), c.faults);
        }

        // Through the engine: the load fails with the first fault and nothing is loaded.
        Engine e;
        e.log().keepInMemory();
        ContentErrors buildFaults;
        ASSERT_TRUE(
            addContentBuild(std::make_shared<ContentFolder>(e, testTypes(), source), buildFaults));
        // Something must already be loaded to show that a failed load leaves it alone: the single
        // loaded scene counted below is this one.
        Scene& live = e.scenes().createScene("Live");
        live.createObject("Still here");
        // The call still returns an operation for a broken scene. The failure is seen on that
        // operation after the engine has stepped, so the caller must ask failed() and not just
        // test the pointer.
        auto op = e.scenes().loadSceneAsync("S", LoadSceneMode::Additive);
        ASSERT_TRUE(op);
        for (int i = 0; i < 4; ++i) e.step(1.0f / 60);
        // A failed load is also done, so isDone() alone does not mean that the scene is there.
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->failed());
        EXPECT_EQ(e.scenes().sceneByName("S"), nullptr);
        EXPECT_EQ(e.scenes().loadedScenes().size(), 1u);
        // With three faults the line ends in " (and 2 more)"; with one there is no such ending.
        std::string reason = "Scene \"S\" cannot be loaded: " + c.faults.front();
        if (c.faults.size() > 1)
            reason += " (and " + std::to_string(c.faults.size() - 1) + " more)";
        // Compares all messages and not just errors, so a second line of whatever kind would fail
        // the case.
        EXPECT_THAT(e.log().messages(), ElementsAre(reason));
    }
}

// A member whose name holds dots and brackets spells the same path as a value further
// down; each fault is still reported on its own value's line.
TEST_F(ContentScene, AFaultBesideAValueSpeltAlikeIsReportedOnItsOwnLine) {
    const std::string scene =
        "{\"objects\": [{\"name\": \"A\",\n"
        "  \"components[0].type\": 1,\n"
        "  \"components\": [\n"
        "    {\"type\": \"Sampel\"}]}]}";
    ContentErrors faults;
    Scene made(engine, engine.lifecycle(), "S", 0);
    // This form takes the JSON text itself; the path passed with it is the one that opens the
    // fault texts.
    EXPECT_FALSE(folder().readScene("scenes/S.json", scene, made, faults));
    EXPECT_THAT(texts(faults),
                ElementsAre("scenes/S.json:2: objects[0].components[0].type: an object has no "
                            "member \"components[0].type\"",
                            "scenes/S.json:4: objects[0].components[0].type: unknown component "
                            "\"Sampel\"; did you mean \"Sample\"?"));
}

// A number outside the values its field declares is a fault like any other, and the
// scene is not made; values on the edges read cleanly.
TEST_F(ContentScene, ValuesOutsideTheirDomainAreFaults) {
    struct Case {
        // What goes between the brackets of one object's component list, so it may hold several
        // components separated by commas.
        std::string components;
        // Written without the file and line, which the loop puts in front.
        std::string fault;  // "" when the scene reads
    };
    // Bounds are inclusive: fillAmount 1, alpha 0 and childAlignment 8 all read. A fault in a list
    // names the element, as weights[2] for the -1 in [0, 2, -1], while a vector is judged whole,
    // so referenceSize [1080, -1920] is named without an index. Spacing -4 reads, which shows that
    // not all numbers are barred from being negative.
    const Case cases[] = {
        {R"({"type": "Image", "fillAmount": 5})",
         "objects[0].components[0].fillAmount: 5 is outside 0 to 1"},
        {R"({"type": "Image", "fillAmount": -0.25})",
         "objects[0].components[0].fillAmount: -0.25 is outside 0 to 1"},
        {R"({"type": "Image", "fillAmount": 1}, {"type": "CanvasGroup", "alpha": 0})", ""},
        {R"({"type": "ScrollView", "movementType": 2})",
         "objects[0].components[0].movementType: 2 is not a movement type (0 to 1)"},
        {R"({"type": "VerticalLayoutGroup", "childAlignment": -1})",
         "objects[0].components[0].childAlignment: -1 is not a child alignment (0 to 8)"},
        {R"({"type": "VerticalLayoutGroup", "childAlignment": 8, "spacing": -4})", ""},
        {R"({"type": "SceneLoader", "loadingSpeed": -0.5})",
         "objects[0].components[0].loadingSpeed: loadingSpeed cannot be negative"},
        {R"({"type": "Sample", "weights": [0, 2, -1]})",
         "objects[0].components[0].weights[2]: weights cannot be negative"},
        {R"({"type": "Canvas", "referenceSize": [1080, -1920]})",
         "objects[0].components[0].referenceSize: referenceSize cannot be negative"},
        {R"({"type": "Canvas", "referenceSize": [0, 0]})", ""},
        // Ping takes nothing, Add a whole number; null is no argument.
        {R"({"type": "Sample", "onDone": [{"target": "A", "method": "Ping", "argument": 2}]})",
         "objects[0].components[0].onDone[0].argument: Ping takes no argument"},
        {R"({"type": "Sample", "onDone": [{"target": "A", "method": "Ping", "argument": null},
                                  {"target": "A", "method": "Add", "argument": 2}]})",
         ""},
    };
    for (const Case& c : cases) {
        const std::string scene =
            R"({"objects": [{"name": "A", "components": [)" + c.components + "]}]}";
        ContentErrors faults;
        Scene made(engine, engine.lifecycle(), "S", 0);
        // Result and fault list are checked apart: a read that returns false without a fault, or
        // true with one, fails the case.
        EXPECT_EQ(folder().readScene("scenes/S.json", scene, made, faults), c.fault.empty())
            << c.components;
        EXPECT_EQ(texts(faults), c.fault.empty()
                                     ? std::vector<std::string>{}
                                     : std::vector<std::string>{"scenes/S.json:1: " + c.fault})
            << c.components;
    }
}

TEST_F(ContentScene, ReadsAnyBytesWithoutThrowing) {
    // Truncations and byte flips of a valid scene: each read either succeeds or reports.
    const std::string valid = R"({"objects": [{"name": "A", "transform": {"rotation": [0, 0, 0, 1]},
  "components": [{"type": "Sample", "items": ["A"], "onDone": [{"target": "A", "method": "Ping"}],
  "tint": [1, 2, 3, 4]}], "children": [{"name": "B"}]}]})";
    // Steps of three bytes keep the number of reads down while still reaching all parts of the
    // text.
    for (std::size_t cut = 0; cut <= valid.size(); cut += 3) {
        // These characters break the JSON in different ways: a zero byte, an opened string, an
        // opened list, a closed object, a digit and a stray letter.
        for (char flip : {'\0', '"', '[', '}', '9', 'x'}) {
            std::string bytes = valid.substr(0, cut);
            // Puts flip in place of the byte at cut and leaves the length unchanged: with cut 3
            // the text starts with {"o, then flip, then jects. The zero byte is added as a char,
            // so it stays in the string and does not end it.
            if (cut < valid.size()) bytes += flip + valid.substr(cut + 1);
            Scene scratch(engine, engine.lifecycle(), "S", 0);
            ContentErrors faults;
            const bool ok = folder().readScene("scenes/S.json", bytes, scratch, faults);
            // Some changes leave valid content, such as a letter replaced inside a name, so
            // neither outcome is fixed in advance; what must hold is that success and an empty
            // fault list go together. An exception would fail the test by itself.
            EXPECT_EQ(ok, faults.empty()) << bytes;
        }
    }
}

TEST_F(ContentScene, AZeroRotationAndOversizedNumbersAreFaultsNotValues) {
    // Four zeros have no direction to normalise into a rotation. The count 3000000000 is above
    // 2147483647, the largest 32-bit value, and 1e300 fits a double but not a float, whose limit
    // is about 3.4e38. Two numbers for turn are neither Euler angles nor a quaternion. One read
    // reports all four.
    files["scenes/S.json"] = R"({"objects": [{"name": "A",
 "transform": {"rotation": [0, 0, 0, 0]},
 "components": [{"type": "Sample", "count": 3000000000, "speed": 1e300, "turn": [1, 2]}]}]})";
    Scene scratch(engine, engine.lifecycle(), "S", 0);
    EXPECT_FALSE(readS(scratch));
    EXPECT_THAT(texts(errors),
                ElementsAre("scenes/S.json:2: objects[0].transform.rotation: a rotation cannot be "
                            "all zeros",
                            "scenes/S.json:3: objects[0].components[0].count: expected a whole "
                            "number",
                            "scenes/S.json:3: objects[0].components[0].speed: number too large",
                            "scenes/S.json:3: objects[0].components[0].turn: expected 3 Euler "
                            "angles in degrees or 4 numbers x, y, z, w"));
}

// Two objects with one path: references name the first in the file, and so do paths
// through it.
TEST_F(ContentScene, WhenTwoObjectsShareAPathTheFirstInTheFileIsMeant) {
    files["scenes/S.json"] = R"({"objects": [
  {"name": "Holder", "components": [{"type": "Sample", "target": "Twin", "picture": "Twin/Eye"}]},
  {"name": "Twin", "children": [{"name": "Eye", "components": [{"type": "Image"}]}]},
  {"name": "Twin", "children": [{"name": "Eye", "components": [{"type": "Image"}]}]}
]})";
    Scene& scene = engine.scenes().createScene("Live");
    ASSERT_TRUE(readS(scene)) << ::testing::PrintToString(texts(errors));
    // Both Twins are made: sharing a path is no fault, it just settles which one a reference
    // means.
    ASSERT_EQ(scene.rootObjects().size(), 3u);
    SceneObject& first = *scene.rootObjects()[1];
    const auto& s = *scene.rootObjects()[0]->getComponent<Sample>();
    // Compares addresses, since the two Twins have the same name and the same make-up and could
    // not be told apart by value.
    EXPECT_EQ(&s.target.get(), &first);
    EXPECT_EQ(&s.picture.get(), first.findChild("Eye")->getComponent<Image>());
}

// A whole-number field takes a number with no fraction however it is written, within 32
// bits; 1.5 is a fault, not a value rounded or cut.
TEST_F(ContentScene, AWholeNumberFieldTakesOnlyWholeNumbers) {
    struct Case {
        const char* written;
        std::int32_t read;  // when it is read
        // Empty when the number is read; the loop looks at its first character to choose the
        // branch.
        const char* fault;  // when it is not
    };
    // The limits of 32 bits are tried from both sides: -2147483648 and 2147483647 read, and one
    // step beyond either is a fault. 2.0 and 1e3 have a point or an exponent but no fraction, so
    // they read as 2 and 1000. Out-of-range numbers, fractions and strings share one message.
    const Case cases[] = {
        {"7", 7, ""},
        {"2.0", 2, ""},
        {"1e3", 1000, ""},
        {"-2147483648", -2147483648, ""},
        {"2147483647", 2147483647, ""},
        {"1.5", 0, "expected a whole number"},
        {"-0.5", 0, "expected a whole number"},
        {"2147483648", 0, "expected a whole number"},
        {"-2147483649", 0, "expected a whole number"},
        {"\"3\"", 0, "expected a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        auto content = files;
        // The number goes in exactly as written, since its spelling is what is tested; the case
        // "\"3\"" thus becomes a JSON string. Starting from a std::string lets + join the literals
        // that follow.
        content["scenes/S.json"] = std::string(R"({"objects": [{"name": "A", "components": [)") +
                                   R"({"type": "Sample", "count": )" + c.written + "}]}]}";
        // Each case has its own source and folder, so the read sees that case's scene text; the
        // engine is the fixture's and is shared.
        ContentFolder folder(engine, testTypes(), std::make_shared<MemorySource>(content));
        ContentErrors faults;
        auto build = folder.readBuild(faults);
        ASSERT_TRUE(build);
        Scene scene(engine, engine.lifecycle(), "S", 0);
        const bool read = folder.readScene(build->front(), scene, faults);
        if (*c.fault) {
            EXPECT_FALSE(read);
            EXPECT_THAT(
                texts(faults),
                ElementsAre(std::string("scenes/S.json:1: objects[0].components[0].count: ") +
                            c.fault));
        } else {
            // Must stop the test on failure, because the next line takes the first root object
            // without a check.
            ASSERT_TRUE(read) << ::testing::PrintToString(texts(faults));
            EXPECT_EQ(scene.rootObjects()[0]->getComponent<Sample>()->count, c.read);
        }
    }
}

// A path starts at a root object: a child's name alone is no path. A misspelt member of a
// rectangle is matched with the rectangle's own members, anchoredPosition among them.
TEST_F(ContentScene, PathsStartAtTheRootsAndRectangleMembersAreSuggested) {
    // Pic is a child of Canvas, so the path that would name it is "Canvas/Pic". The bare name is a
    // fault although such an object exists.
    files["scenes/S.json"] = R"({"objects": [
  {"name": "Holder", "components": [{"type": "Sample", "target": "Pic"}]},
  {"name": "Canvas", "children": [{"name": "Pic", "rect": {"anchoredPositon": [1, 2]}}]}
]})";
    Scene scene(engine, engine.lifecycle(), "S", 0);
    EXPECT_FALSE(readS(scene));
    EXPECT_THAT(texts(errors),
                ElementsAre("scenes/S.json:2: objects[0].components[0].target: no object \"Pic\" "
                            "in the scene",
                            "scenes/S.json:3: objects[1].children[0].rect.anchoredPositon: "
                            "RectTransform has no field \"anchoredPositon\"; did you mean "
                            "\"anchoredPosition\"?"));
}

}  // namespace
}  // namespace arl::testing
