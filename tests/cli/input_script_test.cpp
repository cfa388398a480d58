#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/input_script.h"

namespace arl::cli {
namespace {

using Kind = ScriptAction::Kind;
using ::testing::ElementsAre;

TEST(InputScript, ReadsEventsWithTheirTimesAndPlaces) {
    const auto parsed = parseInputScript(R"(# the demo visit
at 1.5
click @Scene1/Canvas/LanguagePanel/English
wait 0.5s
drag 540 960 to 100 960 over 0.25
touch begin 1 10 20   # a second finger
key down Space
target found Page1
button released Lungs Button
accel 0 -1 0.5
quit
)",
                                         "visit.txt");
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors[0];
    const auto& a = parsed.script.actions;
    ASSERT_EQ(a.size(), 8u);
    EXPECT_EQ(a[0].kind, Kind::Click);
    EXPECT_EQ(a[0].time, 1.5);
    EXPECT_EQ(a[0].line, 3);
    EXPECT_EQ(a[0].at.objectPath, "Scene1/Canvas/LanguagePanel/English");
    EXPECT_EQ(a[1].kind, Kind::Drag);
    EXPECT_EQ(a[1].time, 2.0);
    EXPECT_EQ(a[1].at.pixels, glm::vec2(540, 960));
    EXPECT_EQ(a[1].to.pixels, glm::vec2(100, 960));
    EXPECT_EQ(a[1].duration, 0.25);
    EXPECT_EQ(a[2].finger, 1);
    EXPECT_EQ(a[3].key, Key::Space);
    EXPECT_EQ(a[4].name, "Page1");
    EXPECT_EQ(a[5].name, "Lungs Button");  // names may hold spaces
    EXPECT_EQ(a[6].vector, glm::vec3(0, -1, 0.5f));
    EXPECT_EQ(a[7].kind, Kind::Quit);
}

TEST(InputScript, EveryBadLineIsReportedWithItsNumber) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"levitate 1 2", "unknown event 'levitate'"},
        {"clik @Open", "unknown event 'clik'; did you mean \"click\"?"},
        {"key down Spcae", "unknown key 'Spcae'; did you mean \"Space\"?"},
        {"down 10", "expected y in pixels"},
        {"down ten 10", "expected x in pixels, found 'ten'"},
        {"click @", "expected an object path after '@'"},
        {"drag 0 0 100 0 over 1", "expected 'to' in a drag"},
        {"drag 0 0 to 100 0", "expected 'over' in a drag"},
        {"touch wiggle 0 1 1", "unknown touch phase 'wiggle'"},
        {"touch begin 12 1 1", "a finger is 0 to 9"},
        {"key down Banana", "unknown key 'Banana'"},
        {"wait -1", "expected a time in seconds"},
        {"target spotted Page1", "expected 'target found' or 'target lost'"},
        {"target found", "expected a target name"},
        {"quit now", "unexpected 'now'"},
    };
    for (const Case& c : cases) {
        const auto parsed = parseInputScript(std::string("wait 1\n") + c.line + "\n", "s.txt");
        ASSERT_EQ(parsed.errors.size(), 1u) << c.line;
        EXPECT_EQ(parsed.errors[0], std::string("s.txt:2: ") + c.error);
    }
}

TEST(InputScript, TimeNeverRunsBackwards) {
    const auto parsed = parseInputScript("at 2\nat 1\nquit\nbogus\n", "s.txt");
    EXPECT_THAT(parsed.errors,
                ElementsAre("s.txt:2: time runs backwards: 'at' before an earlier line",
                            "s.txt:4: unknown event 'bogus'"));
}

TEST(InputScript, AnyBytesGiveErrorsNotCrashes) {
    const std::string junk("\x00\xff\x01 at \n\n\t\r\ndown 1e999 5\nat nan\n", 30);
    const auto parsed = parseInputScript(junk, "junk");
    EXPECT_FALSE(parsed.errors.empty());
}

}  // namespace
}  // namespace arl::cli
