/*
 * Plays short input scripts through a ScriptPlayer and checks which frame each line takes effect
 * in, what it delivers and what is reported about it. Script text is parsed, handed to the player,
 * and then stepped: the player puts a frame's events into the engine's scripted input, the test
 * drains them as text, and the engine runs the frame. Lines that act on the tracker, the location
 * service or components are checked on the engine's own state instead. Reports from the player's
 * callback collect in two lists that the tests compare at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "cli/input_script.h"
#include "cli/script_player.h"
#include "platform/ar/ar_tracker.h"
#include "platform/ar/tracking_source.h"
#include "platform/device/location_service.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "support/engine_fixture.h"

namespace arl::cli {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Turns an event into the short text the expectations are written in. A secondary or middle button
// is named on presses and releases; the primary button is left out, and a move shows its position
// alone.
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
        case K::TouchMove: return fmt::format("touch-move{} {}", e.finger, at);
        case K::TouchEnd: return fmt::format("end{} {}", e.finger, at);
        case K::KeyDown: return fmt::format("key-down {}", keyName(e.key));
        case K::KeyUp: return fmt::format("key-up {}", keyName(e.key));
        case K::Acceleration:
            return fmt::format("accel {:g},{:g},{:g}", e.acceleration.x, e.acceleration.y,
                               e.acceleration.z);
        default: return "other";
    }
}

// Plays a script into an engine and takes what it hands the scripted input, frame by
// frame, before the engine would read it.
class ScriptPlayerTest : public testing::EngineTest {
protected:
    // Has to run before frame() or player(), which use the player made here. A parse error ends
    // this function before a player exists. The callback writes into this fixture's lists, which
    // outlive the player because it is the last member declared and so the first destroyed.
    void play(const std::string& text) {
        ScriptParse parsed = parseInputScript(text, "s.txt");
        ASSERT_THAT(parsed.errors, IsEmpty());
        player_ = std::make_unique<ScriptPlayer>(
            std::move(parsed.script), engine,
            [this](const ScriptEffect& effect) {
                // A skipped event goes into both lists: its bare reason here, and the full report
                // with line number and place below.
                if (!effect.skipped.empty()) skipped.push_back(effect.skipped);
                reports.push_back(fmt::format(
                    "{}{}{}{}", effect.action.line,
                    effect.at ? fmt::format(" at {:g},{:g}", effect.at->x, effect.at->y) : "",
                    effect.skipped.empty() ? "" : " skipped: " + effect.skipped,
                    effect.tookEffectBefore ? " after taking effect" : ""));
            },
            "s.txt");
    }
    // The events of one frame, joined with "; ".
    std::string frame() {
        // The order matters: the player first queues what is due in this frame, the queue is then
        // drained into a local list, and only then does the engine step. Draining first means the
        // engine never sees these pointer, touch and key events, so its own pointer stays where it
        // was.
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
    // Each report: the line, where the event went and why it was skipped.
    std::vector<std::string> reports;

private:
    // Declared after the lists its callback writes to, so it is destroyed before them.
    std::unique_ptr<ScriptPlayer> player_;
};

TEST_F(ScriptPlayerTest, GesturesSpreadOverFramesInScriptOrder) {
    // The drag lasts 0.05 s, three frames of a sixtieth, so its 30 pixels split into moves of 10.
    // Its press takes the first frame and its release shares the last move's frame. A click or a
    // tap needs two frames, one to press and one to release.
    play("drag 0 0 to 30 0 over 0.05\nclick 5 5\ntap 7 7\n");
    std::vector<std::string> frames;
    while (!player().finished()) frames.push_back(frame());
    // Three frames of moves; in each frame the gestures keep the order of their lines.
    EXPECT_THAT(frames, ElementsAre("down 0,0; down 5,5; begin0 7,7", "move 10,0; up 5,5; end0 7,7",
                                    "move 20,0", "move 30,0; up 30,0"));
    EXPECT_THAT(skipped, IsEmpty());
}

// At sixty frames a second, 0.03 s is 1.8 frames, so the drag takes two moves, to 10 and to 20.
// The wait of 0.1 s puts the last release in the sixth frame, which leaves the fourth and fifth
// empty. The button named on a drag or click line goes with both its press and its release.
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
    // The step is 600000 pixels over sixty million frames, 0.01 pixel a frame. After three frames
    // one delivery is pending, because the player schedules a drag's next move only as it goes.
    EXPECT_EQ(frame(), "down 0,0");
    EXPECT_EQ(frame(), "move 0.01,0");
    EXPECT_EQ(frame(), "move 0.02,0");
    EXPECT_EQ(player().pendingDeliveries(), 1u);
    EXPECT_FALSE(player().finished());
}

TEST_F(ScriptPlayerTest, EachInputLineReachesTheScriptedInputInItsFrame) {
    // The first wait puts its lines at 0.02 s, past the first frame's end at about 0.0167 s, so
    // they land in the second frame; the next wait makes it 0.04 s, the third frame. The plain
    // "up" line is expected without "secondary": it does not take over the button of the "down"
    // before it. A double tap spreads over four frames, one for each touch and each lift.
    play(
        "down 1 2 secondary\nup 1 2\nwait 0.02\nmove 5 6\nmouse-move 10 -5\n"
        "touch begin 2 1 1\ntouch move 2 2 2\ntouch end 2 3 3\nwait 0.02\n"
        "double-tap 8 8\nkey down A\nkey up Escape\naccel 0 -1 0.5\n");
    std::vector<std::string> frames;
    while (!player().finished()) frames.push_back(frame());
    // A mouse movement starts from the engine's pointer, which this fixture never moves.
    EXPECT_THAT(frames, ElementsAre("down 1,2 secondary; up 1,2",
                                    "move 5,6; move 10,-5; begin2 1,1; touch-move2 2,2; end2 3,3",
                                    "begin0 8,8; key-down A; key-up Escape; accel 0,-1,0.5",
                                    "end0 8,8", "begin0 8,8", "end0 8,8"));
}

TEST_F(ScriptPlayerTest, TrackingLinesReachTheScriptedTrackerInTheFrameOfTheirTime) {
    play(
        "target found Page 1\nbutton pressed Go\nwait 0.02\ntarget lost Page 1\n"
        "button released Go\n");
    // Slots are looked up by the names the script uses, and a target's name may contain a space.
    // These lines make no input events, so the text frame() returns is ignored and the scripted
    // tracker is asked directly.
    ScriptedTrackingSource& tracking = engine.tracker().scripted();
    frame();
    EXPECT_EQ(tracking.targetStatus(tracking.targetSlot("Page 1")), TrackingStatus::Tracked);
    EXPECT_TRUE(tracking.isButtonPressed(tracking.buttonSlot("Go")));
    frame();
    EXPECT_EQ(tracking.targetStatus(tracking.targetSlot("Page 1")), TrackingStatus::NotTracked);
    EXPECT_FALSE(tracking.isButtonPressed(tracking.buttonSlot("Go")));
    EXPECT_THAT(reports, ElementsAre("1", "2", "4", "5"));
}

TEST_F(ScriptPlayerTest, AnEventIsReportedOnceWhereItFirstTookEffectOrWhyItWasSkipped) {
    object("Obj").transform().setPosition({3, 4, 0});
    // Seven lines all due in the first frame, with three ways of missing an object: at a click or
    // drag start, at a drag's end, and at a plain release. The fifth line has a good start but a
    // missing end, and it must be skipped whole, without a press at 0,0.
    play(
        "click @Missing\ntap @Obj\nkey down A\ndrag @Missing to 1 1 over 0.1\n"
        "drag 0 0 to @Missing over 0.1\ndrag 0 0 to @Obj over 0.03\nup @Missing\n");
    EXPECT_EQ(frame(), "begin0 3,4; key-down A; down 0,0");
    // Places are looked up when each part happens; a drag's ends when it begins.
    engine.find("Obj")->transform().setPosition({30, 40, 0});
    // The tap's lift follows the object to 30,40, while the drag still heads for 3,4, where the
    // object was when the drag began. Its 0.03 s take two frames, so the first move is half way,
    // at 1.5,2.
    EXPECT_EQ(frame(), "end0 30,40; move 1.5,2");
    while (!player().finished()) frame();
    const std::string missing = " skipped: no active object at 'Missing'";
    // The tap is delivered in two parts but reported once, with the place of its first part.
    EXPECT_THAT(reports, ElementsAre("1" + missing, "2 at 3,4", "3", "4" + missing, "5" + missing,
                                     "6 at 0,0", "7" + missing));
}

TEST_F(ScriptPlayerTest, ComponentLinesSwitchAndSetInTheFrameOfTheirTimeOrSayWhatIsMissing) {
    SceneObject& bar = object("Bar");
    bar.setActive(false);  // a component of an inactive object is still reached
    auto& image = bar.addComponent<Image>();
    object("Empty");
    // Covers a path with and without the scene's name, a number and a colour as values, and four
    // lines that must fail: a value out of range, a missing object, a missing component and a
    // misspelt field. The wait of 0.05 s puts everything after it in the third frame.
    play(
        "disable Bar:Image\nset Bar:Image.fillAmount 0.25\nset Bar:Image.color [1, 0, 0, 1]\n"
        "wait 0.05\nenable Test/Bar:Image\nset Bar:Image.fillAmount 2\ndisable Nowhere:Image\n"
        "set Empty:Image.fillAmount 1\nset Bar:Image.fillAmout 1\n");
    frame();
    EXPECT_FALSE(image.enabled());
    EXPECT_EQ(image.fillAmount(), 0.25f);
    EXPECT_EQ(image.color(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    frame();
    EXPECT_FALSE(image.enabled()) << "not yet 0.05 s";
    while (!player().finished()) frame();
    EXPECT_TRUE(image.enabled());
    EXPECT_EQ(image.fillAmount(), 0.25f) << "a value outside the field's domain changes nothing";
    // Read without the content's classes, what the checks would refuse is skipped instead.
    EXPECT_THAT(skipped,
                ElementsAre("2 is outside 0 to 1", "no object at 'Nowhere'", "'Empty' has no Image",
                            "Image has no field \"fillAmout\"; did you mean \"fillAmount\"?"));
}

TEST_F(ScriptPlayerTest, AnEventSkippedPartWaySaysItHadTakenEffect) {
    object("Obj").transform().setPosition({3, 4, 0});
    play("click @Obj\ntap @Obj\n");
    // The press and the touch go out while the object is active. It is switched off before the
    // second frame, so their second halves find no place and nothing is delivered.
    EXPECT_EQ(frame(), "down 3,4; begin0 3,4");
    engine.find("Obj")->setActive(false);
    EXPECT_EQ(frame(), "");
    const std::string missing = " skipped: no active object at 'Obj' after taking effect";
    // This is the case where one line is reported twice: first where it took effect, then why its
    // remaining part was skipped, marked as coming after an effect.
    EXPECT_THAT(reports, ElementsAre("1 at 3,4", "2 at 3,4", "1" + missing, "2" + missing));
}

TEST_F(ScriptPlayerTest, LocationLinesReachTheServiceInTheFrameOfTheirTime) {
    play(
        "location enable\nwait 0.05\nlocation status running\nlocation fix 10 20 30 5 99.5\n"
        "wait 0.05\nlocation disable\n");
    LocationService& location = engine.location();
    frame();
    EXPECT_TRUE(location.isEnabledByUser());
    // The script only grants consent; starting the service is the app's part, played here by the
    // test. The later "status running" line then moves it on from Initializing.
    location.start();
    EXPECT_EQ(location.status(), LocationStatus::Initializing);
    frame();
    EXPECT_EQ(location.status(), LocationStatus::Initializing) << "not yet 0.05 s";
    frame();  // the third frame reaches 0.05 s
    EXPECT_EQ(location.status(), LocationStatus::Running);
    // The fix line's second number is the longitude and its fifth the timestamp.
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
        // Steps by hand because frame() has a fixed frame time. With 0.5 s frames, 1.2 s falls
        // between the second frame's end at 1.0 and the third's at 1.5, so the second click
        // presses in the frame that releases the first.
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

// Frame times a float cannot hold exactly add up a little short of a whole number of
// frames; an event at such a moment still lands in the frame that ends there.
struct RoundedFrames {
    float frameTime;
    // Kept as text because it is pasted into the script unchanged, so the player reads the decimal
    // moment itself and not a float's version of it.
    std::string at;
    int frame;  // 1 for the first
};

class ScriptPlayerRoundedFrames : public ScriptPlayerTest,
                                  public ::testing::WithParamInterface<RoundedFrames> {};

// A click is the probe: the first frame that hands over an event is the frame the moment landed
// in.
TEST_P(ScriptPlayerRoundedFrames, AnEventLandsInTheFrameEndingAtItsMoment) {
    const RoundedFrames& c = GetParam();
    play("at " + c.at + "\nclick 5 5\n");
    int frame = 0;
    // Runs at most one frame beyond the expected one. An event that comes late, or not at all,
    // then leaves a count one too high and fails the comparison instead of looping on.
    for (bool down = false; !down && frame <= c.frame;) {
        player().beforeFrame(c.frameTime);
        std::vector<InputEvent> events;
        engine.input().script().collectFrame(events);
        engine.step(c.frameTime);
        ++frame;
        down = !events.empty();
    }
    EXPECT_EQ(frame, c.frame);
}

// As a float, 0.7 is slightly less than 0.7, so three such frames end just before 2.1 and the
// event must still land in the third. The 6000-frame case lets rounding build up over a long run.
// The last case guards the other side: 0.75 s is well past the first 0.5 s frame and must wait for
// the second.
INSTANTIATE_TEST_SUITE_P(
    Moments, ScriptPlayerRoundedFrames,
    ::testing::Values(RoundedFrames{0.7f, "0.7", 1}, RoundedFrames{0.7f, "2.1", 3},
                      RoundedFrames{0.1f, "0.3", 3}, RoundedFrames{1.0f / 60.0f, "0.7", 42},
                      RoundedFrames{1.0f / 60.0f, "100", 6000}, RoundedFrames{0.5f, "0.75", 2}));

}  // namespace
}  // namespace arl::cli
