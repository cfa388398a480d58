#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/app_cli.h"
#include "support/case_names.h"
#include "support/temp_folder.h"

// The demo's lesson scenes, each played from a copy of the demo content whose build
// starts with it, driven and watched as a learner's session would be.
namespace arl::cli {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

const fs::path kContent = ARL_SOURCE_DIR "/content";

struct SceneCase {
    const char* name;
    const char* scene;  // first in the build
    std::vector<std::string> script;
    std::vector<std::string> options;  // frame time, watches
    std::vector<std::string> printed;  // lines the run prints, after the frame and time
};

// A copy of the demo content whose build holds one scene, and runs of it.
class LessonFolder : public ::testing::Test {
protected:
    LessonFolder() {
        fs::copy(kContent / "assets", dir / "assets", fs::copy_options::recursive);
        fs::copy(kContent / "scenes", dir / "scenes", fs::copy_options::recursive);
    }

    // Runs `scene` alone with the script's lines; the output. The run must be clean.
    std::string run(const std::string& scene, const std::vector<std::string>& script,
                    const std::vector<std::string>& options, int loadFrames = 0) {
        std::ofstream(dir / "build.json") << R"({"scenes": [{"name": ")" << scene
                                          << R"(", "loadFrames": )" << loadFrames << "}]}";
        std::ofstream file(dir / "session.txt");
        for (const std::string& line : script) file << line << "\n";
        file.close();
        std::vector<std::string> args = {"run", dir.string(), "--script",
                                         (dir / "session.txt").string()};
        args.insert(args.end(), options.begin(), options.end());
        std::ostringstream out, err;
        EXPECT_EQ(runProgram(args, out, err), 0) << err.str() << out.str();
        EXPECT_THAT(out.str(), HasSubstr("0 skipped, 0 faults"));
        EXPECT_THAT(out.str(), Not(HasSubstr(" error ")));
        return out.str();
    }

    // "FRAME: VALUE" for each change of the watched expression.
    static std::vector<std::string> changes(const std::string& out, const std::string& expr) {
        std::vector<std::string> found;
        const std::regex line(R"(^\s*(\d+)\s+\S+\s+watch\s+(.*) = (.*)$)");
        std::istringstream in(out);
        std::smatch m;
        for (std::string text; std::getline(in, text);)
            if (std::regex_match(text, m, line) && m[2] == expr)
                found.push_back(m[1].str() + ": " + m[3].str());
        return found;
    }

    testing::TempFolder temp{"arlessons-lesson"};
    const fs::path dir = temp.path();
};

class LessonScene : public LessonFolder, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(LessonScene, PlaysAsTheLessonMeansIt) {
    const SceneCase& c = GetParam();
    const std::string out = run(c.scene, c.script, c.options);
    for (const std::string& line : c.printed) EXPECT_THAT(out, HasSubstr(line));
}

INSTANTIATE_TEST_SUITE_P(
    Demo, LessonScene,
    ::testing::Values(
        // Dragged into the hot zone the column rises to 0.98; dragged out again it drifts
        // back towards 0.7 over ten seconds.
        SceneCase{"IntoTheHotZoneAndOut",
                  "Heat",
                  {"at 0.5", "drag 540 960 to 878 960 over 0.5", "at 12",
                   "drag 878 960 to 540 960 over 0.5"},
                  {"--seconds", "25", "--watch", "Heat/Thermometer:Collider.touching", "--watch",
                   "Heat/Thermometer/Mercury.scale"},
                  {"0.783 watch  Heat/Thermometer:Collider.touching = [HotZone]",
                   "watch  Heat/Thermometer/Mercury.scale = (1.00, 0.98, 1.00)",
                   "12.283 watch  Heat/Thermometer:Collider.touching = []",
                   "20.300 watch  Heat/Thermometer/Mercury.scale = (1.00, 0.75, 1.00)"}},
        SceneCase{"IntoTheColdZone",
                  "Heat",
                  {"at 0.5", "drag 540 960 to 202 960 over 0.5"},
                  {"--seconds", "3", "--watch", "Heat/Thermometer:Collider.touching", "--watch",
                   "Heat/Thermometer/Mercury.scale"},
                  {"watch  Heat/Thermometer:Collider.touching = [ColdZone]",
                   "watch  Heat/Thermometer/Mercury.scale = (1.00, 0.40, 1.00)"}},
        // The earth turns 15 degrees a second; the moon's orbit, turned by its animator
        // once in 24 s, sets the phase; the stars scroll a hundredth of their texture a
        // second. The sun's path of the day and night scene turns as the orbit does.
        SceneCase{
            "Moon",
            "Moon",
            {},
            {"--seconds", "6", "--frame-time", "0.5", "--watch", "Moon/Earth.localEulerAngles",
             "--watch", "Moon/Stars:MeshRenderer.material._BaseMap.offset"},
            {"6.000 watch  Moon/Earth.localEulerAngles = (0.00, 270.00, 0.00)",
             "6.000 watch  Moon/Stars:MeshRenderer.material._BaseMap.offset = (0.06, 0.00)",
             "6.000 log    0.22916667 [Moon/Orbit/Moon:MoonSystem]"}},
        SceneCase{"DayNight",
                  "DayNight",
                  {},
                  {"--seconds", "6", "--frame-time", "0.5", "--watch",
                   "DayNight/Sky:MeshRenderer.material.Vector1_4385052A"},
                  {"6.000 log    -0.75 [DayNight/Sky:nightCycle]",
                   "6.000 log    0.22916667 [DayNight/Terminator:nightCycle_va]",
                   "6.000 watch  DayNight/Sky:MeshRenderer.material.Vector1_4385052A = -0.75"}},
        SceneCase{"Materials",
                  "Materials",
                  {},
                  {"--seconds", "2", "--frame-time", "0.5", "--watch",
                   "Materials/Model:MeshRenderer.material._CutoffHeight", "--watch",
                   "Materials/Quad:MeshRenderer.material._BaseMap.pixel(1,1)", "--watch",
                   "Materials/Quad:MeshRenderer.material._BaseMap.pixel(64,63)"},
                  {"2.000 watch  Materials/Model:MeshRenderer.material._CutoffHeight = 2",
                   "0.500 watch  Materials/Quad:MeshRenderer.material._BaseMap.pixel(1,1) = "
                   "(1.00, 0.00, 0.00, 1.00)",
                   "0.500 watch  Materials/Quad:MeshRenderer.material._BaseMap.pixel(64,63) = "
                   "(0.00, 1.00, 0.00, 1.00)"}},
        // The labels follow the model's points; the legend button shows the legend, the
        // labels button hides and shows the part labels.
        SceneCase{"FlowerLabelsAndLegends",
                  "Flower",
                  {"at 0.5", "click 310 140", "wait 0.2", "click 770 140", "wait 0.2",
                   "click 770 140", "at 1.5", "quit"},
                  {"--watch", "Flower/LabelCanvas/Legend.active", "--watch",
                   "Flower/LabelCanvas/StemLabel.active", "--watch",
                   "Flower/LabelCanvas/PetalsLabel.position"},
                  {"log    5 [Flower/Callouts:CalloutText]",
                   "watch  Flower/LabelCanvas/PetalsLabel.position = (540.00, 1209.42, 4.00)",
                   "on Flower/ViewCanvas/LegendButton\n",
                   "watch  Flower/LabelCanvas/Legend.active = True",
                   "on Flower/ViewCanvas/LabelsButton\n",
                   "watch  Flower/LabelCanvas/StemLabel.active = False"}},
        // The reading waits for the service; "Call us" opens the dialler as the finger goes
        // down, a press dragged off it too.
        SceneCase{"AroundMeReadingAndCallUs",
                  "AroundMe",
                  {"location enable", "at 0.5", "location fix 35.2 -2.9 40 5 1700000000",
                   "location status running", "at 1.5", "click 540 360", "wait 0.2",
                   "drag 540 360 to 540 900 over 0.3", "at 3", "quit"},
                  {},
                  {"log    Location: 35.2 -2.9 40 5 1700000000 "
                   "[AroundMe/Navigation:GpsNavigation]",
                   "1.500 url    opened tel://5550123\n", "1.700 url    opened tel://5550123\n"}}),
    testing::CaseName());

// The animated switches: each run loads its scene over 10 frames, as the build does.
TEST_F(LessonFolder, TheCircuitLightsSixSecondsAfterItClosesAndGoesOutWhenItOpens) {
    const std::string out =
        run("Circuit",
            {"at 1", "click @ViewCanvas/SwitchButton", "at 8", "click @ViewCanvas/SwitchButton"},
            {"--watch", "Circuit/Switch:Animator.state", "--watch",
             "Circuit/Lamp:MeshRenderer.material._EMISSION", "--watch",
             "Circuit/Flow:ParticleSystem.playing", "--watch", "Circuit/Hint.active"},
            10);
    // Clicked in frame 60, the switch turns in the next; the lamp lights 6 s on.
    EXPECT_THAT(changes(out, "Circuit/Switch:Animator.state"),
                ElementsAre("0: \"\"", "1: \"Open\"", "61: \"Closed\"", "481: \"Open\""));
    EXPECT_THAT(changes(out, "Circuit/Lamp:MeshRenderer.material._EMISSION"),
                ElementsAre("0: (no property '_EMISSION')", "421: keyword on",
                            "481: (no property '_EMISSION')"));
    EXPECT_THAT(changes(out, "Circuit/Flow:ParticleSystem.playing"),
                ElementsAre("0: False", "61: True", "481: False"));
    EXPECT_THAT(changes(out, "Circuit/Hint.active"),
                ElementsAre("0: True", "61: False", "481: True"));
}

TEST_F(LessonFolder, TheBoatsSecondButtonWaitsForTheFrictionAnimationsEnd) {
    const std::string out =
        run("Boat",
            {"at 1", "click @ViewCanvas/WithoutFriction", "at 1.5",
             "click @ViewCanvas/WithFriction", "at 7", "click @ViewCanvas/WithoutFriction"},
            {"--watch", "Boat:Animator.state", "--watch", "Boat:Animator.friction", "--watch",
             "ViewCanvas/WithoutFriction:Button.interactable"},
            10);
    // The first press finds the button off; the friction pull lasts 4 s.
    EXPECT_THAT(changes(out, "Boat:Animator.friction"),
                ElementsAre("0: False", "91: True", "421: False"));
    EXPECT_THAT(changes(out, "ViewCanvas/WithoutFriction:Button.interactable"),
                ElementsAre("0: False", "331: True"));
    EXPECT_THAT(changes(out, "Boat:Animator.state"),
                ElementsAre("0: \"\"", "1: \"Moored\"", "91: \"WithFriction\"",
                            "421: \"WithoutFriction\""));
}

TEST_F(LessonFolder, TheMetroExplodesAndComesTogetherAgain) {
    const std::string out =
        run("Metro",
            {"at 1", "click @ViewCanvas/ExplodeButton", "at 3", "click @ViewCanvas/ExplodeButton"},
            {"--watch", "Metro:Animator.state", "--watch", "Metro/Roof.localPosition"}, 10);
    EXPECT_THAT(changes(out, "Metro:Animator.state"),
                ElementsAre("0: \"\"", "1: \"Whole\"", "61: \"Exploded\"", "181: \"Assembled\""));
    const auto roof = changes(out, "Metro/Roof.localPosition");
    ASSERT_FALSE(roof.empty());
    EXPECT_EQ(roof.front(), "0: (0.00, 1.00, 0.00)");
    EXPECT_EQ(roof.back(), "241: (0.00, 1.00, 0.00)");  // a second after the second press
}

}  // namespace
}  // namespace arl::cli
