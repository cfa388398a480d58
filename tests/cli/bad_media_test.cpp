#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/program_fixture.h"
#include "platform/render/gl/screen_capture.h"
#include "support/memory_limit.h"

namespace arl::cli {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST_F(ArlessonsProgram, SnapshotsAreWrittenThroughNoLinkAndStaleOnesOfKilledRunsAreRemoved) {
    std::ofstream(dataDir / "victim") << "keep";
    fs::create_symlink(dataDir / "victim", dataDir / "s.png.partial");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    auto leave = [&](const std::string& name, bool stale) {
        std::ofstream(dataDir / name) << "half a picture";
        if (stale) fs::last_write_time(dataDir / name, old);
    };
    leave("s.png.tmp-Ab3xZ9", true);      // a run killed while writing: removed
    leave("t.png.tmp-Qr7sT1", false);     // a run that may still be writing
    leave("notes.txt.tmp-Ab3xZ9", true);  // not a picture's
    const std::string picture = (dataDir / "s.png").string();
    const Outcome r = runArlessons(
        {"run", kVisit, "--frames", "2", "--screen", "16x16", "--snapshot", "0=" + picture});
    EXPECT_EQ(namesIn(dataDir).count("s.png.tmp-Ab3xZ9"), 0u);
    std::ostringstream victim;
    victim << std::ifstream(dataDir / "victim").rdbuf();
    EXPECT_EQ(victim.str(), "keep");

    std::string error;
    if (!gl::ScreenCapture().ready(error)) GTEST_SKIP() << error;
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("snapshot wrote " + picture + " (16x16)"));
    EXPECT_EQ(namesIn(dataDir),
              (std::set<std::string>{"victim", "s.png.partial", "s.png", "t.png.tmp-Qr7sT1",
                                     "notes.txt.tmp-Ab3xZ9"}));
}

}  // namespace
}  // namespace arl::cli
