#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/app_cli.h"

namespace arl::cli {
namespace {

using ::testing::HasSubstr;

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome arlessons(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = runProgram(args, out, err);
    return {code, out.str(), err.str()};
}

std::filesystem::path demoContent() {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / "demo";
}

// A copy of the demo content to break, removed afterwards.
class CheckCommand : public ::testing::Test {
protected:
    CheckCommand()
        : content(std::filesystem::temp_directory_path() /
                  ("arlessons-check-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(content);
        std::filesystem::copy(demoContent(), content, std::filesystem::copy_options::recursive);
    }
    ~CheckCommand() override { std::filesystem::remove_all(content); }

    void write(const std::string& path, const std::string& bytes) {
        std::ofstream(content / path, std::ios::binary) << bytes;
    }

    std::filesystem::path content;
};

TEST_F(CheckCommand, CleanContentExitsWithZero) {
    const auto r = arlessons({"check", content.string()});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, content.string() + ": no problems (2 scenes, 3 assets)\n");
    EXPECT_EQ(r.err, "");

    // A scene file the build leaves out is a hint, not a problem.
    write("scenes/Lesson.json", R"({"objects": []})");
    const auto hinted = arlessons({"check", content.string()});
    EXPECT_EQ(hinted.code, 0);
    EXPECT_EQ(hinted.out,
              "scenes/Lesson.json: hint: the scene file is not in the build; add {\"name\": "
              "\"Lesson\"} to the scenes of build.json to load it\n" +
                  content.string() + ": no problems (2 scenes, 3 assets)\n");
}

TEST_F(CheckCommand, EveryFaultIsPrintedWithFileAndLineAndTheExitCodeIsOne) {
    write("assets/menu/physics.json", R"({"kind": "TopicMenuData", "TopicTitle": "Physics",
  "Topics": [{"Scene": "Lesson9"}]})");
    write("scenes/Scene1.json",
          "{\"objects\": [\n"
          "  {\"name\": \"Main\", \"components\": [\n"
          "    {\"type\": \"AudioSource\", \"clip\": \"audio/song\"}]}\n"
          "]}");
    const auto r = arlessons({"check", content.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out,
              "scenes/Scene1.json:3: objects[0].components[0].clip: asset \"audio/song\" "
              "does not exist\n"
              "assets/menu/physics.json:2: Topics[0].Scene: scene \"Lesson9\" is not in "
              "the build\n" +
                  content.string() + ": 2 problems (2 scenes, 3 assets)\n");
}

// The app's components declare which fields name scenes and what values make sense.
TEST_F(CheckCommand, TheAppsSceneNamesAndValuesAreCheckedAsTheyDeclare) {
    write("scenes/Scene1.json",
          "{\"objects\": [\n"
          "  {\"name\": \"Loader\", \"components\": [\n"
          "    {\"type\": \"Bootstrapper\", \"sceneToLoad\": \"Scen1\", \"loadingSpeed\": -1}]},\n"
          "  {\"name\": \"AR\", \"components\": [{\"type\": \"SceneOrientation\", "
          "\"orientation\": 7}]}\n"
          "]}");
    write(
        "scenes/Startup.json",
        "{\"objects\": [\n"
        "  {\"name\": \"Loader\", \"components\": [\n"
        "    {\"type\": \"Bootstrapper\", \"sceneToLoad\": \"Startup\"},\n"
        "    {\"type\": \"Beta_SceneManger\"},\n"
        "    {\"type\": \"Button\", \"onClick\": [\n"
        "      {\"target\": \"Loader\", \"method\": \"LoadScene\", \"argument\": \"Nowhere\"}]}]}\n"
        "]}");
    const auto r = arlessons({"check", content.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out,
              "scenes/Startup.json:3: objects[0].components[0].sceneToLoad: the start scene "
              "\"Startup\" loads itself\n"
              "scenes/Startup.json:6: objects[0].components[2].onClick[0].argument: scene "
              "\"Nowhere\" is not in the build\n"
              "scenes/Scene1.json:3: objects[0].components[0].loadingSpeed: loadingSpeed cannot "
              "be negative\n"
              "scenes/Scene1.json:4: objects[1].components[0].orientation: 7 is not a screen "
              "orientation (0 to 4)\n" +
                  content.string() + ": 4 problems (2 scenes, 3 assets)\n");

    // Once the values are mended, the scene's names are looked up too.
    write("scenes/Scene1.json",
          "{\"objects\": [{\"name\": \"Loader\", \"components\": [\n"
          "  {\"type\": \"Bootstrapper\", \"sceneToLoad\": \"Scen1\"}]}]}");
    EXPECT_THAT(arlessons({"check", content.string()}).out,
                HasSubstr("scenes/Scene1.json:2: objects[0].components[0].sceneToLoad: scene "
                          "\"Scen1\" is not in the build; did you mean \"Scene1\"?\n"));
}

TEST_F(CheckCommand, AMissingFolderIsAUsageError) {
    const auto r = arlessons({"check", (content / "nowhere").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.err, HasSubstr("no content folder at"));

    const auto help = arlessons({"check", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.out, HasSubstr("Usage: arlessons check [OPTIONS] [CONTENT]"));
    EXPECT_EQ(arlessons({"check", "a", "b"}).code, 2);
}

}  // namespace
}  // namespace arl::cli
