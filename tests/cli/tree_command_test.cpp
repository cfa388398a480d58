#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/app_cli.h"

namespace arl::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A start-up scene that loads a main scene over 30 frames.
const std::string kVisit = ARL_SOURCE_DIR "/tests/cli/fixtures/visit";

// A moment is reached however far it lies: a run's 600 frames bound only a tree that waits
// for a scene.
TEST(TreeCommand, AMomentPastSixHundredFramesIsReached) {
    std::ostringstream out, err;
    EXPECT_EQ(runProgram({"tree", kVisit, "--at", "12"}, out, err), 0) << err.str();
    EXPECT_THAT(out.str(), StartsWith("frame 720, 12.000 s\n"));

    std::ostringstream none, why;
    EXPECT_EQ(runProgram({"tree", kVisit, "--scene", "Lesson"}, none, why), 1);
    EXPECT_THAT(why.str(), HasSubstr("scene \"Lesson\" is not open at frame 600"));
}

}  // namespace
}  // namespace arl::cli
