/*
 * Checks how the text of an input script becomes a list of timed actions or a list of errors. Each
 * test hands a whole script and a file name to parseInputScript, then reads the result's
 * script.actions or its errors, which begin with that file name. A clock runs through the lines:
 * 'at' and 'wait' move it and give no action of their own, and an event line takes the time it
 * then shows. Two larger tables give bad lines with their messages and good lines with their
 * events. A table of component classes is a third, optional argument, and component names and
 * values are checked against it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/registry.h"
#include "cli/input_script.h"
#include "cli/script_events.h"
#include "platform/content/content_types.h"

namespace arl::cli {
namespace {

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
    // The message is built only when the assertion fails, so errors[0] is not read from an empty
    // list. ASSERT ends the test here, because the checks below index into the actions.
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors[0];
    const auto& a = parsed.script.actions;
    ASSERT_EQ(a.size(), 8u);
    EXPECT_EQ(a[0].event->name, "click");
    EXPECT_EQ(a[0].time, 1.5);
    EXPECT_EQ(a[0].line, 3);
    EXPECT_EQ(a[0].at.objectPath, "Scene1/Canvas/LanguagePanel/English");
    EXPECT_EQ(a[1].event->name, "drag");
    // The wait adds to the clock: 1.5 + 0.5 = 2.0. These values are exact in binary, so plain
    // equality holds. The 's' after a number of seconds is optional, as 'at 1.5' and 'wait 0.5s'
    // show.
    EXPECT_EQ(a[1].time, 2.0);
    EXPECT_EQ(a[1].at.pixels, glm::vec2(540, 960));
    EXPECT_EQ(a[1].to.pixels, glm::vec2(100, 960));
    EXPECT_EQ(a[1].duration, 0.25);
    // The trailing '# a second finger' is cut off before the words are read; otherwise it would
    // count as unexpected words.
    EXPECT_EQ(a[2].finger, 1);
    EXPECT_EQ(a[3].key, Key::Space);
    EXPECT_EQ(a[4].name, "Page1");
    EXPECT_EQ(a[5].name, "Lungs Button");  // names may hold spaces
    EXPECT_EQ(a[6].vector, glm::vec3(0, -1, 0.5f));
    EXPECT_EQ(a[7].event->name, "quit");
}

TEST(InputScript, EveryBadLineIsReportedWithItsNumber) {
    struct Case {
        const char* line;
        const char* error;
    };
    // A suggestion follows an unknown name only when a known one is near: 'clik' gets "click",
    // 'levitate' gets none. For 'wiat', two deletions give "at" and two substitutions give "wait",
    // hence the tie. A number too large for a double, such as 1e999, is reported as not being a
    // number, while 1e20 is read and then refused for its range. 'infinitys' is the word infinity
    // with the seconds suffix, which must not let it through.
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
        {"down 1 1 left", "unexpected 'left'"},
        {"move 1 1 secondary", "unexpected 'secondary'"},
        // Numbers are finite and within their limits: nothing out of range reaches the player.
        {"touch begin nan 5 5", "expected a finger number, found 'nan'"},
        {"touch begin 1.5 5 5", "a finger is 0 to 9"},
        {"down 5 -inf", "expected y in pixels, found '-inf'"},
        {"down 1e999 5", "expected x in pixels, found '1e999'"},
        {"click 1e20 5", "expected x in pixels from -1000000 to 1000000, found '1e20'"},
        {"mouse-move 0 -1000001",
         "expected dy in pixels from -1000000 to 1000000, found '-1000001'"},
        {"accel 0 0 NaN", "expected x, y and z in g, found 'NaN'"},
        {"accel 0 1e300 0", "expected x, y and z in g from -1000 to 1000, found '1e300'"},
        {"drag 0 0 to 1 1 over 1e20", "the drag's duration is more than 1000000 seconds"},
        {"drag 0 0 to 1 1 over 1e308", "the drag's duration is more than 1000000 seconds"},
        {"drag 0 0 to 1 1 over inf", "expected the drag's duration in seconds"},
        {"at nan", "expected a time in seconds"},
        {"at infinitys", "expected a time in seconds"},
        {"at 1000000.5", "a time is more than 1000000 seconds"},
        {"wait 999999.5", "the script runs past 1000000 seconds"},  // after "wait 1"
        {"location on", "unknown location event 'on'"},
        {"location enabled", "unknown location event 'enabled'; did you mean \"enable\"?"},
        {"location enable now", "unexpected 'now'"},
        {"location status", "expected a location status"},
        {"location status runing", "unknown location status 'runing'; did you mean \"running\"?"},
        {"location fix 48.8", "expected a longitude in degrees"},
        {"location fix 90.5 0", "expected a latitude in degrees from -90 to 90, found '90.5'"},
        {"location fix 0 -181", "expected a longitude in degrees from -180 to 180, found '-181'"},
        {"location fix 0 0 nan", "expected an altitude in metres, found 'nan'"},
        {"location fix 0 0 0 -1", "a horizontal accuracy is not negative"},
        {"location fix 0 0 0 5 -2", "a time stamp is not negative"},
        {"location fix 0 0 0 5 1 9", "unexpected '9'"},
        // Control characters would reach names and the reports quoting them.
        {"target found \x1b[2JPage", "the line holds a control character (\\x1B)"},
        {"quit\rnow", "the line holds a control character (\\x0D)"},
        // Each event's words, and what a missing or unknown one says.
        {"acel 0 0 0", "unknown event 'acel'; did you mean \"accel\"?"},
        {"wiat 1", "unknown event 'wiat'; did you mean \"at\"?"},  // ties: the first listed
        {"dubble-tap 1 1", "unknown event 'dubble-tap'; did you mean \"double-tap\"?"},
        {"touch", "expected begin, move or end"},
        {"touch bgin 0 1 1", "unknown touch phase 'bgin'"},
        {"touch end 0", "expected x in pixels"},
        {"touch begin 0 1 1 secondary", "unexpected 'secondary'"},
        {"key", "expected down or up"},
        {"key dwn A", "expected 'key down' or 'key up'"},
        {"key up", "expected a key name"},
        {"key up A B", "unexpected 'B'"},
        {"target", "expected found or lost"},
        {"target lost", "expected a target name"},
        {"button", "expected pressed or released"},
        {"button found X", "expected 'button pressed' or 'button released'"},
        {"button pressed", "expected a virtual button name"},
        {"location", "expected enable, disable, status or fix"},
        {"location disable now", "unexpected 'now'"},
        {"location status running now", "unexpected 'now'"},
        {"location fix", "expected a latitude in degrees"},
        {"pause now", "unexpected 'now'"},
        {"resume 1", "unexpected '1'"},
        {"mouse-move 1", "expected dy in pixels"},
        {"mouse-move 1 1 primary", "unexpected 'primary'"},
        {"accel 0 0", "expected x, y and z in g"},
        {"tap", "expected x in pixels"},
        {"double-tap 1", "expected y in pixels"},
        {"tap 1 1 secondary", "unexpected 'secondary'"},
        {"up @", "expected an object path after '@'"},
        {"click 1 1 middle primary", "unexpected 'primary'"},
        {"drag 0 0 to 1", "expected y in pixels"},
        {"drag 0 0 to 1 1 over", "expected the drag's duration"},
        {"drag 0 0 to 1 1 over -1", "expected the drag's duration in seconds"},
        {"drag 0 0 to 1 1 over 1 secondary middle", "unexpected 'middle'"},
        {"at", "expected a time"},
        {"at 1 2", "unexpected '2'"},
        {"wait", "expected a time"},
    };
    for (const Case& c : cases) {
        const auto parsed = parseInputScript(std::string("wait 1\n") + c.line + "\n", "s.txt");
        // Exactly one error is wanted: a bad line must not set off a second message. A failure
        // here leaves the whole test, so the cases after it are not run.
        ASSERT_EQ(parsed.errors.size(), 1u) << c.line;
        // The whole message is compared, so any change to the parser's wording has to be made in
        // the table as well.
        EXPECT_EQ(parsed.errors[0], std::string("s.txt:2: ") + c.error);
    }
}

TEST(InputScript, EachEventLineReadsAsItsEventWithWhatItNames) {
    // The button defaults to Primary, so a row names one only when its line asks for another. Rows
    // for events without a button, such as 'key down A', thereby also check that the action keeps
    // the default.
    struct Case {
        const char* line;
        std::string_view event;
        MouseButton button = MouseButton::Primary;
    };
    // The word that picks the kind is part of the event's name: 'touch begin' and 'touch end' are
    // separate events, not one event with a phase. The words after it are not, so 'location status
    // failed' is the event 'location status'.
    const Case cases[] = {
        {"down 1 2", "down"},
        {"down 1 2 secondary", "down", MouseButton::Secondary},
        {"move 1 2", "move"},
        {"up 1 2 middle", "up", MouseButton::Middle},
        {"up 1 2 primary", "up"},
        {"click @A secondary", "click", MouseButton::Secondary},
        {"drag 1 2 to 3 4 over 1 middle", "drag", MouseButton::Middle},
        {"mouse-move 1 2", "mouse-move"},
        {"touch begin 3 1 2", "touch begin"},
        {"touch move 3 1 2", "touch move"},
        {"touch end 3 1 2", "touch end"},
        {"tap 1 2", "tap"},
        {"double-tap 1 2", "double-tap"},
        {"key down A", "key down"},
        {"key up A", "key up"},
        {"accel 1 2 3", "accel"},
        {"target found Page 1", "target found"},
        {"target lost Page 1", "target lost"},
        {"button pressed Page 1", "button pressed"},
        {"button released Page 1", "button released"},
        {"pause", "pause"},
        {"resume", "resume"},
        {"quit", "quit"},
        {"location enable", "location enable"},
        {"location disable", "location disable"},
        {"location status failed", "location status"},
        {"location fix 1 2", "location fix"},
    };
    for (const Case& c : cases) {
        const auto parsed = parseInputScript(std::string("at 0.5\n") + c.line + "\n", "s.txt");
        ASSERT_THAT(parsed.errors, ::testing::IsEmpty()) << c.line;
        ASSERT_EQ(parsed.script.actions.size(), 1u) << c.line;
        const ScriptAction& a = parsed.script.actions[0];
        EXPECT_EQ(a.event->name, c.event) << c.line;
        EXPECT_EQ(a.button, c.button) << c.line;
        EXPECT_EQ(a.line, 2) << c.line;
        EXPECT_EQ(a.time, 0.5) << c.line;
    }
    // What each kind of line names reaches its action.
    const auto parsed = parseInputScript(
        "mouse-move 3 -4\ntouch end 7 @Hand\nkey up Escape\ntarget lost Page 1\n"
        "location status failed\ndrag @From to @To over 2s\n",
        "s.txt");
    ASSERT_THAT(parsed.errors, ::testing::IsEmpty());
    const auto& a = parsed.script.actions;
    ASSERT_EQ(a.size(), 6u);
    // A mouse move has only two numbers; they fill x and y of the shared vector and z stays zero.
    EXPECT_EQ(a[0].vector, glm::vec3(3, -4, 0));
    EXPECT_EQ(a[1].finger, 7);
    // The '@' only marks a place as an object path and is not kept in it. A touch, like a click,
    // can be placed on an object instead of at pixels.
    EXPECT_EQ(a[1].at.objectPath, "Hand");
    EXPECT_EQ(a[2].key, Key::Escape);
    EXPECT_EQ(a[3].name, "Page 1");
    EXPECT_EQ(a[4].locationStatus, LocationStatus::Failed);
    EXPECT_EQ(a[5].at.objectPath, "From");
    EXPECT_EQ(a[5].to.objectPath, "To");
    EXPECT_EQ(a[5].duration, 2.0);
}

TEST(InputScript, ValuesAtTheirLimitsAreRead) {
    // The limits are inclusive: each value here is the last one accepted, where the bad-line table
    // has values beyond it, such as -1000001 pixels or 1000000.5 seconds.
    const auto parsed = parseInputScript(
        "at 1000000\nclick -1000000 1000000\naccel -1000 0 1000\ntouch begin 9 0 0\n"
        "drag 0 0 to 1 1 over 1000000s\n",
        "s.txt");
    // The drag starts at 1000000 s and lasts another 1000000 s without an error, so the limit
    // holds for the start and the duration separately, not for their sum.
    ASSERT_THAT(parsed.errors, ::testing::IsEmpty());
    const auto& a = parsed.script.actions;
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].time, 1e6);
    // Pixels are floats, yet a million is below 2^24, up to which a float holds each whole number
    // exactly, so equality is sound here.
    EXPECT_EQ(a[0].at.pixels, glm::vec2(-1e6f, 1e6f));
    EXPECT_EQ(a[1].vector, glm::vec3(-1000, 0, 1000));
    EXPECT_EQ(a[2].finger, 9);
    EXPECT_EQ(a[3].duration, 1e6);
}

TEST(InputScript, LocationLinesGiveConsentStatusAndFixes) {
    const auto parsed = parseInputScript(
        "location enable\nat 2\nlocation status initializing\nlocation status running\n"
        "location fix 48.8566 -2.35 35 4.5 1700000000.25\nlocation fix -90 180\n"
        "location disable\n",
        "s.txt");
    ASSERT_THAT(parsed.errors, ::testing::IsEmpty());
    const auto& a = parsed.script.actions;
    // Seven lines give six actions, since 'at 2' only moves the clock.
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[0].event->name, "location enable");
    // No 'at' comes before this line, so it shows that the clock starts at zero.
    EXPECT_EQ(a[0].time, 0.0);
    EXPECT_EQ(a[1].event->name, "location status");
    EXPECT_EQ(a[1].locationStatus, LocationStatus::Initializing);
    EXPECT_EQ(a[1].time, 2.0);
    EXPECT_EQ(a[2].locationStatus, LocationStatus::Running);
    EXPECT_EQ(a[3].event->name, "location fix");
    // The literals carry an f because a latitude is held as a float: 48.8566 as a double is a
    // different number and would not compare equal.
    EXPECT_EQ(a[3].fix.latitude, 48.8566f);
    EXPECT_EQ(a[3].fix.longitude, -2.35f);
    EXPECT_EQ(a[3].fix.altitude, 35.0f);
    EXPECT_EQ(a[3].fix.horizontalAccuracy, 4.5f);
    // At this size neighbouring floats are 128 apart, so a time stamp that passed through a float
    // would lose its quarter second and more.
    EXPECT_EQ(a[3].fix.timestamp, 1700000000.25) << "time stamps keep double precision";
    // Altitude, accuracy and time stamp left out read as zero.
    EXPECT_EQ(a[4].fix.latitude, -90.0f);
    EXPECT_EQ(a[4].fix.longitude, 180.0f);
    EXPECT_EQ(a[4].fix.altitude, 0.0f);
    EXPECT_EQ(a[4].fix.timestamp, 0.0);
    EXPECT_EQ(a[5].event->name, "location disable");
}

// A component is named as watches name it; a field's value is written as content writes
// it, spaces and all, and checked, given the content's classes, as content is.
TEST(InputScript, ComponentLinesNameAComponentOrAFieldAndItsValue) {
    // No class table is passed here, so this part tests only how a line is split into name and
    // value.
    const ScriptParse parsed = parseInputScript(
        "disable Scene1/My Panel:Image\nenable Bar:Image\n"
        "set Scene1/Title:Text.text \"Two  spaces\"\nset Bar:Image.color   [1, 0, 0, 1]\n",
        "s.txt");
    ASSERT_THAT(parsed.errors, ElementsAre());
    const auto& a = parsed.script.actions;
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].event->name, "disable");
    EXPECT_EQ(a[0].name, "Scene1/My Panel:Image");
    EXPECT_EQ(a[1].event->name, "enable");
    EXPECT_EQ(a[2].name, "Scene1/Title:Text.text");
    // The value is kept as raw text, with its quotes and both inner spaces. The three spaces
    // before the colour's bracket are only separators and are dropped.
    EXPECT_EQ(a[2].value, "\"Two  spaces\"");
    EXPECT_EQ(a[3].value, "[1, 0, 0, 1]");

    ContentTypes types;
    // Fills the table whose components are passed to the parser below. Without it, messages that
    // depend on the known classes and fields, such as the suggestion for 'Imag', could not be
    // given.
    app::registerAppTypes(types);
    struct Case {
        const char* line;
        const char* error;
    };
    // Each element spells out Case so that the loop can deduce the list's type; bare inner braces
    // would not compile.
    for (const Case& c : {
             Case{"disable Bar", "expected PATH:Class, found 'Bar'"},
             Case{"disable Bar:Image.color", "expected PATH:Class, found 'Bar:Image.color'"},
             Case{"disable Bar:Imag", "unknown component \"Imag\"; did you mean \"Image\"?"},
             Case{"enable", "expected a component, PATH:Class"},
             Case{"set Bar:Image 1", "expected PATH:Class.field, found 'Bar:Image'"},
             Case{"set Bar:Image.color", "expected a value for Bar:Image.color"},
             Case{"set Bar:Image.fillAmout 1",
                  "Bar:Image.fillAmout: Image has no field \"fillAmout\"; did you mean "
                  "\"fillAmount\"?"},
             Case{"set Bar:Image.fillAmount 1.5", "Bar:Image.fillAmount: 1.5 is outside 0 to 1"},
             Case{"set Bar:Image.fillAmount \"half\"", "Bar:Image.fillAmount: expected a number"},
             Case{"set Bar:Image.color [1, 0]", "Bar:Image.color: expected 4 numbers"},
             Case{"set Bar:Image.sprite \"ui/bar\"",
                  "Bar:Image.sprite: a script sets no reference"},
             Case{"set Bar:Button.onClick []", "Bar:Button.onClick: a script sets no event"},
             Case{"set Bar:Image.fillAmount 1 2", "Bar:Image.fillAmount: "},
         }) {
        const ScriptParse bad = parseInputScript(c.line, "s.txt", &types.components);
        ASSERT_EQ(bad.errors.size(), 1u) << c.line;
        // Only a part of the message is matched because the last case gives just its beginning,
        // the component and field, and leaves the rest of the wording open.
        EXPECT_THAT(bad.errors[0], ::testing::HasSubstr(std::string("s.txt:1: ") + c.error))
            << c.line;
    }
    // Counterparts of the refused lines: 0.5 lies within 0 to 1 and the colour has its four
    // numbers. An empty list is accepted for PortalCameras though it is refused for onClick, so
    // the refusal comes from the field and not from the brackets.
    for (const char* good :
         {"disable Bar:Image", "enable Bar:CamController", "set Bar:Image.fillAmount 0.5",
          "set Bar:Image.color [1, 0, 0, 1]", "set Bar:Text.text \"Hello\"",
          "set Bar:CamController.PortalCameras []"})
        EXPECT_THAT(parseInputScript(good, "s.txt", &types.components).errors, ElementsAre())
            << good;
}

TEST(InputScript, TimeNeverRunsBackwards) {
    const auto parsed = parseInputScript("at 2\nat 1\nquit\nbogus\n", "s.txt");
    EXPECT_THAT(parsed.errors,
                ElementsAre("s.txt:2: time runs backwards: 'at' before an earlier line",
                            "s.txt:4: unknown event 'bogus'"));
}

TEST(InputScript, AnyBytesGiveErrorsNotCrashes) {
    // The length is passed because the first byte is zero, and a string built from the pointer
    // alone would end there and be empty. The count must not exceed the literal's own length.
    const std::string junk("\x00\xff\x01 at \n\n\t\r\ndown 1e999 5\nat nan\n", 30);
    const auto parsed = parseInputScript(junk, "junk");
    // Which errors appear is left open; the point is that the parser returns, and does not take
    // such text for a good script.
    EXPECT_FALSE(parsed.errors.empty());
}

// A script saved with CRLF line ends reads as the same script: no carriage return is left
// on a name, a comment or a bare line.
TEST(InputScript, CrlfLineEndsReadAsLineFeeds) {
    const auto parsed = parseInputScript(
        "at 1\r\ntarget found Page1\r\n\r\nkey down Space # space\r\nquit", "s.txt");
    ASSERT_THAT(parsed.errors, ::testing::IsEmpty());
    const auto& a = parsed.script.actions;
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].name, "Page1");
    EXPECT_EQ(a[0].time, 1.0);
    EXPECT_EQ(a[1].key, Key::Space);
    EXPECT_EQ(a[1].line, 4);
    EXPECT_EQ(a[2].event->name, "quit");
}

TEST(InputScript, EachEventIsPrintedFromItsLineAsWritten) {
    // Mixes both kinds of line end, tabs and spaces around the events, a comment, and a last line
    // with no end.
    const std::string text =
        "  click 1   1  # a comment\r\n\tat 2\n\ttarget found Page 1\t\r\nquit";
    const auto parsed = parseInputScript(text, "s.txt");
    ASSERT_TRUE(parsed.errors.empty());
    std::vector<std::string_view> events;
    for (const ScriptAction& a : parsed.script.actions)
        events.push_back(eventText(text, a.lineStart));
    // Leading and trailing blanks, the comment and the carriage return are gone, but the three
    // spaces inside the click stay as written. 'at 2' is absent because it gives no action.
    EXPECT_THAT(events, ElementsAre("click 1   1", "target found Page 1", "quit"));
}

TEST(InputScript, ATextLargerThanAScriptMayBeIsOneError) {
    // One byte over the limit is the smallest text that must be refused. The limit in the message,
    // 16777216, is 16 x 1024 x 1024.
    const auto parsed = parseInputScript(std::string(kMaxScriptBytes + 1, ' '), "s.txt");
    // The error concerns the text as a whole, so it has the file name but no line number.
    EXPECT_THAT(parsed.errors, ElementsAre("s.txt: the script is larger than 16777216 bytes"));
    EXPECT_TRUE(parsed.script.actions.empty());
}

}  // namespace
}  // namespace arl::cli
