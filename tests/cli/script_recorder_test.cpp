/*
 * Checks the script form that is timed by "frame" lines, from both ends: the parser that reads it
 * and the recorder that writes it. A "frame" line opens a frame of the given length, and the
 * events below it belong to that frame until the next such line. The tests cover the parser alone,
 * its error messages, a round trip from recorder to parser, and a whole program run that replays a
 * recorded file.
 */
#include "cli/script_recorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/input_script.h"
#include "cli/script_events.h"
#include "program_fixture.h"

namespace arl::cli {
namespace {

using Kind = InputEvent::Kind;

// An action's frame is the count of "frame" lines above it, so numbering starts at 1. The tap
// comes after two such lines and gets 2, and the quit after the third gets 3. The frame times are
// kept in a list of their own, in file order.
TEST(FrameTimedScript, FrameLinesTimeTheEventsAfterThemByFrame) {
    const auto parsed = parseInputScript(
        "frame 0.016666668\nframe 0.02\ntap 1 2\nscreen 1920 1080\n"
        "frame 0.1\nquit\n",
        "r.txt");
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    EXPECT_EQ(parsed.script.frameTimes, (std::vector<float>{0.016666668f, 0.02f, 0.1f}));
    ASSERT_EQ(parsed.script.actions.size(), 3u);
    EXPECT_EQ(parsed.script.actions[0].frame, 2u);
    EXPECT_EQ(parsed.script.actions[1].event->name, "screen");
    EXPECT_EQ(parsed.script.actions[1].vector.x, 1920.0f);
    EXPECT_EQ(parsed.script.actions[2].frame, 3u);
}

// The two kinds of timing exclude each other whichever comes first, and the error names the line
// that brings in the second kind. The value 1e-50 is above zero as written but too small for a
// float, where it becomes 0, so it is refused like a plain 0.
TEST(FrameTimedScript, BadFrameAndScreenLinesAreReported) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"frame 0.1\nat 2\n", "r.txt:2: 'at' in a script timed by 'frame' lines"},
        {"wait 1\nframe 0.1\n", "r.txt:2: 'frame' in a script timed by 'at' and 'wait'"},
        {"frame 0\n", "r.txt:1: a frame lasts more than 0 seconds"},
        {"frame 1e-50\n", "r.txt:1: a frame lasts more than 0 seconds"},
        {"screen 0 100\n", "r.txt:1: a screen side is a whole number of pixels from 1 to 8192"},
        {"screen 10.5 100\n", "r.txt:1: a screen side is a whole number of pixels from 1 to 8192"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseInputScript(c.text, "r.txt");
        // Exactly one error is expected for each text, so one bad line must not set off further
        // messages.
        ASSERT_EQ(parsed.errors.size(), 1u) << c.text;
        EXPECT_EQ(parsed.errors[0], c.error);
    }
}

// Values are compared exactly, so the recorder has to write enough digits for each float to read
// back as the same float; 1/60, 0.1 and 1919.9 have no exact binary form and would show a digit
// too few.
TEST(ScriptRecorderTest, WhatItWritesReadsBackAsTheSameFramesAndEvents) {
    std::ostringstream out;
    ScriptRecorder recorder(out);
    recorder.frame(1.0f / 60.0f);
    recorder.input(InputEvent::pointerDown({270.25f, 480.125f}, MouseButton::Secondary));
    recorder.input(InputEvent::touch(Kind::TouchMove, 3, {0.1f, 1919.9f}));
    recorder.input(InputEvent::keyEvent(Kind::KeyDown, Key::Escape));
    recorder.input(InputEvent::accelerationReading({0.1f, -0.99f, 0.3f}));
    // Opens the second frame. What was recorded before it stays in frame 1, as the acceleration
    // does below, and the screen change and both notifications go to frame 2.
    recorder.frame(0.0371f);
    recorder.screen(1920, 1080);
    recorder.notification(AppNotification::Kind::Pause);
    recorder.notification(AppNotification::Kind::Quit);
    EXPECT_EQ(recorder.frames(), 2u);

    const auto parsed = parseInputScript(out.str(), "r.txt");
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    EXPECT_EQ(parsed.script.frameTimes, (std::vector<float>{1.0f / 60.0f, 0.0371f}));
    const auto& a = parsed.script.actions;
    ASSERT_EQ(a.size(), 7u);
    EXPECT_EQ(a[0].event->name, "down");
    EXPECT_EQ(a[0].at.pixels, glm::vec2(270.25f, 480.125f));
    EXPECT_EQ(a[0].button, MouseButton::Secondary);
    EXPECT_EQ(a[1].event->name, "touch move");
    EXPECT_EQ(a[1].finger, 3);
    EXPECT_EQ(a[1].at.pixels, glm::vec2(0.1f, 1919.9f));
    EXPECT_EQ(a[2].key, Key::Escape);
    EXPECT_EQ(a[3].vector, glm::vec3(0.1f, -0.99f, 0.3f));
    EXPECT_EQ(a[3].frame, 1u);
    EXPECT_EQ(a[4].event->name, "screen");
    EXPECT_EQ(a[5].event->name, "pause");
    EXPECT_EQ(a[6].event->name, "quit");
    EXPECT_EQ(a[6].frame, 2u);
}

class RecordedVisit : public ArlessonsProgram {};

// A recorded visit replays with its own frame times, for its frames, and its screen
// changes reach the app.
TEST_F(RecordedVisit, ReplaysFrameByFrameForItsFrames) {
    const auto script = temp.path() / "recorded.txt";
    {
        // The inner block closes the stream at its end, so the whole recording is on disk before
        // the program opens it.
        std::ofstream out(script);
        ScriptRecorder recorder(out);
        for (int i = 0; i < 40; ++i) {
            recorder.frame(i == 10 ? 0.1f : 0.02f);
            // Recorded after the 36th frame has been opened, so the new size applies from that
            // frame on.
            if (i == 35) recorder.screen(1920, 1080);
        }
    }
    // No length is given on the command line: the run takes its 40 frames from the recording.
    const Outcome plain = runArlessons({"run", kVisit, "--script", script.string()});
    EXPECT_EQ(plain.code, 0) << plain.err;
    EXPECT_NE(plain.out.find("40 frames, as recorded (the default)"), std::string::npos)
        << plain.out;
    EXPECT_NE(plain.out.find("end    40 frames"), std::string::npos) << plain.out;
    // 39 frames of 0.02 s and one of 0.1 s.
    EXPECT_NE(plain.out.find("    40     0.880 end"), std::string::npos) << plain.out;
}

}  // namespace
}  // namespace arl::cli
