#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/app_cli.h"

// The circuit, boat and metro lessons of the shipped content, each run as the first scene
// of a copy of the content, its buttons pressed by a script.
namespace arl::cli {
namespace {

using ::testing::ElementsAre;

namespace fs = std::filesystem;

class LessonScene : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("arlessons-lesson-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::copy(ARL_SOURCE_DIR "/content", folder, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs `scene` alone with `script`; the output, or a failure.
    std::string run(const std::string& scene, const std::string& script,
                    const std::vector<std::string>& watches) {
        std::ofstream(folder / "build.json")
            << R"({"scenes": [{"name": ")" << scene << R"(", "loadFrames": 10}]})";
        std::ofstream(folder / "visit.txt") << script;
        std::vector<std::string> args = {"run", folder.string(), "--script",
                                         (folder / "visit.txt").string()};
        for (const std::string& w : watches) {
            args.push_back("--watch");
            args.push_back(w);
        }
        std::ostringstream out, err;
        EXPECT_EQ(runProgram(args, out, err), 0) << out.str() << err.str();
        EXPECT_THAT(out.str(), ::testing::HasSubstr("0 skipped, 0 faults"));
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

    fs::path folder;
};

TEST_F(LessonScene, TheCircuitLightsSixSecondsAfterItClosesAndGoesOutWhenItOpens) {
    const std::string out = run(
        "Circuit", "at 1\nclick @ViewCanvas/SwitchButton\nat 8\nclick @ViewCanvas/SwitchButton\n",
        {"Circuit/Switch:Animator.state", "Circuit/Lamp:MeshRenderer.material._EMISSION",
         "Circuit/Flow:ParticleSystem.playing", "Circuit/Hint.active"});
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

TEST_F(LessonScene, TheBoatsSecondButtonWaitsForTheFrictionAnimationsEnd) {
    const std::string out = run("Boat",
                                "at 1\nclick @ViewCanvas/WithoutFriction\n"
                                "at 1.5\nclick @ViewCanvas/WithFriction\n"
                                "at 7\nclick @ViewCanvas/WithoutFriction\n",
                                {"Boat:Animator.state", "Boat:Animator.friction",
                                 "ViewCanvas/WithoutFriction:Button.interactable"});
    // The first press finds the button off; the friction pull lasts 4 s.
    EXPECT_THAT(changes(out, "Boat:Animator.friction"),
                ElementsAre("0: False", "91: True", "421: False"));
    EXPECT_THAT(changes(out, "ViewCanvas/WithoutFriction:Button.interactable"),
                ElementsAre("0: False", "331: True"));
    EXPECT_THAT(changes(out, "Boat:Animator.state"),
                ElementsAre("0: \"\"", "1: \"Moored\"", "91: \"WithFriction\"",
                            "421: \"WithoutFriction\""));
}

TEST_F(LessonScene, TheMetroExplodesAndComesTogetherAgain) {
    const std::string out = run(
        "Metro", "at 1\nclick @ViewCanvas/ExplodeButton\nat 3\nclick @ViewCanvas/ExplodeButton\n",
        {"Metro:Animator.state", "Metro/Roof.localPosition"});
    EXPECT_THAT(changes(out, "Metro:Animator.state"),
                ElementsAre("0: \"\"", "1: \"Whole\"", "61: \"Exploded\"", "181: \"Assembled\""));
    const auto roof = changes(out, "Metro/Roof.localPosition");
    ASSERT_FALSE(roof.empty());
    EXPECT_EQ(roof.front(), "0: (0.00, 1.00, 0.00)");
    EXPECT_EQ(roof.back(), "241: (0.00, 1.00, 0.00)");  // a second after the second press
}

}  // namespace
}  // namespace arl::cli
