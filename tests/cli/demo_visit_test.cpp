#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/ar/ARManager.h"
#include "app/registry.h"
#include "cli/app_cli.h"
#include "cli/input_script.h"
#include "cli/script_player.h"
#include "platform/audio/audio_source.h"
#include "platform/content/content_folder.h"
#include "platform/content/content_source.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/render/gl/screen_capture.h"
#include "platform/render/material.h"
#include "platform/render/picture.h"
#include "platform/render/renderer.h"
#include "platform/scenes/scene_manager.h"
#include "platform/settings/settings_store.h"
#include "support/temp_folder.h"

// The demo content shipped with the program and its demo visit, played end to end: the
// start-up loader, the main scene with its intro, language and carousel, the AR topic
// scene on top, a page's scene in single mode, home and the main scene again.
namespace arl::cli {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::string kContent = ARL_SOURCE_DIR "/content";
const std::string kVisit = kContent + "/scripts/demo-visit.txt";

// One line of a run's output: "frame time kind text".
struct Printed {
    std::string kind;
    std::string text;
};

std::vector<Printed> printedLines(const std::string& out) {
    std::vector<Printed> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        long frame = 0;
        double time = 0.0;
        Printed p;
        fields >> frame >> time >> p.kind;
        std::getline(fields >> std::ws, p.text);
        lines.push_back(std::move(p));
    }
    return lines;
}

std::vector<std::string> textsOf(const std::vector<Printed>& lines, const std::string& kind,
                                 const std::string& prefix = "") {
    std::vector<std::string> out;
    for (const Printed& p : lines)
        if (p.kind == kind && p.text.starts_with(prefix))
            out.push_back(p.text.substr(prefix.size()));
    return out;
}

class DemoVisit : public ::testing::Test {
protected:
    // The tracking flags are process-wide: each visit starts from a fresh launch.
    void SetUp() override { app::ARManager::resetSharedFlags(); }
    void TearDown() override { app::ARManager::resetSharedFlags(); }

    std::string storedLanguage() const {
        return SettingsStore::openFile(SettingsStore::fileIn(dataDir), [](const std::string&) {})
            .getString("Lang");
    }

    testing::TempFolder temp{"arlessons-demo-visit"};
    const std::filesystem::path dataDir = temp.path();
};

TEST_F(DemoVisit, TheShippedContentChecksClean) {
    std::ostringstream out, err;
    EXPECT_EQ(runProgram({"check", kContent}, out, err), 0) << out.str() << err.str();
    EXPECT_THAT(out.str(), HasSubstr("no problems"));
}

TEST_F(DemoVisit, WalksFromTheLoaderToAnArPageAndHomeKeepingTheLanguage) {
    std::ostringstream out, err;
    const int code =
        runProgram({"run", kContent, "--script", kVisit, "--data-dir", dataDir.string(), "--watch",
                    "Scene1/MainCanvas/UI.active", "--watch", "ARRig.active", "--watch",
                    "Lungs/Lungs:ShowLungsDetails.isDown"},
                   out, err);
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_EQ(err.str(), "");
    const auto lines = printedLines(out.str());

    // Index 0, "Scene1", the topic scene on top of it, the page's scene replacing both,
    // home to index 0 and "Scene1" again.
    std::vector<std::string> loads;
    for (const std::string& s : textsOf(lines, "scene"))
        if (!s.starts_with("active")) loads.push_back(s);
    EXPECT_THAT(loads, ElementsAreArray({
                           "loaded \"Startup\" (single)",
                           "unloaded \"Startup\"",
                           "loaded \"Scene1\" (single)",
                           "loaded \"HumanBody\" (additive)",
                           "unloaded \"Scene1\"",
                           "unloaded \"HumanBody\"",
                           "loaded \"Lungs\" (single)",
                           "unloaded \"Lungs\"",
                           "loaded \"Startup\" (single)",
                           "unloaded \"Startup\"",
                           "loaded \"Scene1\" (single)",
                       }));
    // The menu makes the topic scene the active one while the main scene stays under it.
    const auto actives = textsOf(lines, "scene", "active ");
    EXPECT_THAT(actives, ElementsAre("\"Startup\"", "\"Scene1\"", "\"HumanBody\"", "\"Lungs\"",
                                     "\"Startup\"", "\"Scene1\""));

    // The how-to video under the main screen is prepared once the screen shows, and the
    // line names who wrote it; nothing failed.
    EXPECT_THAT(textsOf(lines, "log"),
                ElementsAre("Loaded ... [Scene1/MainCanvas/UI/HowTo:PrepareVideo]"));
    EXPECT_THAT(textsOf(lines, "error"), IsEmpty());
    EXPECT_THAT(textsOf(lines, "quit"), ElementsAre("the application quit"));
    // Every scripted event took effect on what the script means it for, once each.
    const std::string at = kVisit + ":";
    EXPECT_THAT(
        textsOf(lines, "script", at),
        ElementsAreArray({
            "7: click @IntroCanvas/Skip: at (540, 160) on Scene1/IntroCanvas/Skip",
            "12: click @MainCanvas/UI/LanguagePanel/English: at (540, 960) on "
            "Scene1/MainCanvas/UI/LanguagePanel/English",
            "17: click @MainCanvas/UI/TopicCanvas/Open: at (540, 180) on "
            "Scene1/MainCanvas/UI/TopicCanvas/Open",
            "22: drag 540 960 to 523 960 over 0.4: at (540, 960) on "
            "Scene1/MainCanvas/UI/TopicCanvas/PagesScroll",
            "28: click 540 1530: at (540, 1530) on "
            "Scene1/MainCanvas/UI/TopicCanvas/PagesScroll/VerticalLayout/TopicItem/Picture",
            "33: target found Lungs: the image target on KeepAlive/ARRig/ImageTarget1",
            "38: button pressed ShowDetails: the virtual button on Lungs/Lungs/ShowDetails",
            "40: button released ShowDetails: the virtual button on Lungs/Lungs/ShowDetails",
            "44: click @PageCanvas/Home: at (110, 1790) on Lungs/PageCanvas/Home",
            "48: quit",
        }));
    EXPECT_THAT(textsOf(lines, "end"),
                ElementsAre("648 frames, 6 scenes loaded, 10 events applied, 0 skipped, 0 faults"));

    // The touch shows the main screen; the camera and its targets outlive every load
    // after the topic scene's; covering the virtual button is seen and so is uncovering it.
    EXPECT_THAT(textsOf(lines, "watch", "Scene1/MainCanvas/UI.active = "),
                ElementsAre("(no object)", "False", "True", "(no object)", "False"));
    EXPECT_THAT(textsOf(lines, "watch", "ARRig.active = "), ElementsAre("(no object)", "True"));
    EXPECT_THAT(textsOf(lines, "watch", "Lungs/Lungs:ShowLungsDetails.isDown = "),
                ElementsAre("(no object)", "False", "True", "False", "(no object)"));

    EXPECT_EQ(storedLanguage(), "en");
}

// The same visit, looked at inside the scenes: what the wiring of the content makes the
// behaviours do, and the intro of the second main scene left to end by itself.
// The visit's pictures, one every three seconds, as the learner sees the screens: the
// start-up loader's dark ground, the catalogue on the menu's light page, and, after the
// camera found the page, the lungs in the body over the camera's black.
TEST_F(DemoVisit, ItsPicturesShowTheScreensAsTheLearnerSeesThem) {
    std::string error;
    if (!gl::ScreenCapture().ready(error)) GTEST_SKIP() << error;
    const auto folder = dataDir / "pictures";
    std::filesystem::create_directories(dataDir);
    std::ostringstream out, err;
    ASSERT_EQ(runProgram({"run", kContent, "--script", kVisit, "--snapshots", folder.string(),
                          "--every", "3", "--log-only"},
                         out, err),
              0)
        << err.str();
    struct Case {
        const char* frame;
        int x, y;  // pixels from the top left, as a viewer counts them
        const char* what;
        bool (*seen)(const std::uint8_t* rgb);
    };
    const auto dark = [](const std::uint8_t* p) { return p[0] < 60 && p[2] < 90 && p[2] > p[0]; };
    const auto page = [](const std::uint8_t* p) { return p[0] > 230 && p[2] > 220; };
    const auto lung = [](const std::uint8_t* p) { return p[0] > 120 && p[0] > p[2] + 10; };
    const auto desk = [](const std::uint8_t* p) {
        return p[0] > 110 && p[0] > p[1] + 20 && p[1] > p[2] + 20;
    };
    for (const Case& c : {
             Case{"000001", 540, 960, "the loader's ground", dark},
             Case{"000180", 100, 1500, "the menu's page", page},
             Case{"000360", 540, 300, "the body topic, opened", lung},
             Case{"000540", 380, 800, "a lung", lung},
             Case{"000540", 100, 1700, "the desk the AR camera sees", desk},
         }) {
        const auto picture = readPng(folder / fmt::format("frame-{}.png", c.frame), error);
        ASSERT_TRUE(picture) << error;
        const std::uint8_t* p = picture->pixel(c.x, picture->height - 1 - c.y);
        EXPECT_TRUE(c.seen(p)) << c.what << " in frame " << c.frame << ": (" << int(p[0]) << ", "
                               << int(p[1]) << ", " << int(p[2]) << ")";
    }
    EXPECT_THAT(err.str(), HasSubstr("contact-sheet.png"));
}

TEST_F(DemoVisit, TheContentWiresNarrationFadeAndIntro) {
    constexpr float kDt = 1.0f / 60.0f;
    Engine engine;
    engine.log().keepInMemory();
    auto types = std::make_shared<ContentTypes>();
    app::registerAppTypes(*types);
    auto folder =
        std::make_shared<ContentFolder>(engine, types, std::make_shared<FolderSource>(kContent));
    ContentErrors faults;
    ASSERT_TRUE(addContentBuild(folder, faults)) << faults.summary();
    engine.useSettings(
        SettingsStore::openFile(SettingsStore::fileIn(dataDir), [](const std::string&) {}));
    ASSERT_TRUE(engine.scenes().openFirstScene(0));

    std::ifstream file(kVisit);
    std::stringstream text;
    text << file.rdbuf();
    ScriptParse parsed = parseInputScript(text.str(), "demo-visit.txt");
    ASSERT_THAT(parsed.errors, IsEmpty());
    std::vector<std::string> skipped;
    ScriptPlayer player(
        std::move(parsed.script), engine,
        [&](const ScriptEffect& e) {
            if (!e.skipped.empty()) skipped.push_back(e.skipped);
        },
        "demo-visit.txt");
    auto playUntil = [&](double t) {
        while (engine.isRunning() && engine.time().time < t - 1e-9) {
            player.beforeFrame(kDt);
            engine.step(kDt);
        }
    };
    auto lungsAlpha = [&] {
        const auto* r =
            engine.find("Lungs/Model")->getComponent<MeshRenderer>()->renderedMaterial();
        return r ? r->getColor("_Color").w : -1.0f;
    };

    // The virtual button is covered at 8.3 s: by 8.95 s the lungs have faded to half, and
    // the play button it relays to has started the English narration.
    playUntil(8.3);
    ASSERT_NE(engine.scenes().sceneByName("Lungs"), nullptr);
    EXPECT_FLOAT_EQ(lungsAlpha(), 1.0f);  // the authored colour until the first press
    playUntil(8.98);
    EXPECT_EQ(lungsAlpha(), 0.5f);
    const AudioSource& voice = *engine.find("Narration")->getComponent<AudioSource>();
    ASSERT_NE(voice.clip(), nullptr);
    EXPECT_EQ(voice.clip()->name(), "lungs-en");
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_FALSE(voice.mute());
    // Uncovered at 9 s: back to opaque.
    playUntil(9.7);
    EXPECT_EQ(lungsAlpha(), 1.0f);

    // Home, then "Scene1" again: the language stays, the AR rig is still kept aside, and
    // a target found again does not reload while its scene counts as loaded.
    playUntil(10.7);
    ASSERT_NE(engine.scenes().sceneByName("Scene1"), nullptr);
    EXPECT_EQ(engine.settings().getString("Lang"), "en");
    Scene& kept = engine.scenes().keepAliveScene();
    ASSERT_EQ(kept.rootObjects().size(), 1u);
    EXPECT_EQ(kept.rootObjects()[0]->name(), "ARRig");
    EXPECT_TRUE(app::ARManager::isLoaded());
    EXPECT_FALSE(app::ARManager::working);

    // No more script: the second intro plays to its end (6 s) and shows the main screen.
    const double secondIntro = engine.time().time;
    while (engine.time().time < secondIntro + 6.2) engine.step(kDt);
    EXPECT_TRUE(engine.isRunning());
    EXPECT_NE(engine.find("MainCanvas/UI"), nullptr);
    EXPECT_EQ(engine.find("IntroCanvas/IntroVideo"), nullptr);
    EXPECT_EQ(engine.find("IntroCanvas/Skip"), nullptr);
    EXPECT_THAT(engine.log().messages(),
                ElementsAre("Loaded ...", "Finished playing", "Loaded ..."));
    EXPECT_THAT(engine.log().errors(), IsEmpty());
    EXPECT_THAT(skipped, IsEmpty());
}

}  // namespace
}  // namespace arl::cli

namespace arl::cli {
namespace {

const std::string kFreeView = kContent + "/scripts/free-view.txt";
const std::string kLessons = kContent + "/scripts/lessons.txt";
const std::string kDevScenes = kContent + "/scripts/dev-scenes.txt";
const std::string kAuthoring = kContent + "/scripts/authoring.txt";

// The first and last values a watch printed while its object was there.
std::pair<std::string, std::string> firstAndLast(const std::vector<Printed>& lines,
                                                 const std::string& watch) {
    std::vector<std::string> values = textsOf(lines, "watch", watch + " = ");
    std::erase(values, "(no object)");
    if (values.empty()) return {};
    return {values.front(), values.back()};
}

// The lines of a run of the demo content with `script`, watching `watches`; a run that
// does not end cleanly fails the test.
std::vector<Printed> play(const std::string& script, const std::vector<std::string>& watches,
                          const std::vector<std::string>& options = {}) {
    std::vector<std::string> args = {"run", kContent, "--script", script};
    args.insert(args.end(), options.begin(), options.end());
    for (const std::string& w : watches) {
        args.push_back("--watch");
        args.push_back(w);
    }
    std::ostringstream out, err;
    EXPECT_EQ(runProgram(args, out, err), 0) << err.str() << out.str();
    return printedLines(out.str());
}

// The scenes loaded with `mode` ("(additive)", "(single)"), in the order they loaded.
std::vector<std::string> loadedWith(const std::vector<Printed>& lines, const std::string& mode) {
    std::vector<std::string> loads;
    for (const std::string& s : textsOf(lines, "scene", "loaded "))
        if (s.ends_with(mode)) loads.push_back(s);
    return loads;
}

// A disabled button hears the click and does nothing; enabled again, the same click
// chooses the language; a field set from the script holds from its moment on.
TEST_F(DemoVisit, SwitchesAButtonOffAndOnAndSetsAFieldFromTheScript) {
    const std::string button = "Scene1/MainCanvas/UI/LanguagePanel/English:Button.enabled";
    const std::string panel = "Scene1/MainCanvas/UI/LanguagePanel.active";
    const std::string mute = "Scene1/Audio/Music:AudioSource.mute";
    const auto lines = play(kAuthoring, {button, panel, mute});
    EXPECT_THAT(textsOf(lines, "watch", button + " = "),
                ElementsAre("(no object)", "True", "False", "True"));
    // The panel hides once, after the second click: the first one reached a disabled button.
    EXPECT_THAT(textsOf(lines, "watch", panel + " = "),
                ElementsAre("(no object)", "True", "False"));
    const auto hidden = std::find_if(lines.begin(), lines.end(), [&](const Printed& p) {
        return p.kind == "watch" && p.text == panel + " = False";
    });
    const auto enabled = std::find_if(lines.begin(), lines.end(), [](const Printed& p) {
        return p.kind == "script" && p.text.find(": enable ") != std::string::npos;
    });
    EXPECT_LT(enabled - lines.begin(), hidden - lines.begin());
    EXPECT_THAT(textsOf(lines, "watch", mute + " = "), ElementsAre("(no object)", "False", "True"));
}

TEST_F(DemoVisit, FliesThroughThePortalTiltsRoundTheMoonAndDragsTheMouseCameras) {
    const auto lines =
        play(kFreeView,
             {"FreeView/Viewer:Camera.enabled", "FreeView/Portal/CameraA:Camera.enabled",
              "FreeView/Portal/CameraB:Camera.enabled", "FreeView/Viewer.position",
              "TiltView/TiltCamera.position", "MouseView/DragCamera.eulerAngles"},
             {"--frames", "2000"});
    EXPECT_THAT(loadedWith(lines, "(additive)"),
                ElementsAre("\"FreeView\" (additive)", "\"TiltView\" (additive)",
                            "\"MouseView\" (additive)"));

    // Three fingers three times: the first portal camera, the second, the viewer again.
    EXPECT_THAT(textsOf(lines, "watch", "FreeView/Viewer:Camera.enabled = "),
                ElementsAre("(no object)", "True", "False", "True", "(no object)"));
    EXPECT_THAT(textsOf(lines, "watch", "FreeView/Portal/CameraA:Camera.enabled = "),
                ElementsAre("(no object)", "False", "True", "False", "(no object)"));
    EXPECT_THAT(textsOf(lines, "watch", "FreeView/Portal/CameraB:Camera.enabled = "),
                ElementsAre("(no object)", "False", "True", "False", "(no object)"));

    // The viewer flew forward (+z) and panned right; the tilt camera swung; the drag camera
    // turned right.
    const auto [viewerFirst, viewerLast] = firstAndLast(lines, "FreeView/Viewer.position");
    EXPECT_EQ(viewerFirst, "(0.00, 1.60, -5.00)");
    EXPECT_EQ(viewerLast, "(1.04, 1.60, -1.28)");
    const auto [tiltFirst, tiltLast] = firstAndLast(lines, "TiltView/TiltCamera.position");
    EXPECT_NE(tiltFirst, tiltLast);
    const auto turns = textsOf(lines, "watch", "MouseView/DragCamera.eulerAngles = ");
    EXPECT_THAT(turns, ::testing::Contains("(0.00, 6.67, 0.00)"));
    EXPECT_THAT(textsOf(lines, "error"), IsEmpty());
}

TEST_F(DemoVisit, OpensEveryLessonFromTheCarouselAndUsesIt) {
    const auto lines =
        play(kLessons,
             {"Heat/Thermometer:Collider.touching", "Circuit/Lamp:MeshRenderer.material._EMISSION",
              "Boat:Animator.state", "Metro:Animator.state", "Flower/LabelCanvas/Legend.active"});
    EXPECT_THAT(loadedWith(lines, "(additive)"),
                ElementsAre("\"Heat\" (additive)", "\"Moon\" (additive)", "\"DayNight\" (additive)",
                            "\"Circuit\" (additive)", "\"Boat\" (additive)", "\"Metro\" (additive)",
                            "\"Flower\" (additive)", "\"Materials\" (additive)",
                            "\"AroundMe\" (additive)"));

    // Hot, out, cold; the lamp lights once, the second closing is opened before it lights;
    // the free pull waits for the end of the pull with friction; explode and back.
    EXPECT_THAT(textsOf(lines, "watch", "Heat/Thermometer:Collider.touching = "),
                ElementsAre("(no object)", "[]", "[HotZone]", "[]", "[ColdZone]", "(no object)"));
    EXPECT_THAT(textsOf(lines, "watch", "Circuit/Lamp:MeshRenderer.material._EMISSION = "),
                ElementsAre("(no object)", "(no property '_EMISSION')", "keyword on",
                            "(no property '_EMISSION')", "(no object)"));
    EXPECT_THAT(textsOf(lines, "watch", "Boat:Animator.state = "),
                ElementsAre("(no object)", "\"Moored\"", "\"WithFriction\"", "\"WithoutFriction\"",
                            "(no object)"));
    EXPECT_THAT(
        textsOf(lines, "watch", "Metro:Animator.state = "),
        ElementsAre("(no object)", "\"Whole\"", "\"Exploded\"", "\"Assembled\"", "(no object)"));
    EXPECT_THAT(textsOf(lines, "watch", "Flower/LabelCanvas/Legend.active = "),
                ElementsAre("(no object)", "False", "True", "(no object)"));

    // The moon's phase and the sky are numbers every frame; the place is read once; the
    // contact link opens at each press.
    const auto logs = textsOf(lines, "log");
    EXPECT_THAT(logs, ::testing::Contains(HasSubstr("[Moon/Orbit/Moon:MoonSystem]")));
    EXPECT_THAT(logs, ::testing::Contains(HasSubstr("[DayNight/Sky:nightCycle]")));
    EXPECT_THAT(logs, ::testing::Contains("Location: 36.75 3.06 25 8 1798100000 "
                                          "[AroundMe/Navigation:GpsNavigation]"));
    EXPECT_THAT(textsOf(lines, "url"), ElementsAre("opened tel://5550123", "opened tel://5550123"));
    EXPECT_THAT(textsOf(lines, "error"), IsEmpty());
    EXPECT_THAT(textsOf(lines, "end")[0], HasSubstr(" 0 skipped, 0 faults"));
}

TEST_F(DemoVisit, TriesTheDeveloperScenesOpenedByBuildIndex) {
    const auto lines =
        play(kDevScenes, {"DevCharacter/Runner:Animator.x", "DevShooter/Hole.position",
                          "draws.lines", "DevLines/Explosion.position", "draws.instanced"});
    std::vector<std::string> singles = loadedWith(lines, "(single)");
    std::erase_if(singles, [](const std::string& s) { return !s.starts_with("\"Dev"); });
    EXPECT_THAT(singles, ElementsAre("\"DevCharacter\" (single)", "\"DevShooter\" (single)",
                                     "\"DevLines\" (single)", "\"DevJobs\" (single)"));
    const auto logs = textsOf(lines, "log");
    // The runner has no root motion, the walker has.
    EXPECT_THAT(logs, ::testing::Contains("False [DevCharacter/Runner:TestCharacter]"));
    EXPECT_THAT(logs, ::testing::Contains("True [DevCharacter/Walker:TestCharacter]"));
    // The stick pushed and let go: "x" rises to the push and decays back to rest.
    const auto x = textsOf(lines, "watch", "DevCharacter/Runner:Animator.x = ");
    ASSERT_GE(x.size(), 3u);
    EXPECT_EQ(x[1], "0");
    EXPECT_EQ(x.back(), "(no object)");
    EXPECT_LT(std::stof(x[x.size() - 2]), 1e-3f);
    float most = 0.0f;
    for (auto v = x.begin() + 1; v != x.end() - 1; ++v) most = std::max(most, std::stof(*v));
    EXPECT_GT(most, 0.9f);
    // The first shot leaves its mark on the wall's face, turned to face back along the ray.
    EXPECT_THAT(textsOf(lines, "watch", "DevShooter/Hole.position = "),
                ElementsAre("(no object)", "(-0.02, 0.02, 4.47)", "(no object)"));
    // Every key or button that went down in a frame raised the hit event once: three
    // clicks and a held press, two frames of keys and the home button.
    EXPECT_EQ(
        std::count(logs.begin(), logs.end(), "player die :( False [DevShooter/Handler:handler]"),
        6);
    EXPECT_THAT(textsOf(lines, "watch", "draws.lines = "), ::testing::Contains("100"));
    EXPECT_THAT(textsOf(lines, "watch", "DevLines/Explosion.position = "),
                ElementsAre("(no object)", "(0.00, 0.00, 0.00)", "(no object)"));
    // The one-shot job moved the first position by 10 units a second for one frame, and
    // the helix was drawn in one instanced call.
    EXPECT_THAT(logs, ::testing::Contains("(0.00, 0.17, 0.00) [DevJobs/Velocities:jobvemmo]"));
    EXPECT_THAT(textsOf(lines, "watch", "draws.instanced = "), ::testing::Contains("1"));
    EXPECT_THAT(textsOf(lines, "error"), IsEmpty());
}

}  // namespace
}  // namespace arl::cli
