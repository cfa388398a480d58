#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/run_command.h"
#include "platform/content/content_types.h"
#include "platform/jobs/job_array.h"
#include "platform/loop/engine.h"
#include "support/case_names.h"

// What a run finds never given back when the engine shuts down at its end: each native
// array a behaviour never released is a fault, printed before the summary.
namespace arl::cli {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

// Allocates an array of three floats before its first frame; with `release` false it
// never releases it.
struct ArrayKeeper : Behaviour {
    static constexpr std::string_view kTypeName = "ArrayKeeper";
    bool release = true;
    void Start() override {
        JobArray<float> values(engine().jobs(), 3, Allocator::LongTerm);
        if (release) values.dispose();
    }
    void describe(Reflector& r) override { r("release", release); }
};

struct KeeperCase {
    const char* name;
    bool release;
};

class ShutdownReport : public ::testing::TestWithParam<KeeperCase> {
protected:
    ShutdownReport()
        : dir(fs::temp_directory_path() /
              ("arlessons-shutdown-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               GetParam().name)) {
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "build.json") << R"({"scenes": [{"name": "Jobs", "loadFrames": 0}]})";
        std::ofstream(dir / "scenes" / "Jobs.json")
            << R"({"objects": [{"name": "Keeper", "components": [{"type": "ArrayKeeper", )"
            << R"("release": )" << (GetParam().release ? "true" : "false") << "}]}]}";
    }
    ~ShutdownReport() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_P(ShutdownReport, AnArrayNeverReleasedIsAFaultAtTheEndOfTheRun) {
    RunOptions options;
    options.content = dir;
    options.frames = 3;
    options.moreTypes = [](ContentTypes& types) { types.components.add<ArrayKeeper>(); };
    std::ostringstream out, err;
    const int code = runCommand(options, out, err);

    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 2u) << out.str();
    if (GetParam().release) {
        EXPECT_EQ(code, 0) << err.str() << out.str();
        EXPECT_EQ(lines.back(),
                  "     3     0.050 end    3 frames, 1 scene loaded, 0 events applied, 0 skipped, "
                  "0 faults");
        EXPECT_THAT(out.str(), Not(HasSubstr("never released")));
    } else {
        EXPECT_EQ(code, 1) << out.str();
        // Named where it was allocated, just before the summary that counts it.
        EXPECT_THAT(lines[lines.size() - 2],
                    MatchesRegex("     3     0\\.050 error  A native array of 12 bytes allocated "
                                 "at shutdown_report_test\\.cpp:[0-9]+ in .*Start.* was never "
                                 "released; released at shutdown"));
        EXPECT_EQ(lines.back(),
                  "     3     0.050 end    3 frames, 1 scene loaded, 0 events applied, 0 skipped, "
                  "1 fault");
    }
    // The shutdown's scene events are not news.
    EXPECT_THAT(out.str(), Not(HasSubstr("unloaded")));
}

INSTANTIATE_TEST_SUITE_P(Cases, ShutdownReport,
                         ::testing::Values(KeeperCase{"Released", true},
                                           KeeperCase{"NeverReleased", false}),
                         arl::testing::CaseName());

}  // namespace
}  // namespace arl::cli
