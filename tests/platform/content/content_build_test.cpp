/*
 * Runs content through an engine: a build file adds scenes, a scene file is read when its scene is
 * loaded, and asset files are read into the engine's store when asked for. The ContentBuild tests
 * open the first scene and step the engine until a load has succeeded or failed, then look at the
 * scene and the log. The ContentAssets tests read single asset files, check the objects found in
 * the store under their paths, and compare complete lists of fault texts, whose order counts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/video/video_clip.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The demo content folder on disk: a start-up scene whose loader loads "Scene1".
class ContentBuild : public ::testing::Test {
protected:
    // Set before any content is opened, because tests compare the complete list of logged messages
    // at their end.
    ContentBuild() { engine.log().keepInMemory(); }

    // Each call makes a new folder with its own set of types, on the one engine of the test. A
    // test can therefore open a second source without meeting what the first folder has read.
    std::shared_ptr<ContentFolder> open(std::shared_ptr<const ContentSource> source) {
        return std::make_shared<ContentFolder>(engine, testTypes(), std::move(source));
    }

    Engine engine;
    ContentErrors errors;
};

// Follows the whole path from disk: the build file gives two scenes, the first is opened, its
// loader asks for "Scene1", and stepping the engine brings that scene in with its music and
// sprite.
TEST_F(ContentBuild, TheStartUpSceneFromFilesLoadsScene1FromFiles) {
    auto folder = open(std::make_shared<FolderSource>(fixtureFolder("demo")));
    // The summary is printed on failure, since a bare false would not tell which member of which
    // file is at fault.
    ASSERT_TRUE(addContentBuild(folder, errors)) << errors.summary();
    ASSERT_EQ(engine.scenes().buildCount(), 2);
    EXPECT_EQ(engine.scenes().buildEntry(1)->name, "Scene1");
    EXPECT_EQ(engine.scenes().buildEntry(1)->loadFrames, 3);

    ASSERT_TRUE(engine.scenes().openFirstScene(0));
    SceneObject* mask = engine.find("Canvas/LoadingMask");
    ASSERT_TRUE(mask);
    auto* loader = engine.find("Loader")->getComponent<SceneLoader>();
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->loadingSpeed, 2.5f);
    // The field holds a component: what the file names is resolved to the Image on the mask
    // object, the same one that getComponent returns.
    EXPECT_EQ(loader->loadingMask.tryGet(), mask->getComponent<Image>());

    std::vector<std::string> loaded;
    // Added after the first scene is open, so the list starts empty and "Startup" does not appear
    // in it.
    engine.scenes().sceneLoaded.add([&](Scene& s, LoadSceneMode) { loaded.push_back(s.name()); });
    // Leaves as soon as the scene is active. The limit of ten steps keeps a load that never
    // finishes from hanging the test, and leaves room for the 3 load frames of "Scene1".
    for (int i = 0; i < 10 && engine.scenes().activeScene()->name() != "Scene1"; ++i)
        engine.step(1.0f / 60);
    // Exactly one entry: the scene is announced once, not once for each frame of its loading.
    EXPECT_THAT(loaded, ElementsAre("Scene1"));
    // The loader belonged to the start-up scene, so its absence shows that the new scene replaced
    // the old one and was not added to it.
    EXPECT_EQ(engine.find("Loader"), nullptr);
    SceneObject* main = engine.find("Main");
    ASSERT_TRUE(main);
    auto* music = main->getComponent<AudioSource>();
    ASSERT_TRUE(music && music->clip());
    EXPECT_EQ(music->clip()->name(), "music");
    EXPECT_TRUE(music->loop());
    // An inactive object is in the scene, only not found by active look-ups.
    EXPECT_EQ(engine.find("Title"), nullptr);
    // Reached by position, as the second root of the scene, because the look-up by name passes
    // over inactive objects.
    SceneObject* title = engine.scenes().activeScene()->rootObjects()[1];
    EXPECT_EQ(title->name(), "Title");
    EXPECT_FALSE(title->activeSelf());
    // Compares pointers: the scene's image uses the very sprite that the store holds under its
    // path, not a second one read for the scene.
    EXPECT_EQ(title->getComponent<Image>()->sprite(), engine.assets().find<Sprite>("ui/logo"));
    EXPECT_THAT(engine.log().messages(), IsEmpty());
}

// Faults in a scene file come to light when the scene is loaded, not when the build is added. The
// failed load leaves the running scene in place and becomes a message in the log.
TEST_F(ContentBuild, AFaultySceneFailsItsOwnLoadAndTheAppGoesOn) {
    auto source = std::make_shared<MemorySource>();
    // 0 load frames are accepted, as the build below is added without a fault; a negative count is
    // not.
    source->put("build.json", R"({"scenes": [{"name": "Startup", "loadFrames": 0},
                                             {"name": "Scene1", "loadFrames": 2}]})");
    source->put("scenes/Startup.json", R"({"objects": [
  {"name": "Loader", "components": [{"type": "SceneLoader", "sceneToLoad": "Scene1", "loadingMask": "Mask"}]},
  {"name": "Mask", "components": [{"type": "Image", "fillAmount": 0}]}]})");
    source->put("scenes/Scene1.json",
                "{\"objects\": [{\"name\": \"Main\",\n"
                "  \"components\": [{\"type\": \"Txt\"}]}]}");
    auto folder = open(source);
    // Succeeds although "Scene1" has an unknown component: adding the build reports nothing about
    // the insides of scene files.
    ASSERT_TRUE(addContentBuild(folder, errors));
    ASSERT_TRUE(engine.scenes().openFirstScene(0));
    // Runs all ten steps, well past the 2 load frames, so a failure that was logged again on later
    // steps would show up as extra messages.
    for (int i = 0; i < 10; ++i) engine.step(1.0f / 60);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Startup");
    EXPECT_TRUE(engine.find("Loader"));
    EXPECT_THAT(engine.log().messages(),
                ElementsAre("Scene \"Scene1\" cannot be loaded: scenes/Scene1.json:2: "
                            "objects[0].components[0].type: unknown component \"Txt\"; did you "
                            "mean \"Text\"?"));
    // The failed load is found among the messages and not among the errors, which the log lists
    // apart.
    EXPECT_THAT(engine.log().errors(), IsEmpty());
}

// Reading goes on after a fault, so one run reports what is wrong with all three entries.
TEST_F(ContentBuild, AFaultyBuildAddsNoScene) {
    auto source = std::make_shared<MemorySource>();
    // One entry to a line, so that the line in each fault tells the entries apart. The first "A"
    // is faulty itself and still claims its name, which makes the second a duplicate. Member names
    // are matched by case: "loadframes" is unknown. The last entry gives two faults, the unknown
    // member before the missing name.
    source->put("build.json",
                "{\"scenes\": [\n"
                "  {\"name\": \"A\", \"loadFrames\": -1},\n"
                "  {\"name\": \"A\", \"file\": \"/etc/passwd\"},\n"
                "  {\"file\": \"scenes/B.json\", \"loadframes\": 2}\n"
                "]}");
    EXPECT_FALSE(addContentBuild(open(source), errors));
    // Nothing was added to the engine, so no faulty entry can be opened by its index.
    EXPECT_EQ(engine.scenes().buildCount(), 0);
    EXPECT_THAT(texts(errors),
                ElementsAre("build.json:2: scenes[0].loadFrames: loadFrames cannot be negative",
                            "build.json:3: scenes[1].name: scene \"A\" is already in the build at "
                            "scenes[0]",
                            "build.json:3: scenes[1].file: \"/etc/passwd\" is not a path inside "
                            "the content",
                            "build.json:4: scenes[2].loadframes: a build scene has no member "
                            "\"loadframes\"; did you mean \"loadFrames\"?",
                            "build.json:4: scenes[2]: a build scene needs a \"name\""));

    // A collector of its own, so that the five faults above do not mix with this one. An empty
    // source has no build file at all, which is a fault and not an empty build.
    ContentErrors missing;
    EXPECT_FALSE(addContentBuild(open(std::make_shared<MemorySource>()), missing));
    EXPECT_THAT(texts(missing), ElementsAre("build.json: no build file in the content"));
}

// Adds nothing to ContentTest; it gives these tests a suite name of their own.
class ContentAssets : public ContentTest {};

// Reads one asset of each of three kinds beside the music that the fixture brings. Paths are given
// without "assets/" and ".json".
TEST_F(ContentAssets, PlatformAssetsAreReadIntoTheEnginesStore) {
    files["assets/intro.json"] = R"({"kind": "VideoClip", "name": "Intro", "length": 12})";
    files["assets/ui/book.json"] = R"({"kind": "Sprite", "rect": [0, 0, 256, 128]})";
    files["assets/glow.json"] = R"({"kind": "Material",
        "floats": {"_CutoffHeight": 0.5}, "vectors": {"_Color": "#00ff00"},
        "textures": {"_BaseMap": {"offset": [0.5, 0], "scale": [2, 2]}},
        "keywords": ["_EMISSION"]})";
    // Asks for each path in turn, because listing the paths is separate from reading the assets.
    for (const auto& path : folder().assetPaths())
        EXPECT_EQ(folder().asset(path, errors).state, ContentFolder::AssetState::Ready) << path;
    EXPECT_THAT(texts(errors), IsEmpty());
    // The paths come sorted, not in the order in which the files were put in.
    EXPECT_THAT(folder().assetPaths(), ElementsAre("audio/music", "glow", "intro", "ui/book"));

    auto* video = engine.assets().find<VideoClip>("intro");
    ASSERT_TRUE(video);
    // The "name" member wins over the path, while the store still finds the asset under "intro".
    // The sprite below has no such member and takes the last part of its path, "book".
    EXPECT_EQ(video->name(), "Intro");
    EXPECT_EQ(video->length(), 12.0);
    auto* sprite = engine.assets().find<Sprite>("ui/book");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name(), "book");
    EXPECT_EQ(sprite->rect(), glm::vec4(0, 0, 256, 128));
    auto* glow = engine.assets().find<Material>("glow");
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->getFloat("_CutoffHeight"), 0.5f);
    // A colour in text is turned into numbers from 0 to 1, and one without alpha is opaque:
    // "#00ff00" gives 0, 1, 0 and an alpha of 1.
    EXPECT_EQ(glow->getColor("_Color"), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(glow->getTextureOffset("_BaseMap"), glm::vec2(0.5f, 0));
    EXPECT_EQ(glow->getTextureScale("_BaseMap"), glm::vec2(2, 2));
    EXPECT_TRUE(glow->isKeywordEnabled("_EMISSION"));
}

// A clip's length is read as the double it is kept in, not through a float.
TEST_F(ContentAssets, AClipsLengthKeepsEveryDigit) {
    files["assets/beep.json"] = R"({"kind": "AudioClip", "length": 0.1})";
    ASSERT_EQ(folder().asset("beep", errors).state, ContentFolder::AssetState::Ready)
        << errors.summary();
    // The comparison has to be exact. 0.1 taken through a float becomes about 0.1000000015, which
    // differs from the double 0.1 and would fail here.
    EXPECT_EQ(engine.assets().find<AudioClip>("beep")->length(), 0.1);
}

// Covers references from a material to a shader and a texture, and then shows that a scene naming
// the same texture gets the same object.
TEST_F(ContentAssets, AMaterialNamesItsShaderAndShowsARenderTexture) {
    files["scenes/S.json"] = R"({"objects": [{"name": "Eye", "components": [
        {"type": "Camera", "depth": -1, "targetTexture": "textures/view"}]}]})";
    files["assets/textures/view.json"] = R"({"kind": "RenderTexture", "width": 64, "height": 32})";
    files["assets/door.json"] = R"({"kind": "Material", "shader": "Internal/Doorway",
        "textures": {"_BaseMap": {"texture": "textures/view"}}})";
    // Asking for the material is enough: the texture it names is read along with it, which is why
    // the store has "textures/view" below without a request for it.
    ASSERT_EQ(folder().asset("door", errors).state, ContentFolder::AssetState::Ready)
        << errors.summary();
    auto* door = engine.assets().find<Material>("door");
    auto* view = engine.assets().find<RenderTexture>("textures/view");
    ASSERT_TRUE(door && view);
    EXPECT_EQ(door->shader(), Shader::find(Shader::kDoorway));
    EXPECT_EQ(door->mainTexture(), view);
    EXPECT_EQ(view->width(), 64);
    EXPECT_EQ(view->height(), 32);

    // A camera in the scene draws into it.
    Scene& scene = engine.scenes().createScene("Live");
    // The scene is read after the material, so its camera meets a texture that is already in the
    // store.
    ASSERT_TRUE(readS(scene)) << errors.summary();
    const auto& camera = *scene.rootObjects()[0]->getComponent<Camera>();
    // Pointer equality matters: with two textures of the same size the camera would draw into one
    // and the material would show the other.
    EXPECT_EQ(camera.targetTexture(), view);
    EXPECT_EQ(camera.depth, -1.0f);
}

// A texture slot's references read as every reference an asset holds does: null is none.
TEST_F(ContentAssets, AMaterialsTextureSlotMayNameNoTexture) {
    files["assets/plain.json"] = R"({"kind": "Material",
        "textures": {"_BaseMap": {"texture": null, "scale": [2, 3]}}})";
    ASSERT_EQ(folder().asset("plain", errors).state, ContentFolder::AssetState::Ready)
        << errors.summary();
    auto* plain = engine.assets().find<Material>("plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->mainTexture(), nullptr);
    // The slot's other values are kept even though it has no texture.
    EXPECT_EQ(plain->getTextureScale(Material::kMainTexture), glm::vec2(2, 3));
}

// Each case is a complete file read under the same path "a". This works because a faulty file
// leaves nothing in the store that the next case could find.
TEST_F(ContentAssets, AFaultyAssetFileMakesNoAsset) {
    struct Case {
        std::string bytes;
        std::vector<std::string> faults;
    };
    // Limits are tried from outside: 1000001 and 1e19 exceed 1000000 seconds, and sides of 0 and
    // 4096 lie on either side of 1 to 2048 and give a fault each. An unknown kind gives a single
    // fault, as its other members cannot be judged. In the Material case "colour" stands after
    // "floats" in the text but is reported first, since unknown members come before the values.
    const Case cases[] = {
        {R"({"kind": "AudioClip", "length": -1})",
         {"assets/a.json:1: length: a length cannot be negative"}},
        {R"({"kind": "AudioClip", "length": 1e19})",
         {"assets/a.json:1: length: a clip is at most 1000000 seconds long"}},
        {R"({"kind": "VideoClip", "length": 1000001})",
         {"assets/a.json:1: length: a clip is at most 1000000 seconds long"}},
        {R"({"kind": "AudioClip"})",
         {"assets/a.json:1: an audio clip needs a sound \"file\" or a \"length\" in seconds"}},
        {R"({"kind": "VideoClip"})", {"assets/a.json:1: a clip needs a \"length\" in seconds"}},
        {R"({"kind": "Sprit", "rect": [0, 0, 1, 1]})",
         {"assets/a.json:1: kind: unknown asset kind \"Sprit\"; did you mean \"Sprite\"?"}},
        {R"({"length": 1})", {"assets/a.json:1: an asset needs a \"kind\""}},
        {R"([1, 2])", {"assets/a.json:1: expected an object"}},
        {"{\"kind\": \"Material\",\n \"floats\": {\"_A\": \"x\"}, \"colour\": 1}",
         {"assets/a.json:2: colour: Material has no member \"colour\"",
          "assets/a.json:2: floats._A: expected a number"}},
        {R"({"kind": "Material", "shader": "Internal/Disolve"})",
         {"assets/a.json:1: shader: no built-in shader \"Internal/Disolve\"; did you mean "
          "\"Internal/Dissolve\"?"}},
        {R"({"kind": "Material", "textures": {"_BaseMap": {"texture": "audio/music"}}})",
         {"assets/a.json:1: textures._BaseMap.texture: asset \"audio/music\" is an AudioClip, "
          "not a RenderTexture"}},
        {R"({"kind": "RenderTexture", "width": 0, "height": 4096})",
         {"assets/a.json:1: width: a side is from 1 to 2048 pixels",
          "assets/a.json:1: height: a side is from 1 to 2048 pixels"}},
        {R"({"kind": "RenderTexture", "width": 8})",
         {"assets/a.json:1: a render texture needs a \"width\" and a \"height\" in pixels"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // A new collector for each case keeps the list down to that file's faults.
        ContentErrors faults;
        const auto found = folder().readAsset("a", c.bytes, faults);
        EXPECT_EQ(found.state, ContentFolder::AssetState::Faulty);
        EXPECT_EQ(texts(faults), c.faults);
        // The store must stay empty under this path, so that no later look-up gets a half-read
        // asset.
        EXPECT_EQ(engine.assets().findAny("a"), nullptr);
    }
}

// Records nested in asset files report each fault where it is, unknown members first.
TEST_F(ContentAssets, FaultsInNestedRecordsAreReportedMemberByMember) {
    struct Case {
        std::string bytes;
        std::vector<std::string> faults;
    };
    const Case cases[] = {
        {R"({"kind": "Material", "shader": 3, "floats": [], "vectors": {"_C": "#zz"},
 "textures": {"_T": {"texture": "textures/nope", "ofset": [0, 0], "scale": 3}, "_U": 4},
 "keywords": [1, "_E"], "name": 5})",
         {"assets/a.json:1: shader: expected a string",
          "assets/a.json:1: floats: expected an object",
          "assets/a.json:1: vectors._C: expected 4 numbers or a colour \"#rrggbb\"",
          "assets/a.json:2: textures._T.ofset: a texture has no member \"ofset\"; did you mean "
          "\"offset\"?",
          "assets/a.json:2: textures._T.texture: asset \"textures/nope\" does not exist",
          "assets/a.json:2: textures._T.scale: expected 2 numbers",
          "assets/a.json:2: textures._U: expected an object",
          "assets/a.json:3: keywords[0]: expected a string",
          "assets/a.json:3: name: expected a string"}},
        {R"({"kind": "Mesh", "vertices": [[0, 0, 0], [1, 0]], "indices": [0, -1, 2.5],
 "subMeshes": [{"start": -1, "count": "x", "cnt": 1}, 3], "vertex": 1})",
         {"assets/a.json:2: vertex: Mesh has no member \"vertex\"",
          "assets/a.json:1: vertices[1]: expected 3 numbers",
          "assets/a.json:1: indices[1]: cannot be negative",
          "assets/a.json:1: indices[2]: expected a whole number",
          "assets/a.json:2: subMeshes[0].cnt: a sub-mesh has no member \"cnt\"; did you mean "
          "\"count\"?",
          "assets/a.json:2: subMeshes[0].start: cannot be negative",
          "assets/a.json:2: subMeshes[0].count: expected a whole number",
          "assets/a.json:2: subMeshes[1]: expected an object"}},
        {R"({"kind": "Mesh", "indices": [-1], "subMeshes": 3})",
         {"assets/a.json:1: a mesh needs \"vertices\" and \"indices\""}},
        {R"({"kind": "RenderTexture", "width": 1.5, "wdth": 3})",
         {"assets/a.json:1: wdth: RenderTexture has no member \"wdth\"; did you mean \"width\"?",
          "assets/a.json:1: a render texture needs a \"width\" and a \"height\" in pixels"}},
        {R"({"kind": "RenderTexture", "width": 10, "height": 10, "name": 3})",
         {"assets/a.json:1: name: expected a string"}},
        {R"({"kind": "AudioClip", "length": -1, "lenght": 2, "name": 4})",
         {"assets/a.json:1: lenght: AudioClip has no member \"lenght\"; did you mean \"length\"?",
          "assets/a.json:1: name: expected a string",
          "assets/a.json:1: length: a length cannot be negative"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        ContentErrors faults;
        EXPECT_EQ(folder().readAsset("a", c.bytes, faults).state,
                  ContentFolder::AssetState::Faulty);
        EXPECT_EQ(texts(faults), c.faults);
    }
}

// An asset that may name the one to play after it: {"kind": "Playlist", "next": path}.
class Playlist : public EngineObject {
public:
    // The same word as the "kind" in the files below.
    static constexpr std::string_view kTypeName = "Playlist";
};

// Two rings are tried: "a" and "b" naming each other, and "c" naming itself. Both must end in
// faults rather than in reading without end.
TEST_F(ContentAssets, AnAssetThatRefersRoundToItselfIsAFaultWhereItLeaves) {
    auto types = testTypes();
    // The next asset is read before this one is created, so a ring is met while its first asset is
    // still unfinished. The result of the reference is dropped, as the test is about the faults.
    // The asset comes out faulty even though create is reached.
    types->assets.add<Playlist>([](AssetReadContext& ctx) {
        ctx.members({"next"});
        if (ctx["next"].exists()) ctx.asset<Playlist>(ctx["next"]);
        ctx.create<Playlist>();
    });
    files["assets/a.json"] = "{\"kind\": \"Playlist\",\n \"next\": \"b\"}";
    files["assets/b.json"] = "{\"kind\": \"Playlist\",\n\n \"next\": \"a\"}";
    files["assets/c.json"] = "{\"kind\": \"Playlist\",\n \"next\": \"c\"}";
    // A folder of its own is needed, because the kind Playlist was added to this test's types
    // alone.
    ContentFolder content(engine, types, std::make_shared<MemorySource>(files));
    // Reading "a" leads to "b", which leads back to "a". The ring is reported at a.json:2, the
    // member by which "a" was left. Then each reference on the way back fails in turn: "a" as
    // named by b.json:3, then "b" as named by a.json:2.
    EXPECT_EQ(content.asset("a", errors).state, ContentFolder::AssetState::Faulty);
    // A ring of one gives the same two faults, both at the one member: first the ring, then the
    // reference that could not be read.
    EXPECT_EQ(content.asset("c", errors).state, ContentFolder::AssetState::Faulty);
    EXPECT_THAT(texts(errors),
                ElementsAre("assets/a.json:2: next: the asset refers back to itself through "
                            "other assets",
                            "assets/b.json:3: next: asset \"a\" could not be read",
                            "assets/a.json:2: next: asset \"b\" could not be read",
                            "assets/c.json:2: next: the asset refers back to itself through "
                            "other assets",
                            "assets/c.json:2: next: asset \"c\" could not be read"));
}

// Reads a catalogue whose second topic has no picture, name or scene to go to, then one with
// faults in a topic.
TEST_F(ContentAssets, TheCatalogueReadsItsTopicsAndTheirSprites) {
    files["assets/menu/heat.json"] = R"({"kind": "Sprite", "rect": [0, 0, 64, 64]})";
    files["assets/menu/books.json"] = R"({"kind": "Catalogue", "title": "Sciences",
  "topics": [
    {"image": "menu/heat", "name": "Heat", "scene": "Thermometer"},
    {"image": null, "scene": ""}
  ]})";
    ASSERT_EQ(folder().asset("menu/books", errors).state, ContentFolder::AssetState::Ready)
        << errors.summary();
    auto* books = engine.assets().find<Catalogue>("menu/books");
    ASSERT_TRUE(books);
    EXPECT_EQ(books->title, "Sciences");
    ASSERT_EQ(books->topics.size(), 2u);
    // The sprite was never asked for by itself; it was read because the topic names it.
    EXPECT_EQ(books->topics[0].image.tryGet(), engine.assets().find<Sprite>("menu/heat"));
    EXPECT_EQ(books->topics[0].name, "Heat");
    EXPECT_EQ(books->topics[0].scene, "Thermometer");
    EXPECT_FALSE(books->topics[1].image.isSet());
    // An empty scene name is a legal value for the reader. Whether a name is in the build is no
    // matter for reading either: "Thermometer" passes although no build is given here.
    EXPECT_EQ(books->topics[1].scene, "");

    files["assets/menu/bad.json"] =
        "{\"kind\": \"Catalogue\", \"topics\": [\n"
        "  {\"image\": \"audio/music\", \"scene\": 3}]}";
    // A second engine has a store of its own, so the faulty catalogue is read against a store
    // without the sprites and the catalogue from above.
    Engine other;
    other.log().keepInMemory();
    ContentFolder fresh(other, testTypes(), std::make_shared<MemorySource>(files));
    ContentErrors faults;
    EXPECT_EQ(fresh.asset("menu/bad", faults).state, ContentFolder::AssetState::Faulty);
    // The wrong picture does not keep the scene of the same topic from being examined.
    EXPECT_THAT(texts(faults),
                ElementsAre("assets/menu/bad.json:2: topics[0].image: asset \"audio/music\" "
                            "is an AudioClip, not a Sprite",
                            "assets/menu/bad.json:2: topics[0].scene: expected a string"));
    EXPECT_EQ(other.assets().findAny("menu/bad"), nullptr);
}

// A list of references is copied with its object, and references into the copied
// hierarchy point at the copies.
TEST_F(ContentAssets, ListFieldsAreCopiedWithTheirObjectAndRepointedToTheCopies) {
    // One reference points inside the object to be copied and one outside it, since the two must
    // be treated differently.
    files["scenes/S.json"] = R"({"objects": [{"name": "Template", "components": [
        {"type": "Sample", "items": ["Template/Part", "Outside"], "weights": [1, 2]}],
      "children": [{"name": "Part"}]}, {"name": "Outside"}]})";
    Scene& scene = engine.scenes().createScene("Live");
    ASSERT_TRUE(readS(scene)) << errors.summary();
    SceneObject& original = *scene.rootObjects()[0];
    SceneObject& copy = engine.instantiate(original);
    auto& s = *copy.getComponent<Sample>();
    ASSERT_EQ(s.items.size(), 2u);
    // Still pointing at the original's "Part" would tie the copy to the template, and a change
    // meant for one would reach the other.
    EXPECT_EQ(s.items[0].tryGet(), copy.findChild("Part"));
    // "Outside" was not copied, so this reference stays on the original object.
    EXPECT_EQ(s.items[1].tryGet(), scene.rootObjects()[1]);
    EXPECT_THAT(s.weights, ElementsAre(1.0f, 2.0f));
}

}  // namespace
}  // namespace arl::testing
