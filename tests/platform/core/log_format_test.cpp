/*
 * Checks how logValue turns values into text and how a Log kept in memory files its lines.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/log_format.h"

namespace arl {
namespace {

TEST(LogFormat, ValuesAsLogLinesShowThem) {
    EXPECT_EQ(logValue(0.25f), "0.25");
    EXPECT_EQ(logValue(-0.25f), "-0.25");
    // Scalars show the digits they need, so this one has seven while 1.0f has no decimal point.
    EXPECT_EQ(logValue(0.9916667f), "0.9916667");
    EXPECT_EQ(logValue(1.0f), "1");
    EXPECT_EQ(logValue(0.1), "0.1");
    EXPECT_EQ(logValue(true), "True");
    EXPECT_EQ(logValue(false), "False");
    // Vector parts are rounded to two decimals, and a tiny negative keeps its sign as "-0.00".
    EXPECT_EQ(logValue(glm::vec3(0.0f, 0.1666f, -0.004f)), "(0.00, 0.17, -0.00)");
}

TEST(LogFormat, MemoryLogKeepsMessagesAndErrorsApart) {
    Log log;
    log.keepInMemory();
    log.write("Finished playing");
    log.error("broken");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Finished playing"});
    EXPECT_EQ(log.errors(), std::vector<std::string>{"broken"});
}

}  // namespace
}  // namespace arl
