#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "cli/input_script.h"
#include "cli/script_player.h"
#include "platform/device/location_service.h"
#include "platform/input/input.h"
#include "support/engine_fixture.h"

namespace arl::cli {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string describe(const InputEvent& e) {
    using K = InputEvent::Kind;
    const std::string at = fmt::format("{:g},{:g}", e.position.x, e.position.y);
    const std::string button = e.button == MouseButton::Secondary ? " secondary"
                               : e.button == MouseButton::Middle  ? " middle"
                                                                  : "";
    switch (e.kind) {
        case K::PointerDown: return "down " + at + button;
        case K::PointerMove: return "move " + at;
        case K::PointerUp: return "up " + at + button;
        case K::TouchBegin: return fmt::format("begin{} {}", e.finger, at);
        case K::TouchEnd: return fmt::format("end{} {}", e.finger, at);
        default: return "other";
    }
}

// Plays a script into an engine and takes what it hands the scripted input, frame by
// frame, before the engine would read it.
class ScriptPlayerTest : public testing::EngineTest {
protected:
    void play(const std::string& text) {
        ScriptParse parsed = parseInputScript(text, "s.txt");
        ASSERT_THAT(parsed.errors, IsEmpty());
        player_ = std::make_unique<ScriptPlayer>(
            std::move(parsed.script), engine,
            [this](const ScriptEffect& effect) {
                if (!effect.skipped.empty()) skipped.push_back(effect.skipped);
            },
            "s.txt");
    }
    // The events of one frame, joined with "; ".
    std::string frame() {
        player_->beforeFrame(testing::kFrame);
        std::vector<InputEvent> events;
        engine.input().script().collectFrame(events);
        engine.step(testing::kFrame);
        std::string out;
        for (const auto& e : events) out += (out.empty() ? "" : "; ") + describe(e);
        return out;
    }
    ScriptPlayer& player() { return *player_; }

    std::vector<std::string> skipped;  // why, for each event skipped

private:
    std::unique_ptr<ScriptPlayer> player_;
};

TEST_F(ScriptPlayerTest, GesturesSpreadOverFramesInScriptOrder) {
    play("drag 0 0 to 30 0 over 0.05\nclick 5 5\ntap 7 7\n");
    std::vector<std::string> frames;
    while (!player().finished()) frames.push_back(frame());
    // Three frames of moves; in each frame the gestures keep the order of their lines.
    EXPECT_THAT(frames, ElementsAre("down 0,0; down 5,5; begin0 7,7", "move 10,0; up 5,5; end0 7,7",
                                    "move 20,0", "move 30,0; up 30,0"));
    EXPECT_THAT(skipped, IsEmpty());
}

TEST_F(ScriptPlayerTest, PointerLinesPressTheMouseButtonTheyName) {
    play(
        "drag 0 0 to 20 0 over 0.03 secondary\nclick 5 5 middle\ndown 1 1 primary\n"
        "wait 0.1\nup 1 1\n");
    std::vector<std::string> frames;
    while (!player().finished()) frames.push_back(frame());
    EXPECT_THAT(frames, ElementsAre("down 0,0 secondary; down 5,5 middle; down 1,1",
                                    "move 10,0; up 5,5 middle", "move 20,0; up 20,0 secondary", "",
                                    "", "up 1,1"));
}

TEST_F(ScriptPlayerTest, ALongDragHoldsOnlyItsNextStep) {
    // About sixty million frames: scheduling them all up front would take gigabytes.
    play("drag 0 0 to 600000 0 over 1000000\n");
    EXPECT_EQ(frame(), "down 0,0");
    EXPECT_EQ(frame(), "move 0.01,0");
    EXPECT_EQ(frame(), "move 0.02,0");
    EXPECT_EQ(player().pendingDeliveries(), 1u);
    EXPECT_FALSE(player().finished());
}

TEST_F(ScriptPlayerTest, LocationLinesReachTheServiceInTheFrameOfTheirTime) {
    play(
        "location enable\nwait 0.05\nlocation status running\nlocation fix 10 20 30 5 99.5\n"
        "wait 0.05\nlocation disable\n");
    LocationService& location = engine.location();
    frame();
    EXPECT_TRUE(location.isEnabledByUser());
    location.start();
    EXPECT_EQ(location.status(), LocationStatus::Initializing);
    frame();
    EXPECT_EQ(location.status(), LocationStatus::Initializing) << "not yet 0.05 s";
    frame();  // the third frame reaches 0.05 s
    EXPECT_EQ(location.status(), LocationStatus::Running);
    EXPECT_EQ(location.lastFix().longitude, 20.0f);
    EXPECT_EQ(location.lastFix().timestamp, 99.5);
    while (!player().finished()) frame();
    EXPECT_FALSE(location.isEnabledByUser());
    EXPECT_EQ(location.status(), LocationStatus::Failed) << "consent withdrawn while running";
}

// An event happens in the first frame whose running time reaches its time: with frames
// of 0.5 s, "at 1" is the second frame's and "at 1.2" the third's.
TEST_F(ScriptPlayerTest, AnEventLandsInTheFirstFrameThatReachesItsTime) {
    play("at 1\nclick 5 5\nat 1.2\nclick 7 7\n");
    std::vector<std::string> frames;
    while (!player().finished()) {
        player().beforeFrame(0.5f);
        std::vector<InputEvent> events;
        engine.input().script().collectFrame(events);
        engine.step(0.5f);
        std::string seen;
        for (const auto& e : events) seen += (seen.empty() ? "" : "; ") + describe(e);
        frames.push_back(seen);
    }
    EXPECT_THAT(frames, ElementsAre("", "down 5,5", "up 5,5; down 7,7", "up 7,7"));
}

}  // namespace
}  // namespace arl::cli
