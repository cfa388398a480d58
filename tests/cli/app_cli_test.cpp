/*
 * Drives the arlessons command line through runArlessons and checks what a call gives back: the
 * exit code, the output in out and the error text in err. Code 0 stands for a good run, 1 for
 * content, a script or a run that failed, and 2 for a command line that was refused. A run steps
 * 1/60 s a frame unless told otherwise, so expected frame numbers are times multiplied by 60.
 * Tests that need scripts or content write them below dataDir before the call and create the
 * folders themselves. linesOf picks a run's lines by kind, and writeRedCubeContent builds the
 * scene for the picture tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "cli/app_cli.h"
#include "cli/program_fixture.h"
#include "platform/render/gl/screen_capture.h"
#include "platform/render/picture.h"

namespace arl::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The start-up scene gives way to Scene1 in frame 32, at 32/60 = 0.533 s, so 40 frames cover the
// swap with a few frames to spare.
TEST_F(ArlessonsProgram, RunPrintsSceneEventsWithTheirFrames) {
    const auto r = runArlessons({"run", kVisit, "--frames", "40", "--data-dir", dataDir.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    // The columns have a fixed width: the frame in 6 characters, a space, the time in 9 with three
    // decimals, and another space. The blanks in the expected texts are part of the format, and
    // linesOf relies on the same widths.
    EXPECT_THAT(r.out, HasSubstr("     0     0.000 scene  loaded \"Startup\" (single)\n"));
    EXPECT_THAT(r.out, HasSubstr("    32     0.533 scene  unloaded \"Startup\"\n"));
    EXPECT_THAT(r.out, HasSubstr("    32     0.533 scene  loaded \"Scene1\" (single)\n"));
    // The engine's shutdown after the last frame is not part of the run.
    EXPECT_THAT(r.out, Not(HasSubstr("unloaded \"Scene1\"")));
}

// build.json is read before the first frame, so a bad value there stops the program before even
// the opening "run" line is printed. A bad scene file behaves differently: it becomes a fault in
// the middle of the run.
TEST_F(ArlessonsProgram, ContentThatCannotBeReadRunsNothing) {
    std::filesystem::create_directories(dataDir / "content");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before the program reads it. The scripts in the tests below are written the same way
    // and depend on it too.
    std::ofstream(dataDir / "content" / "build.json") << "{\"scenes\": [{\"name\": 7}]}";
    const auto r =
        runArlessons({"run", (dataDir / "content").string(), "--data-dir", dataDir.string()});
    EXPECT_EQ(r.code, 1);
    // The message leads to the value in two steps: file and line, then the path inside the JSON,
    // here the name of the first entry in scenes.
    EXPECT_THAT(r.err, HasSubstr("build.json:1: scenes[0].name:"));
    EXPECT_EQ(r.out, "");
}

// The scene change is tied to a frame count and not to seconds: it still falls in frame 32, which
// at half a second a frame is 32 x 0.5 = 16.000 s.
TEST_F(ArlessonsProgram, FrameTimeOptionPacesTheRun) {
    const auto r = runArlessons(
        {"run", kVisit, "--frames", "40", "--frame-time", "0.5", "--data-dir", dataDir.string()});
    EXPECT_EQ(r.code, 0);
    EXPECT_THAT(r.out, HasSubstr("    32    16.000 scene  loaded \"Scene1\" (single)"));
}

TEST_F(ArlessonsProgram, UsageErrorsExitWithTwoAndSayWhy) {
    // One refused command line and a part of the error text it must give. The text is matched as a
    // substring, so it needs just enough words to tell this refusal from another.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The cases cover misspelled names, which must be answered with the nearest known one, values
    // out of range, options that exclude or require each other, missing values, and options given
    // twice.
    for (const Case& c : {
             // Numbers are refused, not rounded or clamped: 1.5 is no whole number of frames,
             // 99999999999 does not fit in 32 bits, and nan fails the range check for seconds. For
             // --screen, 0x10 means width 0 and height 10, so the width is below the least size of
             // 1, while 9000x10 is above the limit of 8192.
             Case{{"run", "--bogus"}, "run: unknown option '--bogus'"},
             Case{{"run", "--frams", "3"}, "unknown option '--frams'; did you mean \"--frames\"?"},
             Case{{"check", "--jsn"}, "did you mean \"--json\"?"},
             Case{{}, "subcommand"},
             Case{{"run", "--frames", "-1"},
                  "--frames: expected a whole number of frames, 0 or more; found '-1'"},
             Case{{"run", "--frames", "abc"}, "found 'abc'"},
             Case{{"run", "--frames", "1.5"}, "found '1.5'"},
             Case{{"run", "--frames", "99999999999"}, "found '99999999999'"},
             Case{{"run", "--seconds", "-2"}, "--seconds: expected seconds, 0 or more"},
             Case{{"run", "--frame-time", "0"}, "--frame-time: expected seconds, more than 0"},
             Case{{"tree", "--at", "soon"},
                  "--at: expected seconds, 0 or more and at most 1000000; found 'soon'"},
             Case{{"run", "--json", "--log-only"}, "excludes"},
             Case{{"run", "--device", "phone"},
                  "--device: expected handheld, desktop, console or unknown; found 'phone'"},
             Case{{"run", "--device", "1"}, "found '1'"},
             Case{{"run", "--snapshot", "2.5"},
                  "--snapshot: expected T=FILE.png, as 2.5=start.png; found '2.5'"},
             Case{{"run", "--snapshot", "soon=a.png"},
                  "expected seconds, 0 or more and at most 1000000, before '='"},
             Case{{"run", "--snapshot", "-1=a.png"}, "found '-1=a.png'"},
             Case{{"run", "--snapshot", "1=a.jpg"}, "--snapshot: 'a.jpg' is not a .png file"},
             Case{{"run", "--snapshot", "1=nowhere/a.png"}, "the folder 'nowhere' does not exist"},
             Case{{"run", "--every", "2"}, "--every requires --snapshots"},
             Case{{"run", "--snapshots", "pictures", "--every", "0"},
                  "--every: expected seconds, 0.001 or more and at most 1000000; found '0'"},
             Case{{"run", "--snapshots", "nowhere/pictures"},
                  "the folder 'nowhere' does not exist"},
             Case{{"run", "--screen", "0x10"},
                  "--screen: expected WxH in pixels, each from 1 to 8192, as 1080x1920; found "
                  "'0x10'"},
             Case{{"run", "--screen", "640"}, "found '640'"},
             Case{{"run", "--screen", "9000x10"}, "found '9000x10'"},
             Case{{"fly"}, "unknown command 'fly'"},
             Case{{"chek"}, "unknown command 'chek'; did you mean \"check\"?"},
             Case{{"tree", "--scen", "S"},
                  "tree: unknown option '--scen'; did you mean \"--scene\"?"},
             Case{{"--bogus"}, "A subcommand is required"},
             Case{{"run", "--script", "a.txt", "--no-script"}, "--script excludes --no-script"},
             Case{{"run", "--frames"}, "--frames: 1 required INT:N missing"},
             Case{{"run", "--data-dir"}, "--data-dir: 1 required TEXT missing"},
             Case{{"tree", "--at"}, "--at: 1 required FLOAT:S missing"},
             Case{{"run", "--frames", "3", "--frames", "4"},
                  "--frames: At Most 1 required but received 2"},
             Case{{"run", "--screen", "1x1", "--screen", "2x2"},
                  "--screen: At Most 1 required but received 2"},
             Case{{"run", "--device", "desktop", "--device", "console"},
                  "--device: At Most 1 required but received 2"},
             Case{{"tree", "--scene", "A", "--scene", "B"},
                  "--scene: At Most 1 required but received 2"},
             Case{{"run", "--seconds", "nan"},
                  "--seconds: expected seconds, 0 or more and at most 1000000; found 'nan'"},
             Case{{"run", kVisit, "extra"}, "The following argument was not expected: extra"},
             Case{{"check", kVisit, "extra"}, "The following argument was not expected: extra"},
         }) {
        const auto r = runArlessons(c.args);
        // The cases share one loop, so the expected message is printed with a failure to tell
        // which of them went wrong.
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_THAT(r.err, HasSubstr(c.message));
        // The largest double is about 1.79769e308, so these digits would appear if an option
        // showed the full range of its number type as its limits.
        EXPECT_THAT(r.err, Not(HasSubstr("179769")));  // no range of every double
        EXPECT_THAT(r.err, HasSubstr("arlessons --help"));
    }
}

TEST_F(ArlessonsProgram, HelpAndVersion) {
    auto help = runArlessons({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.out, HasSubstr("run"));
    EXPECT_THAT(help.out, HasSubstr("tree"));
    // What a run does unasked is in its help.
    auto runHelp = runArlessons({"run", kVisit, "--help"});
    EXPECT_EQ(runHelp.code, 0);
    // Defaults are looked for along with option names, so a changed default such as the 600 frames
    // has to be changed in the help and here as well.
    for (const char* shown : {"--data-dir", "a fresh store in memory", "default: 600",
                              "scripts/demo-visit.txt", "./content", "--json", "--precise"})
        EXPECT_THAT(runHelp.out, HasSubstr(shown));
    auto version = runArlessons({"--version"});
    EXPECT_EQ(version.code, 0);
    // The whole output is compared, so a new program version needs a change here too.
    EXPECT_EQ(version.out, "arlessons 0.1.0\n");
}

// No --frames is given: the script's quit at 1.0 s ends the run, at frame 60, long before the
// default limit of 600 frames.
TEST_F(ArlessonsProgram, AScriptDrivesTheRunAndWatchesShowChanges) {
    std::filesystem::create_directories(dataDir);
    const auto script = dataDir / "visit.txt";
    std::ofstream(script) << "at 1.0\nquit\n";
    const auto r =
        runArlessons({"run", kVisit, "--data-dir", dataDir.string(), "--script", script.string(),
                      "--watch", "Startup/Canvas/LoadingMask:Image.fillAmount", "--watch",
                      "Scene1/Canvas/LanguagePanel.active"});
    EXPECT_EQ(r.code, 0) << r.err;
    // A watch prints its value at frame 0 and again when it changes. An object whose scene is not
    // loaded yet is no error there: it reads as "(no object)" until the scene brings it in at
    // frame 32.
    EXPECT_THAT(
        r.out,
        HasSubstr("     0     0.000 watch  Startup/Canvas/LoadingMask:Image.fillAmount = 0\n"));
    EXPECT_THAT(
        r.out,
        HasSubstr("     0     0.000 watch  Scene1/Canvas/LanguagePanel.active = (no object)\n"));
    EXPECT_THAT(r.out,
                HasSubstr("    32     0.533 watch  Scene1/Canvas/LanguagePanel.active = True\n"));
    EXPECT_THAT(r.out, HasSubstr("    60     1.000 script " + script.string() + ":2: quit\n"));
    EXPECT_THAT(r.out, HasSubstr("    60     1.000 quit   the application quit\n"));
    // The quit itself counts as an applied event. The counts also choose between singular and
    // plural, as in "1 event" beside "2 scenes".
    EXPECT_THAT(r.out, HasSubstr("    60     1.000 end    60 frames, 2 scenes loaded, 1 event "
                                 "applied, 0 skipped, 0 faults\n"));
}

// A joystick scene: the stick's value and the character's velocity are watched while a
// scripted drag pushes the stick right, then lets go.
TEST_F(ArlessonsProgram, AScriptedDragDrivesTheJoystickAndTheCharacter) {
    // The content is built from nothing here, so the numbers checked below follow from the values
    // in these files: agent speed, stick position and drag target.
    const auto content = dataDir / "content";
    std::filesystem::create_directories(content / "scenes");
    std::filesystem::create_directories(content / "assets" / "animators");
    std::ofstream(content / "build.json") << R"({"scenes": [{"name": "Dev", "loadFrames": 0}]})";
    std::ofstream(content / "assets" / "animators" / "run.json")
        << R"({"kind": "AnimatorController", "parameters": {"x": {"type": "float"}},
              "states": [{"name": "Idle"}]})";
    // The stick sits 240 left of and 760 below the middle of a 1080x1920 screen, which is (540 -
    // 240, 960 - 760) = (300, 200). The camera, floor and agent are there so that the character
    // has something to walk on and a view to walk in.
    std::ofstream(content / "scenes" / "Dev.json") << R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 5, -10]},
       "components": [{"type": "Camera"}]},
      {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "NavMeshSurface"}, {"type": "Collider", "size": [20, 1, 20]}]},
      {"name": "Player", "components": [
        {"type": "NavMeshAgent", "speed": 2},
        {"type": "Animator", "controller": "animators/run"},
        {"type": "TestCharacter", "_agent": "Player", "joystick": "Canvas/Stick"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Stick", "rect": {"sizeDelta": [200, 200], "anchoredPosition": [-240, -760]},
         "components": [{"type": "Image"}, {"type": "Joystick"}]}]}
    ]})";
    const auto script = dataDir / "push.txt";
    // The drag starts at 0.5 s and lasts 0.5 s, so it lets go at 1.0 s, frame 60. Its target (500,
    // 200) is 200 pixels right of the stick at the same height, which gives a value of (1.00,
    // 0.00) with no upward part.
    std::ofstream(script) << "at 0.5\ndrag @Canvas/Stick to 500 200 over 0.5\n";
    // Stopping at 1.5 s leaves half a second after the release for the character to slow down.
    const auto r =
        runArlessons({"run", content.string(), "--data-dir", dataDir.string(), "--script",
                      script.string(), "--seconds", "1.5", "--watch", "Canvas/Stick:Joystick.value",
                      "--watch", "Player:NavMeshAgent.velocity"});
    EXPECT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_THAT(r.out, HasSubstr("watch  Canvas/Stick:Joystick.value = (1.00, 0.00)\n"));
    // A full push to the right moves the agent at its whole speed of 2 along x. Changing "speed"
    // in the scene above changes this number.
    EXPECT_THAT(r.out, HasSubstr("watch  Player:NavMeshAgent.velocity = (2.00, 0.00, 0.00)\n"));
    // Let go of, the stick rests at once and the character slows to a stop.
    EXPECT_THAT(r.out,
                HasSubstr("    60     1.000 watch  Canvas/Stick:Joystick.value = (0.00, 0.00)\n"));
    EXPECT_THAT(r.out, HasSubstr("watch  Player:NavMeshAgent.velocity = (0.00, 0.00, 0.00)\n"));
}

// Both mistakes are found before the first frame, but they end differently: a bad line inside a
// script file gives code 1, while a bad --watch on the command line is a usage error and gives
// code 2.
TEST_F(ArlessonsProgram, ABadScriptOrWatchRunsNothing) {
    std::filesystem::create_directories(dataDir);
    const auto script = dataDir / "bad.txt";
    std::ofstream(script) << "click 1 1\nlevitate away\n";
    auto r =
        runArlessons({"run", kVisit, "--data-dir", dataDir.string(), "--script", script.string()});
    EXPECT_EQ(r.code, 1);
    // The text is compared whole, so the valid first line must add nothing to the errors.
    EXPECT_EQ(r.err, script.string() + ":2: unknown event 'levitate'\n");
    EXPECT_EQ(r.out, "");
    r = runArlessons(
        {"run", kVisit, "--data-dir", dataDir.string(), "--watch", "Scene1/Menu.colour"});
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.err, HasSubstr("unknown object property 'colour'"));
}

TEST_F(ArlessonsProgram, LogOnlyPrintsThePlainLog) {
    // The watch is there to show that --log-only drops the run's own lines as well: without the
    // option its value would be printed at frame 0.
    const auto r = runArlessons({"run", kVisit, "--frames", "3", "--log-only", "--data-dir",
                                 dataDir.string(), "--watch", "Startup/Loader.active"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");  // the start-up flow writes nothing to the developer log
}

TEST_F(ArlessonsProgram, TheLanguageChoiceLivesInTheDataFolder) {
    // The result of the call is not looked at, since the test is about the folder the run leaves
    // behind.
    runArlessons({"run", kVisit, "--frames", "1", "--data-dir", dataDir.string()});
    // Nothing was chosen, so nothing was written.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "settings.json"));
}

}  // namespace
}  // namespace arl::cli

namespace arl::cli {
namespace {

// The run's own lines of one kind, "frame time kind text" split at the kind.
std::vector<std::string> linesOf(const std::string& out, const std::string& kind) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    // The kind starts at index 17, after 6 + 1 + 9 + 1 characters of frame, time and blanks. The
    // size check keeps substr from throwing on shorter lines, and the blank added to the kind
    // makes it match as a whole word, so "run" does not pick up a longer kind that begins with it.
    for (std::string line; std::getline(in, line);)
        if (line.size() > 17 && line.substr(17, kind.size() + 1) == kind + " ")
            lines.push_back(line);
    return lines;
}

TEST_F(ArlessonsProgram, EachEventIsPrintedOnceInItsFrameAndASkippedOneFailsTheRun) {
    std::filesystem::create_directories(dataDir);
    const auto script = dataDir / "visit.txt";
    // Times become frames at 60 a second: 0.1 s is frame 6, 0.6 s is frame 36 and 0.7 s is frame
    // 42. The 0.6 s events come after Scene1 has loaded in frame 32, so @Canvas/LanguagePanel can
    // be found by then.
    std::ofstream(script) << "at 0.1\nclick @Nowhere\nat 0.6\nclick @Canvas/LanguagePanel\n"
                             "click 540 960\nkey down Space\nat 0.7\nquit\n";
    const auto r = runArlessons({"run", kVisit, "--script", script.string()});
    EXPECT_EQ(r.code, 1) << r.out;
    const std::string name = script.string();
    EXPECT_THAT(
        linesOf(r.out, "script"),
        ::testing::ElementsAre(
            "     6     0.100 script " + name +
                ":2: click @Nowhere: skipped: no active object at 'Nowhere'",
            "    36     0.600 script " + name +
                ":4: click @Canvas/LanguagePanel: at (540, 960) on nothing",
            "    36     0.600 script " + name + ":5: click 540 960: at (540, 960) on nothing",
            "    36     0.600 script " + name + ":6: key down Space",
            "    42     0.700 script " + name + ":8: quit"));
    // A click that lands on nothing still counts as applied: two clicks, the key and the quit make
    // 4. The click on @Nowhere has no object to aim at, so it is the one skipped, and that alone
    // turns the exit code to 1.
    EXPECT_THAT(linesOf(r.out, "end"),
                ::testing::ElementsAre("    42     0.700 end    42 frames, 2 scenes loaded, 4 "
                                       "events applied, 1 skipped, 0 faults"));
}

// Lines that switch a component or set a field are checked against the content's classes
// before anything runs, and each is printed with the object it reached.
TEST_F(ArlessonsProgram, ScriptLinesSwitchComponentsAndSetFieldsAtTheirMoment) {
    std::filesystem::create_directories(dataDir);
    const auto script = dataDir / "visit.txt";
    // The wait adds to the last time, 0.6 + 0.1 = 0.7 s, so the last two lines fall in frame 42.
    // The short path Canvas reaches Scene1/Canvas because Startup is gone by frame 36.
    std::ofstream(script) << "at 0.6\ndisable Canvas:Canvas\nset Canvas:Canvas.sortingOrder 3\n"
                             "wait 0.1\nenable Scene1/Canvas:Canvas\ndisable Nowhere:Canvas\n";
    const auto r =
        runArlessons({"run", kVisit, "--script", script.string(), "--seconds", "1", "--watch",
                      "Canvas:Canvas.enabled", "--watch", "Canvas:Canvas.sortingOrder"});
    // The missing object Nowhere does not stop the run at the start, as objects are looked up when
    // their line is due. It is reported as skipped in frame 42 and makes the run fail at its end.
    EXPECT_EQ(r.code, 1) << "an event was skipped";
    const std::string name = script.string();
    EXPECT_THAT(
        linesOf(r.out, "script"),
        ::testing::ElementsAre(
            "    36     0.600 script " + name + ":2: disable Canvas:Canvas: on Scene1/Canvas",
            "    36     0.600 script " + name +
                ":3: set Canvas:Canvas.sortingOrder 3: on Scene1/Canvas",
            "    42     0.700 script " + name + ":5: enable Scene1/Canvas:Canvas: on Scene1/Canvas",
            "    42     0.700 script " + name +
                ":6: disable Nowhere:Canvas: skipped: no object at 'Nowhere'"));
    EXPECT_THAT(r.out, HasSubstr("    36     0.600 watch  Canvas:Canvas.enabled = False\n"));
    EXPECT_THAT(r.out, HasSubstr("    36     0.600 watch  Canvas:Canvas.sortingOrder = 3\n"));
    EXPECT_THAT(r.out, HasSubstr("    42     0.700 watch  Canvas:Canvas.enabled = True\n"));

    // The same script file is overwritten with one mistake on each line: a fraction for a whole
    // number, an unknown field and an unknown component. All three must be reported in one go, so
    // reading goes on after the first error.
    std::ofstream(script) << "set Canvas:Canvas.sortingOrder 0.5\nset Canvas:Canvas.sortOrder 1\n"
                             "enable Canvas:Canvs\n";
    const auto bad = runArlessons({"run", kVisit, "--script", script.string()});
    EXPECT_EQ(bad.code, 1);
    // No scene line in the output shows that the script was refused before the content started.
    EXPECT_THAT(bad.out, Not(HasSubstr("scene")));
    EXPECT_THAT(bad.err,
                HasSubstr(name + ":1: Canvas:Canvas.sortingOrder: expected a whole number"));
    EXPECT_THAT(bad.err,
                HasSubstr(name + ":2: Canvas:Canvas.sortOrder: Canvas has no field \"sortOrder\"; "
                                 "did you mean \"sortingOrder\"?"));
    EXPECT_THAT(bad.err, HasSubstr(name + ":3: unknown component \"Canvs\"; did you mean"));
}

// A scene file is read when its scene is due, so Startup still loads and the run goes on through
// its 40 frames. The failed scene counts as a fault, not as a loaded scene, and a fault makes the
// exit code 1.
TEST_F(ArlessonsProgram, ASceneThatCannotBeLoadedIsAFaultOfTheRun) {
    const auto content = dataDir / "content";
    // The copy creates the content folder itself but not the folder above it, so dataDir has to
    // exist first.
    std::filesystem::create_directories(dataDir);
    std::filesystem::copy(kVisit, content, std::filesystem::copy_options::recursive);
    std::ofstream(content / "scenes" / "Scene1.json") << R"({"objects": [{"name": 3}]})";
    const auto r = runArlessons({"run", content.string(), "--frames", "40"});
    EXPECT_EQ(r.code, 1);
    // The run must go on only if there is exactly one such line, because the next check reads
    // element 0.
    ASSERT_EQ(linesOf(r.out, "fault").size(), 1u) << r.out;
    EXPECT_THAT(linesOf(r.out, "fault")[0], HasSubstr("Scene \"Scene1\" cannot be loaded"));
    EXPECT_THAT(r.out,
                HasSubstr("40 frames, 1 scene loaded, 0 events applied, 0 skipped, 1 fault\n"));
}

// The first watch has a wrong path on purpose, Panel in place of Canvas, and never finds its
// object. The second also starts without a value but gets one when Scene1 loads, so the end must
// not list it.
TEST_F(ArlessonsProgram, TheStartSaysWhatTheRunChoseAndTheEndNamesWatchesThatNeverResolved) {
    const auto r = runArlessons({"run", kVisit, "--frames", "40", "--watch",
                                 "Scene1/Panel/LanguagePanel.active", "--watch",
                                 "Scene1/Canvas/LanguagePanel.active"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(
        linesOf(r.out, "run"),
        ::testing::ElementsAre("     0     0.000 run    content " + kVisit +
                               "; no script; at most 40 frames; device handheld (the default); "
                               "settings fresh, in memory"));
    // A device named on the command line is shown without "(the default)", so the opening line
    // tells a choice from a fallback.
    EXPECT_THAT(linesOf(runArlessons({"run", kVisit, "--frames", "1", "--device", "desktop"}).out,
                        "run")[0],
                HasSubstr("; device desktop; "));
    EXPECT_THAT(r.out, HasSubstr("watch  Scene1/Panel/LanguagePanel.active never had a value: no "
                                 "object at 'Scene1/Panel/LanguagePanel'; did you mean "
                                 "\"Scene1/Canvas/LanguagePanel\"?\n"));
    EXPECT_THAT(r.out, Not(HasSubstr("Scene1/Canvas/LanguagePanel.active never")));
}

TEST_F(ArlessonsProgram, EveryRunOptionReachesTheRun) {
    std::filesystem::create_directories(dataDir);
    // Both limits are given and the nearer one wins: 3 frames of 0.01 s end at 0.030 s, while 0.04
    // s would have needed a fourth frame.
    const auto r = runArlessons({"run", kVisit, "--frames", "3", "--seconds", "0.04",
                                 "--frame-time", "0.01", "--device", "console", "--screen", "64x32",
                                 "--data-dir", dataDir.string(), "--no-script"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(linesOf(r.out, "run"),
                ::testing::ElementsAre("     0     0.000 run    content " + kVisit +
                                       "; no script; at most 3 frames; at most 0.04 s; device "
                                       "console; settings in " +
                                       dataDir.string() + "; screen 64x32"));
    EXPECT_THAT(linesOf(r.out, "end"),
                ::testing::ElementsAre("     3     0.030 end    3 frames, 1 scene loaded, 0 events "
                                       "applied, 0 skipped, 0 faults"));
    // The content's demo visit is replayed unasked, and said to be; a script named replaces it.
    const std::string demo = ARL_SOURCE_DIR "/content";
    // The demo content ships with a script, so three runs tell the cases apart: the demo visit by
    // default, the script that --script names, and none with --no-script.
    EXPECT_THAT(linesOf(runArlessons({"run", demo, "--frames", "1"}).out, "run")[0],
                HasSubstr("; script " + demo +
                          "/scripts/demo-visit.txt (the content's demo visit); at most 1 frames"));
    const std::string freeView = demo + "/scripts/free-view.txt";
    EXPECT_THAT(
        linesOf(runArlessons({"run", demo, "--frames", "1", "--script", freeView}).out, "run")[0],
        HasSubstr("; script " + freeView + "; at most 1 frames"));
    EXPECT_THAT(linesOf(runArlessons({"run", demo, "--frames", "1", "--no-script"}).out, "run")[0],
                HasSubstr("; no script; at most 1 frames"));
}

// The script's last event at 12 s lies beyond the default 600 frames, which last 10 s. Without the
// longer limit the run would end before the click.
TEST_F(ArlessonsProgram, AnUnboundedRunLastsAsLongAsItsScriptNeeds) {
    std::filesystem::create_directories(dataDir);
    const auto script = dataDir / "long.txt";
    std::ofstream(script) << "at 12\nclick 10 20\n";
    // A second after the last line: 13 s at 60 frames a second.
    const auto r = runArlessons({"run", kVisit, "--script", script.string()});
    EXPECT_THAT(linesOf(r.out, "run")[0],
                HasSubstr("; at most 600 frames, or to 13 s for the script (the default); "));
    EXPECT_THAT(r.out, HasSubstr("end    780 frames,"));
    // Bounds given are kept, and a short script leaves the default frames alone.
    EXPECT_THAT(runArlessons({"run", kVisit, "--script", script.string(), "--frames", "30"}).out,
                HasSubstr("end    30 frames,"));
    // Half a second plus the extra second is 1.5 s or 90 frames, less than 600, so the default
    // stays the limit.
    std::ofstream(script) << "at 0.5\nclick 10 20\n";
    EXPECT_THAT(runArlessons({"run", kVisit, "--script", script.string()}).out,
                HasSubstr("end    600 frames,"));
}

TEST_F(ArlessonsProgram, JsonLinesCarryEveryLineForTools) {
    std::filesystem::create_directories(dataDir);
    const auto script = dataDir / "visit.txt";
    std::ofstream(script) << "at 0.1\nclick 10 20\n";
    const auto r = runArlessons({"run", kVisit, "--json", "--frames", "40", "--script",
                                 script.string(), "--watch", "Scene1/Canvas/LanguagePanel.active"});
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<nlohmann::json> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    // The checks below read the first and last elements, so the test has to stop here if the lines
    // are not there.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front()["kind"], "run");
    const nlohmann::json& end = lines.back();
    EXPECT_EQ(end["kind"], "end");
    EXPECT_EQ(end["frames"], 40);
    EXPECT_EQ(end["applied"], 1);
    // Gives a copy of the first line of a kind. For "watch" that is the report at frame 0, before
    // Scene1 is loaded, which is why its value is "(no object)".
    auto kind = [&](const char* k) {
        return *std::find_if(lines.begin(), lines.end(), [&](auto& l) { return l["kind"] == k; });
    };
    const nlohmann::json click = kind("script");
    EXPECT_EQ(click["frame"], 6);
    EXPECT_EQ(click["line"], 2);
    EXPECT_EQ(click["event"], "click 10 20");
    EXPECT_EQ(click["at"], nlohmann::json::array({10, 20}));
    // The click was applied but hit no object. That is written as null, so a reader of the JSON
    // can rely on the key being there.
    EXPECT_TRUE(click["hit"].is_null());
    EXPECT_EQ(kind("watch")["value"], "(no object)");
}

TEST_F(ArlessonsProgram, JsonLinesStayJsonWhenAScriptHoldsBytesThatAreNotUtf8) {
    std::filesystem::create_directories(dataDir);
    const auto script = dataDir / "visit.txt";
    // The byte 0xFF never occurs in UTF-8. The escape ends before the n, which is no hex digit, so
    // exactly one bad byte is written. By default nlohmann::json throws when it has to write such
    // a string.
    std::ofstream(script) << "at 0.1\ntarget found Lu\xffngs\n";
    const auto r =
        runArlessons({"run", kVisit, "--json", "--frames", "10", "--script", script.string()});
    // The target may or may not be found in this content, so codes 0 and 1 are both fine. Code 2
    // would mean that the command itself was refused.
    EXPECT_NE(r.code, 2) << r.err;
    std::istringstream in(r.out);
    bool sawTarget = false;
    for (std::string line; std::getline(in, line);) {
        const auto value = nlohmann::json::parse(line);  // throws on a line that is not JSON
        sawTarget |= value["kind"] == "script";
    }
    EXPECT_TRUE(sawTarget) << r.out;
}

// A run keeps nothing unless told where: the language chosen in one run is not in the
// next, and with --data-dir it is.
TEST_F(ArlessonsProgram, ARunStartsFromAFreshStoreUnlessGivenADataFolder) {
    // An empty folder stands in for the user's own data folder, so anything the run stored in the
    // usual place would show up in it.
    const auto home = dataDir / "home";
    std::filesystem::create_directories(home);
    const char* before = std::getenv("XDG_DATA_HOME");
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    // The optional keeps a variable that was not set apart from one set to an empty text, so it
    // can be put back exactly.
    const std::optional<std::string> saved =
        before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    const std::string demo = ARL_SOURCE_DIR "/content";
    // The demo content replays its visit unasked, and 120 frames give it 2 s to choose a language.
    // The same run with --data-dir must then leave a settings.json.
    const auto fresh = runArlessons({"run", demo, "--frames", "120"});
    EXPECT_EQ(fresh.code, 0) << fresh.out;
    EXPECT_TRUE(std::filesystem::is_empty(home));
    const auto kept =
        runArlessons({"run", demo, "--frames", "120", "--data-dir", dataDir.string()});
    EXPECT_EQ(kept.code, 0) << kept.out;
    EXPECT_TRUE(std::filesystem::exists(dataDir / "settings.json"));
    // The environment belongs to the whole process, so later tests would see the changed folder.
    // The checks above are EXPECTs, which do not leave the test, so this is reached after a failed
    // one too.
    if (saved)
        ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST_F(ArlessonsProgram, TreeShowsPathsFlagsComponentsAndScreenRectangles) {
    auto r = runArlessons({"tree", kVisit});
    EXPECT_EQ(r.code, 0) << r.err;
    // The tree is compared whole, indentation included. The rectangles follow from centre and
    // size: LoadingMask is 600x40 around (540, 960), which gives (240, 940)-(840, 980).
    EXPECT_EQ(r.out,
              "frame 0, 0.000 s\n"
              "scene \"Startup\"\n"
              "  Startup/Loader  active  [Bootstrapper]\n"
              "  Startup/Canvas  active  [Canvas]  at (540, 960), rect (0, 0)-(1080, 1920)\n"
              "    Startup/Canvas/LoadingMask  active  [Image]  at (540, 960), rect (240, "
              "940)-(840, 980)\n");
    // A scene is shown once it is loaded, unless a moment is asked for.
    r = runArlessons({"tree", kVisit, "--scene", "Scene1"});
    // With --scene and no --at, the tree is taken in the frame that loads the scene, here 32, and
    // not in frame 0.
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("frame 32, 0.533 s\nscene \"Scene1\"\n"));
    EXPECT_THAT(r.out, HasSubstr("    Scene1/Canvas/LanguagePanel  active  at (540, 960), rect "
                                 "(140, 660)-(940, 1260)\n"));
    // At 0.1 s, frame 6, Scene1 is still to come. That is an error with code 1, not a wait until
    // it loads.
    r = runArlessons({"tree", kVisit, "--scene", "Scene1", "--at", "0.1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("scene \"Scene1\" is not open at frame 6"));
    r = runArlessons({"tree", kVisit, "--scene", "Scene2"});
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("did you mean \"Scene1\"?"));
}

TEST_F(ArlessonsProgram, AMissingFolderIsOneUsageErrorForEveryCommand) {
    const std::string nowhere = (dataDir / "nope").string();
    for (const char* command : {"run", "check", "tree"}) {
        const auto r = runArlessons({command, nowhere});
        EXPECT_EQ(r.code, 2) << command;
        // The text is compared whole for all three commands, so they have to share one wording and
        // may add no prefix of their own.
        EXPECT_EQ(r.err, "arlessons: no content folder at " + nowhere + "\n") << command;
        EXPECT_EQ(r.out, "") << command;
    }
}

// A content folder of one scene: a red cube before a camera, on black.
std::filesystem::path writeRedCubeContent(const std::filesystem::path& folder) {
    // create_directories makes the parent folders too, so the folder passed in need not exist yet.
    const auto content = folder / "content";
    std::filesystem::create_directories(content / "scenes");
    std::filesystem::create_directories(content / "assets" / "materials");
    std::ofstream(content / "build.json") << R"({"scenes": [{"name": "Box"}]})";
    std::ofstream(content / "assets" / "materials" / "red.json")
        << R"({"kind": "Material", "name": "Red", "vectors": {"_Color": "#ff0000ff"}})";
    // The camera stands 2 units in front of the cube and looks at it, so the cube covers the
    // middle of the picture and leaves the corners to the background. The pixel checks of the
    // snapshot test depend on this layout.
    std::ofstream(content / "scenes" / "Box.json") << R"({"objects": [
      {"name": "Camera", "transform": {"position": [0, 0, -2]}, "components": [{"type": "Camera"}]},
      {"name": "Box", "components": [{"type": "MeshFilter", "mesh": "Builtin/Cube"},
                                     {"type": "MeshRenderer", "material": "materials/red"}]}
    ]})";
    return content;
}

TEST_F(ArlessonsProgram, SnapshotsWriteWhatTheScreenShowsAtTheirTimes) {
    const auto content = writeRedCubeContent(dataDir);
    const std::string first = (dataDir / "first.png").string();
    const std::string later = (dataDir / "later.png").string();
    const std::string never = (dataDir / "never.png").string();
    // The snapshots are given out of order, and each is still written at its own time: 0 s in
    // frame 1 and 0.05 s in frame 3. The one at 60 s is never reached, as 10 frames end at 10/60 =
    // 0.166667 s.
    const auto r =
        runArlessons({"run", content.string(), "--frames", "10", "--screen", "32x32", "--snapshot",
                      "0.05=" + later, "--snapshot", "0=" + first, "--snapshot", "60=" + never});
    EXPECT_EQ(r.code, 1) << "a snapshot not taken fails the run";
    EXPECT_THAT(r.out, HasSubstr("; screen 32x32"));
    EXPECT_THAT(r.out, HasSubstr(" frames, 1 scene loaded, "));
    EXPECT_THAT(r.err, HasSubstr("never.png at 60 s not taken: the run ended at 0.166667 s"));

    std::string error;
    // Pictures need a working graphics driver. The checks above hold without one, as the snapshot
    // at 60 s fails the run either way. The pixels can only be checked where a capture is
    // possible, so the rest is skipped elsewhere.
    if (!gl::ScreenCapture().ready(error)) {
        EXPECT_THAT(r.err, HasSubstr("install libegl1 and libgl1-mesa-dri"));
        // The first and the last place of the word are the same, so the advice appears once even
        // though several snapshots were asked for.
        EXPECT_EQ(r.err.find("install"), r.err.rfind("install")) << "said once: " << r.err;
        GTEST_SKIP() << error;
    }
    EXPECT_THAT(r.out, HasSubstr("     1     0.017 snapshot wrote " + first + " (32x32)\n"));
    EXPECT_THAT(r.out, HasSubstr("     3     0.050 snapshot wrote " + later + " (32x32)\n"));
    const auto picture = readPng(first, error);
    ASSERT_TRUE(picture) << error;
    ASSERT_EQ(picture->width, 32);
    const std::uint8_t* middle = picture->pixel(16, 16);
    // Shading darkens the cube, so red is only required to be clearly present, while green must be
    // exactly 0.
    EXPECT_GT(middle[0], 100) << "the red cube";
    EXPECT_EQ(middle[1], 0);
    const std::uint8_t* corner = picture->pixel(0, 0);
    // The three bytes are added as int, so the sum cannot wrap round to 0 for a colour that is not
    // black.
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 0) << "the background";
    EXPECT_FALSE(std::filesystem::exists(never));
}

TEST_F(ArlessonsProgram, ASeriesOfSnapshotsWritesOneEveryIntervalAndAContactSheet) {
    const auto content = writeRedCubeContent(dataDir);
    const auto folder = dataDir / "visit";
    // An ordinary file where the folder should be must be refused and not replaced, so the path is
    // taken up before the series run.
    const std::string file = (dataDir / "file.png").string();
    std::ofstream(file) << "not a folder";
    EXPECT_THAT(runArlessons({"run", content.string(), "--snapshots", file}).err,
                HasSubstr("'" + file + "' is not a folder"));

    // 60 frames a second: frames 1 (0.017 s), 3 (0.050 s), 6 (0.100 s) and 9 (0.150 s)
    const auto r = runArlessons({"run", content.string(), "--frames", "10", "--screen", "32x48",
                                 "--snapshots", folder.string(), "--every", "0.05"});
    std::string error;
    // Without a driver the run fails and no contact sheet may be left behind, as there are no
    // pictures to put on it.
    if (!gl::ScreenCapture().ready(error)) {
        EXPECT_EQ(r.code, 1);
        EXPECT_FALSE(std::filesystem::exists(folder / "contact-sheet.png"));
        GTEST_SKIP() << error;
    }
    EXPECT_EQ(r.code, 0) << r.err;
    for (const char* frame : {"000001", "000003", "000006", "000009"}) {
        const auto picture = readPng(folder / fmt::format("frame-{}.png", frame), error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->width, 32);
    }
    EXPECT_THAT(r.out, HasSubstr("     6     0.100 snapshot wrote " +
                                 (folder / "frame-000006.png").string() + " (32x48)\n"));
    // Four frames and the contact sheet make 5 entries. The next picture would be due at 0.2 s,
    // frame 12, after the run has ended at frame 10. The empty braces stand for the end iterator
    // of the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 5);
    const auto sheet = readPng(folder / "contact-sheet.png", error);
    ASSERT_TRUE(sheet) << error;
    // The sheet's size is taken from the file that was written, so its layout can change without
    // touching this test.
    EXPECT_THAT(r.out, HasSubstr(fmt::format("snapshot wrote {} ({}x{})",
                                             (folder / "contact-sheet.png").string(), sheet->width,
                                             sheet->height)));
}

// Without a CONTENT argument a command reads ./content, and says which folder it read.
class DefaultContent : public ArlessonsProgram {
protected:
    // The old working directory is saved in the initializer list, before the body changes it. The
    // base class is built first, so dataDir can be used here.
    DefaultContent() : before(std::filesystem::current_path()) {
        std::filesystem::create_directories(dataDir);
        std::filesystem::current_path(dataDir);
    }
    // The working directory belongs to the whole process, so it has to be put back for the tests
    // that follow. This destructor runs before the one of ArlessonsProgram, so the process has
    // left dataDir by the time the base is torn down.
    ~DefaultContent() override { std::filesystem::current_path(before); }
    std::filesystem::path before;
};

TEST_F(DefaultContent, IsTheFolderHereWhenThereIsOne) {
    // The relative paths here and in the next line lie inside dataDir, because the fixture has
    // made it the working directory.
    std::filesystem::copy(kVisit, "content", std::filesystem::copy_options::recursive);
    // The broken scene marks this copy: a problem reported in it proves that the local folder was
    // read and not the demo content, which has no problems.
    std::ofstream("content/scenes/Startup.json") << "{\"objects\": [{\"name\": 3}]}";
    auto r = runArlessons({"check"});
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.out, HasSubstr("content/scenes/Startup.json:1: objects[0].name:"));
    EXPECT_THAT(r.out, HasSubstr("content (./content): 1 problem"));
    r = runArlessons({"run", "--frames", "1"});
    EXPECT_THAT(r.out, HasSubstr("run    content content (./content); no script"));
    // An empty CONTENT names no folder.
    EXPECT_THAT(runArlessons({"check", ""}).out, HasSubstr("content (./content): 1 problem"));
    EXPECT_THAT(runArlessons({"run", "", "--frames", "1"}).out,
                HasSubstr("run    content content (./content); no script"));
}

// The fixture leaves dataDir without a content folder, so the program falls back to the demo
// content and has to say so, with the reason, in its report.
TEST_F(DefaultContent, IsTheDemoContentOtherwise) {
    const auto r = runArlessons({"check"});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr(ARL_SOURCE_DIR "/content (no ./content here: the demo content): "
                                                "no problems"));
}

}  // namespace
}  // namespace arl::cli
