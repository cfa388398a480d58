/*
 * Runs a jobvemmo component for three frames and checks that it logs a single position and leaves
 * no job array alive. The cases differ in the frame time, on which the logged position depends.
 */
#include "app/devscenes/jobvemmo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/jobs/job_system.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace arl::app {
namespace {

using arl::testing::EngineTest;

struct FrameCase {
    std::string name;
    float frameTime;
    std::string logged;
};

class JobvemmoTest : public EngineTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(JobvemmoTest, LogsTheFirstPositionAfterOneFrameAndKeepsNoArray) {
    object("Mover").addComponent<jobvemmo>();
    frames(3, GetParam().frameTime);
    EXPECT_EQ(messages(), std::vector<std::string>{GetParam().logged})
        << "once, before the first frame";
    EXPECT_EQ(engine.jobs().liveArrays(), 0);
}

// The logged y is ten times the frame time, to two places: 10 / 60 gives 0.17 and 10 * 0.05 gives
// 0.50.
INSTANTIATE_TEST_SUITE_P(
    FrameTimes, JobvemmoTest,
    ::testing::Values(FrameCase{"SixtiethOfASecond", 1.0f / 60.0f, "(0.00, 0.17, 0.00)"},
                      FrameCase{"TwentiethOfASecond", 0.05f, "(0.00, 0.50, 0.00)"}),
    arl::testing::CaseName{});

}  // namespace
}  // namespace arl::app
