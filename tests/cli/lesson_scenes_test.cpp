#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/app_cli.h"

// The demo's lesson scenes played on their own: a copy of the demo content whose build
// opens the scene first, driven by a script at the pixels the catalogue visit uses.
namespace arl::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class LessonScene : public ::testing::Test {
protected:
    LessonScene()
        : dir(std::filesystem::temp_directory_path() /
              ("arlessons-lesson-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {}
    ~LessonScene() override { std::filesystem::remove_all(dir); }

    // Runs the demo content with `scene` moved to the front of its build.
    std::string run(const std::string& scene, const std::string& script,
                    const std::vector<std::string>& watches = {}) {
        std::filesystem::create_directories(dir);
        std::filesystem::copy(ARL_SOURCE_DIR "/content", dir / "content",
                              std::filesystem::copy_options::recursive);
        const auto buildFile = dir / "content" / "build.json";
        nlohmann::json build = nlohmann::json::parse(std::ifstream(buildFile));
        auto& scenes = build["scenes"];
        nlohmann::json first = nlohmann::json::array();
        for (const auto& entry : scenes)
            if (entry["name"] == scene) first.push_back(entry);
        EXPECT_EQ(first.size(), 1u) << scene << " is not in the demo's build";
        for (const auto& entry : scenes)
            if (entry["name"] != scene) first.push_back(entry);
        scenes = first;
        std::ofstream(buildFile) << build.dump();
        std::ofstream(dir / "script.txt") << script;

        std::vector<std::string> args = {"run", (dir / "content").string(), "--script",
                                         (dir / "script.txt").string()};
        for (const auto& w : watches) {
            args.push_back("--watch");
            args.push_back(w);
        }
        std::ostringstream out, err;
        EXPECT_EQ(runProgram(args, out, err), 0) << out.str() << err.str();
        return out.str();
    }

    std::filesystem::path dir;
};

TEST_F(LessonScene, FlowerLabelsFollowTheModelAndTheLegendButtonsShowAndHide) {
    const std::string out =
        run("Flower",
            "at 0.5\nclick 310 140\n"    // the legend button
            "wait 0.2\nclick 770 140\n"  // the labels button
            "wait 0.2\nclick 770 140\n"
            "at 1.5\nquit\n",
            {"Flower/LabelCanvas/Legend.active", "Flower/LabelCanvas/StemLabel.active",
             "Flower/LabelCanvas/PetalsLabel.position"});
    EXPECT_THAT(out, HasSubstr("log    5 [Flower/Callouts:CalloutText]"));
    EXPECT_THAT(out, HasSubstr("watch  Flower/LabelCanvas/PetalsLabel.position = (540.00, "
                               "1209.42, 4.00)"));
    EXPECT_THAT(out, HasSubstr("on Flower/ViewCanvas/LegendButton\n"));
    EXPECT_THAT(out, HasSubstr("watch  Flower/LabelCanvas/Legend.active = True"));
    EXPECT_THAT(out, HasSubstr("on Flower/ViewCanvas/LabelsButton\n"));
    EXPECT_THAT(out, HasSubstr("watch  Flower/LabelCanvas/StemLabel.active = False"));
    EXPECT_THAT(out, HasSubstr("0 skipped, 0 faults"));
    EXPECT_THAT(out, Not(HasSubstr(" error ")));
}

TEST_F(LessonScene, AroundMeLogsTheDevicesPlaceAndCallUsOpensTheDialler) {
    const std::string out = run("AroundMe",
                                "location enable\n"
                                "at 0.5\nlocation fix 35.2 -2.9 40 5 1700000000\n"
                                "location status running\n"
                                "at 1.5\nclick 540 360\n"  // Call us
                                "wait 0.2\ndrag 540 360 to 540 900 over 0.3\n"
                                "at 3\nquit\n");
    EXPECT_THAT(out, HasSubstr("log    Location: 35.2 -2.9 40 5 1700000000 "
                               "[AroundMe/Navigation:GpsNavigation]"));
    EXPECT_THAT(out, HasSubstr("on AroundMe/ViewCanvas/CallUs\n"));
    const std::string link = "url    opened tel://5550123\n";
    const auto first = out.find(link);
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find(link, first + 1), std::string::npos) << "the press dragged off opens it too";
    EXPECT_THAT(out, HasSubstr("0 skipped, 0 faults"));
}

}  // namespace
}  // namespace arl::cli
