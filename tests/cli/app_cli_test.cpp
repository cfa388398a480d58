#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/app_cli.h"

namespace arl::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A start-up scene that loads a main scene over 30 frames.
const std::string kVisit = ARL_SOURCE_DIR "/tests/cli/fixtures/visit";

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome runArlessons(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = runProgram(args, out, err);
    return {code, out.str(), err.str()};
}

class ArlessonsProgram : public ::testing::Test {
protected:
    ArlessonsProgram()
        : dataDir(std::filesystem::temp_directory_path() /
                  ("arlessons-cli-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {}
    ~ArlessonsProgram() override { std::filesystem::remove_all(dataDir); }
    std::filesystem::path dataDir;
};

TEST_F(ArlessonsProgram, RunPrintsSceneEventsWithTheirFrames) {
    const auto r = runArlessons({"run", kVisit, "--frames", "40", "--data-dir", dataDir.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("     0     0.000 scene  loaded \"Startup\" (single)\n"));
    EXPECT_THAT(r.out, HasSubstr("    32     0.533 scene  unloaded \"Startup\"\n"));
    EXPECT_THAT(r.out, HasSubstr("    32     0.533 scene  loaded \"Scene1\" (single)\n"));
    // The engine's shutdown after the last frame is not part of the run.
    EXPECT_THAT(r.out, Not(HasSubstr("unloaded \"Scene1\"")));
}

TEST_F(ArlessonsProgram, ContentThatCannotBeReadRunsNothing) {
    std::filesystem::create_directories(dataDir / "content");
    std::ofstream(dataDir / "content" / "build.json") << "{\"scenes\": [{\"name\": 7}]}";
    const auto r =
        runArlessons({"run", (dataDir / "content").string(), "--data-dir", dataDir.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("build.json:1: scenes[0].name:"));
    EXPECT_EQ(r.out, "");
}

TEST_F(ArlessonsProgram, FrameTimeOptionPacesTheRun) {
    const auto r = runArlessons(
        {"run", kVisit, "--frames", "40", "--frame-time", "0.5", "--data-dir", dataDir.string()});
    EXPECT_EQ(r.code, 0);
    EXPECT_THAT(r.out, HasSubstr("    32    16.000 scene  loaded \"Scene1\" (single)"));
}

TEST_F(ArlessonsProgram, UsageErrorsExitWithTwoAndSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c :
         {Case{{"run", "--bogus"}, "--bogus"}, Case{{}, "subcommand"},
          Case{{"run", "--frames", "-1"}, "--frames"},
          Case{{"run", "--frame-time", "0"}, "--frame-time"}, Case{{"fly"}, "fly"}}) {
        const auto r = runArlessons(c.args);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_THAT(r.err, HasSubstr(c.message));
        EXPECT_THAT(r.err, HasSubstr("arlessons --help"));
    }
}

TEST_F(ArlessonsProgram, HelpAndVersion) {
    auto help = runArlessons({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.out, HasSubstr("run"));
    auto runHelp = runArlessons({"run", kVisit, "--help"});
    EXPECT_EQ(runHelp.code, 0);
    EXPECT_THAT(runHelp.out, HasSubstr("--data-dir"));
    auto version = runArlessons({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_THAT(version.out, HasSubstr("0.1.0"));
}

TEST_F(ArlessonsProgram, AScriptDrivesTheRunAndWatchesShowChanges) {
    std::filesystem::create_directories(dataDir);
    const auto script = dataDir / "visit.txt";
    std::ofstream(script) << "at 1.0\nquit\n";
    const auto r =
        runArlessons({"run", kVisit, "--data-dir", dataDir.string(), "--script", script.string(),
                      "--watch", "Startup/Canvas/LoadingMask:Image.fillAmount", "--watch",
                      "Scene1/Canvas/LanguagePanel.active"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(
        r.out,
        HasSubstr("     0     0.000 watch  Startup/Canvas/LoadingMask:Image.fillAmount = 0\n"));
    EXPECT_THAT(
        r.out,
        HasSubstr("     0     0.000 watch  Scene1/Canvas/LanguagePanel.active = (no object)\n"));
    EXPECT_THAT(r.out,
                HasSubstr("    32     0.533 watch  Scene1/Canvas/LanguagePanel.active = True\n"));
    EXPECT_THAT(r.out, HasSubstr("    60     1.000 quit   the application quit\n"));
}

TEST_F(ArlessonsProgram, ABadScriptOrWatchRunsNothing) {
    std::filesystem::create_directories(dataDir);
    const auto script = dataDir / "bad.txt";
    std::ofstream(script) << "click 1 1\nfly away\n";
    auto r =
        runArlessons({"run", kVisit, "--data-dir", dataDir.string(), "--script", script.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, script.string() + ":2: unknown event 'fly'\n");
    EXPECT_EQ(r.out, "");
    r = runArlessons(
        {"run", kVisit, "--data-dir", dataDir.string(), "--watch", "Scene1/Menu.colour"});
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.err, HasSubstr("unknown object property 'colour'"));
}

TEST_F(ArlessonsProgram, LogOnlyPrintsThePlainLog) {
    const auto r = runArlessons({"run", kVisit, "--frames", "3", "--log-only", "--data-dir",
                                 dataDir.string(), "--watch", "Startup/Loader.active"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");  // the start-up flow writes nothing to the developer log
}

TEST_F(ArlessonsProgram, TheLanguageChoiceLivesInTheDataFolder) {
    runArlessons({"run", kVisit, "--frames", "1", "--data-dir", dataDir.string()});
    // Nothing was chosen, so nothing was written.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "settings.json"));
}

}  // namespace
}  // namespace arl::cli
