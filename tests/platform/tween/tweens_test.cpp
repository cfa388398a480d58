/*
 * Drives tweens through a running engine, frame by frame, and checks the values they write, when
 * their callbacks run and what removes them. A typical test creates objects, starts tweens on
 * them, steps a known number of frames and compares the result with elapsed time divided by
 * duration. Callbacks write into locals of the test, which therefore have to outlive the stepping.
 * The closing ping-pong test leaves the frame loop out and advances the tweens directly, to
 * compare them with a reference formula.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

class TweenTest : public EngineTest {
protected:
    Tweens& tweens() { return engine.tweens(); }
    // Local, not world, x: a child's reading is unaffected by a tween that moves its parent at the
    // same time.
    float x(SceneObject& o) const { return o.transform().localPosition().x; }
    std::uint64_t frame() const { return engine.time().frameCount; }
};

TEST_F(TweenTest, OneSecondLinearTweenAtSixtyFramesPerSecond) {
    SceneObject& o = object("O");
    // Zero stands for "not completed yet". That works because the first stepped frame already
    // counts as 1, as the expected completion in frame 60 shows.
    std::uint64_t completedIn = 0;
    tweens().moveLocalX(o, 60.0f, 1.0f).setOnComplete([&] { completedIn = frame(); });

    // Pairs of absolute frame number and expected x. At 60 units in 60 frames the object gains one
    // unit a frame, so both numbers agree.
    const std::vector<std::pair<int, float>> expected = {
        {1, 1.0f}, {15, 15.0f}, {30, 30.0f}, {59, 59.0f}};
    int done = 0;
    for (auto [f, value] : expected) {
        // frames() steps onward from the current frame, so the absolute numbers are turned into
        // differences: 1, 14, 15 and 29.
        frames(f - done);
        done = f;
        EXPECT_NEAR(x(o), value, 1e-4f) << "frame " << f;
        EXPECT_EQ(completedIn, 0u);
    }
    frames(1);
    EXPECT_EQ(x(o), 60.0f);  // exactly the target
    EXPECT_EQ(completedIn, 60u);
    EXPECT_FALSE(tweens().isTweening(o));
    // Stepping past the end shows that nothing goes on writing to the position once the tween is
    // gone.
    frames(5);
    EXPECT_EQ(x(o), 60.0f);
}

struct TimingCase {
    const char* name;
    float duration;
    float frameTime;
    float timeScale;
    int frames;
    // Expected share of the 100 units travelled, which is scaled elapsed time over duration and at
    // most 1.
    float fraction;
    bool completed;
};

class TweenTiming : public TweenTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TweenTiming, FollowsTheScaledFrameTime) {
    const TimingCase& c = GetParam();
    // The scale multiplies the time each frame adds, so at 0.5 a one-second tween needs 120 frames
    // instead of 60, and at 0 it stays at its start without completing.
    engine.timeSettings().timeScale = c.timeScale;
    SceneObject& o = object("O");
    bool completed = false;
    tweens().moveLocalX(o, 100.0f, c.duration).setOnComplete([&] { completed = true; });
    frames(c.frames, c.frameTime);
    EXPECT_NEAR(x(o), 100.0f * c.fraction, 1e-3f);
    EXPECT_EQ(completed, c.completed);
}

// The pair of summed cases brackets the end: 34 steps of 0.02 s make 0.68 s of 0.7 s and must not
// complete, while the 35th step must, even if the float sum falls a hair short.
INSTANTIATE_TEST_SUITE_P(
    TweenFrames, TweenTiming,
    ::testing::Values(TimingCase{"HalfWay", 1.0f, kFrame, 1.0f, 30, 0.5f, false},
                      TimingCase{"HalfSpeedHalfWay", 1.0f, kFrame, 0.5f, 60, 0.5f, false},
                      TimingCase{"HalfSpeedDone", 1.0f, kFrame, 0.5f, 120, 1.0f, true},
                      TimingCase{"TimeStopped", 1.0f, kFrame, 0.0f, 60, 0.0f, false},
                      // float frame times summed: 35 × 0.02 s still ends a 0.7 s tween
                      TimingCase{"SummedFramesOneShort", 0.7f, 0.02f, 1.0f, 34, 0.68f / 0.7f,
                                 false},
                      TimingCase{"SummedFramesDone", 0.7f, 0.02f, 1.0f, 35, 1.0f, true},
                      // nothing to wait for: done in its first frame
                      TimingCase{"NoDuration", 0.0f, kFrame, 1.0f, 1, 1.0f, true},
                      TimingCase{"NegativeDuration", -1.0f, kFrame, 1.0f, 1, 1.0f, true},
                      // one long frame overshoots and lands on the target
                      TimingCase{"OneLongFrame", 0.5f, 2.0f, 1.0f, 1, 1.0f, true}),
    CaseName{});

struct KindCase {
    // Serves twice: start() picks the kind of tween by it, and it becomes the first part of the
    // test's name.
    const char* name;
    Ease ease;
    int frames;
    glm::vec4 expected;  // what `read` gives after that many frames
};

// Runs one table of cases over all the kinds of tween. start() hides their differences behind a
// reader that packs whatever the tween changes into a vec4, so a single test body can compare
// them; components a kind does not use are 0.
class TweenKinds : public TweenTest, public ::testing::WithParamInterface<KindCase> {
protected:
    // Starts the tween of the case's kind on a prepared object and reads what it moves.
    std::function<glm::vec4()> start(const std::string& kind, Ease e) {
        SceneObject& parent = object("Parent");
        // The parent's offset makes world and local positions differ, so a tween that mixed them
        // up would show. For moveY to reach world y 40, the local y has to go from 0 to 30.
        parent.transform().setLocalPosition({3.0f, 10.0f, 0.0f});
        SceneObject& o = object("O", &parent);
        o.transform().setLocalPosition({1.0f, 0.0f, 2.0f});  // world (4, 10, 2)
        Transform& t = o.transform();
        if (kind == "moveY") {
            tweens().moveY(o, 40.0f, 1.0f).setEase(e);
            // t is a reference to the object's Transform, so the returned closure stays usable
            // after start() has returned, as long as the object exists.
            return [&t] { return glm::vec4(t.position(), 0.0f); };
        }
        if (kind == "moveLocalX") {
            tweens().moveLocalX(o, 5.0f, 1.0f).setEase(e);
            return [&t] { return glm::vec4(t.localPosition(), 0.0f); };
        }
        if (kind == "moveLocalY") {
            tweens().moveLocalY(o, -4.0f, 1.0f).setEase(e);
            return [&t] { return glm::vec4(t.localPosition(), 0.0f); };
        }
        if (kind == "scale") {
            tweens().scale(o, {5.0f, 5.0f, 0.0f}, 1.0f).setEase(e);
            return [&t] { return glm::vec4(t.localScale(), 0.0f); };
        }
        if (kind == "value") {
            // Held by shared_ptr because both the tween's callback and the returned reader use it
            // after start() has ended. The -1 lies outside the tween's range of 10 to 20, so a
            // callback that never ran would be noticed.
            auto seen = std::make_shared<float>(-1.0f);
            tweens().value(o, 10.0f, 20.0f, 1.0f, [seen](float v) { *seen = v; }).setEase(e);
            return [seen] { return glm::vec4(*seen, 0.0f, 0.0f, 0.0f); };
        }
        // Reached for "alpha" and for any name not matched above, so a new kind needs its own
        // branch before this point.
        Image& image = o.addComponent<Image>();
        image.setColor({0.2f, 0.4f, 0.6f, 1.0f});
        tweens().alpha(o, 0.0f, 1.0f).setEase(e);
        return [&image] { return image.color(); };
    }
};

TEST_P(TweenKinds, MoveTheirPropertyFromItsStartToTheTarget) {
    const KindCase& c = GetParam();
    auto read = start(c.name, c.ease);
    // The reader is called after the stepping, so it sees the state left by the last frame.
    frames(c.frames);
    const glm::vec4 v = read();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], c.expected[i], 1e-4f) << c.name << " " << i;
}

// Expected values are start + (target - start) × eased time. For value with InOutCubic, 15 of 60
// frames give t = 0.25 and 4 × 0.25³ = 0.0625, hence 10 + 10 × 0.0625 = 10.625. For scale, z runs
// from 1 down to 0 and so stands at 0.75 after a linear quarter.
INSTANTIATE_TEST_SUITE_P(TweenKindTable, TweenKinds,
                         ::testing::Values(
                             // world y from 10 to 40; world x and z stay
                             KindCase{"moveY", Ease::Linear, 15, {4.0f, 17.5f, 2.0f, 0.0f}},
                             KindCase{"moveY", Ease::Linear, 60, {4.0f, 40.0f, 2.0f, 0.0f}},
                             KindCase{"moveLocalX", Ease::Linear, 15, {2.0f, 0.0f, 2.0f, 0.0f}},
                             KindCase{"moveLocalX", Ease::OutCubic, 30, {4.5f, 0.0f, 2.0f, 0.0f}},
                             KindCase{"moveLocalY", Ease::Linear, 30, {1.0f, -2.0f, 2.0f, 0.0f}},
                             KindCase{"scale", Ease::Linear, 15, {2.0f, 2.0f, 0.75f, 0.0f}},
                             // 1 + 4 × 0.875 and 1 − 0.875
                             KindCase{"scale", Ease::OutCubic, 30, {4.5f, 4.5f, 0.125f, 0.0f}},
                             KindCase{"scale", Ease::OutCubic, 60, {5.0f, 5.0f, 0.0f, 0.0f}},
                             KindCase{"value", Ease::Linear, 15, {12.5f, 0.0f, 0.0f, 0.0f}},
                             KindCase{"value", Ease::InOutCubic, 15, {10.625f, 0.0f, 0.0f, 0.0f}},
                             // only the alpha changes
                             KindCase{"alpha", Ease::Linear, 15, {0.2f, 0.4f, 0.6f, 0.75f}},
                             KindCase{"alpha", Ease::Linear, 60, {0.2f, 0.4f, 0.6f, 0.0f}}),
                         [](const ::testing::TestParamInfo<KindCase>& param) {
                             // Several rows share a kind, and GoogleTest requires unique names
                             // within a suite, so the row's index is appended.
                             return std::string(param.param.name) + "_" +
                                    std::to_string(param.index);
                         });

// Moves its object once, in its first Update.
struct Mover : Behaviour {
    static constexpr std::string_view kTypeName = "Mover";
    bool moved = false;
    void Update() override {
        if (moved) return;
        moved = true;
        transform().setLocalPosition({100.0f, 0.0f, 0.0f});
    }
};

// Writes down in LateUpdate where its target is.
struct LateProbe : Behaviour {
    static constexpr std::string_view kTypeName = "LateProbe";
    // Has to be set before the first frame, since LateUpdate dereferences it without a check.
    SceneObject* target = nullptr;
    std::vector<float> seen;
    void LateUpdate() override { seen.push_back(target->transform().localPosition().x); }
};

TEST_F(TweenTest, AdvancesAfterTheUpdatesAndBeforeLateUpdateOfTheSameFrame) {
    SceneObject& o = object("O");
    o.addComponent<Mover>();
    auto& probe = object("Probe").addComponent<LateProbe>();
    probe.target = &o;
    // Made before the frame; its start value is read when it begins, after Update moved
    // the object to 100.
    tweens().moveLocalX(o, 160.0f, 1.0f);
    frames(2);
    ASSERT_EQ(probe.seen.size(), 2u);
    // From 100 to 160 in 60 frames is one unit a frame. A start value read at creation would give
    // 160 / 60, about 2.67, here; a tween that ran before Update or after LateUpdate would leave
    // the probe seeing 100.
    EXPECT_NEAR(probe.seen[0], 101.0f, 1e-3f);
    EXPECT_NEAR(probe.seen[1], 102.0f, 1e-3f);
}

TEST_F(TweenTest, PingPongTurnsAtEachEndAndNeverCompletes) {
    SceneObject& hand = object("Hand");
    SceneObject& hint = object("Hint");
    int completions = 0;
    tweens().moveLocalX(hand, 10.0f, 0.5f).setLoopPingPong().setOnComplete([&] { ++completions; });
    // A local y tween beside it: the two axes combine into a diagonal slide.
    tweens().moveLocalY(hand, -10.0f, 0.5f).setLoopPingPong();
    tweens().scale(hint, glm::vec3(0.07f), 0.5f).setEase(Ease::InOutCubic).setLoopPingPong();

    // Out to the target in 30 frames, back to the start in 30 more, and again.
    const float half = 1.0f + (0.07f - 1.0f) * 0.5f;  // in-out cubic is half way at half time
    // One handX covers both axes, because the y tween mirrors the x tween and y is expected to be
    // -handX.
    struct Point {
        int frame;
        float handX;
        float hintScale;
    };
    // A leg lasts 30 frames and a round trip 60. Frame 600 is the end of the tenth round trip, so
    // both objects must be back at their start with no drift built up.
    const std::vector<Point> path = {{15, 5.0f, half}, {30, 10.0f, 0.07f}, {45, 5.0f, half},
                                     {60, 0.0f, 1.0f}, {75, 5.0f, half},   {90, 10.0f, 0.07f},
                                     {600, 0.0f, 1.0f}};
    int done = 0;
    for (const Point& p : path) {
        frames(p.frame - done);
        done = p.frame;
        EXPECT_NEAR(x(hand), p.handX, 1e-3f) << "frame " << p.frame;
        EXPECT_NEAR(hand.transform().localPosition().y, -p.handX, 1e-3f) << "frame " << p.frame;
        EXPECT_NEAR(hint.transform().localScale().x, p.hintScale, 1e-4f) << "frame " << p.frame;
    }
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tweens().isTweening(hand));

    // The way back runs the ease backwards in time: a third into the forward leg (frame
    // 10) and two thirds into the backward one (frame 50) are both 4/27 of the way.
    const float third = 1.0f + (0.07f - 1.0f) * 4.0f / 27.0f;
    SceneObject& other = object("Other");
    tweens().scale(other, glm::vec3(0.07f), 0.5f).setEase(Ease::InOutCubic).setLoopPingPong();
    // Ten of 30 frames is t = 1/3, and 4 × (1/3)³ = 4/27. The further 40 frames end 20 frames into
    // the way back, where the time left to the start is again 1/3.
    frames(10);
    EXPECT_NEAR(other.transform().localScale().x, third, 1e-4f);
    frames(40);
    EXPECT_NEAR(other.transform().localScale().x, third, 1e-4f);

    // With no length to turn over, a ping-pong holds at its target.
    SceneObject& still = object("Still");
    tweens().moveLocalX(still, 3.0f, 0.0f).setLoopPingPong();
    frames(3);
    EXPECT_EQ(x(still), 3.0f);
}

TEST_F(TweenTest, PauseResumeAndCancelActOnTheTweensOfOneObjectOnly) {
    SceneObject& a = object("A");
    SceneObject& child = object("Child", &a);
    SceneObject& b = object("B");
    int completions = 0;
    auto count = [&] { ++completions; };
    tweens().moveLocalX(a, 60.0f, 1.0f).setOnComplete(count);
    tweens().scale(a, glm::vec3(2.0f), 1.0f).setOnComplete(count);
    // The child has a tween of its own, to show that pausing or cancelling the parent does not
    // reach down the hierarchy.
    tweens().moveLocalX(child, 60.0f, 1.0f);
    tweens().moveLocalX(b, 60.0f, 1.0f);

    frames(10);
    tweens().pause(a);
    frames(10);
    EXPECT_NEAR(x(a), 10.0f, 1e-3f);
    EXPECT_NEAR(a.transform().localScale().x, 1.0f + 10.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(x(child), 20.0f, 1e-3f);
    EXPECT_NEAR(x(b), 20.0f, 1e-3f);
    EXPECT_TRUE(tweens().isTweening(a));  // paused, not gone

    tweens().resume(a);
    // Ten frames before the pause and ten after make 20 units. If the paused frames counted, x
    // would jump to 30.
    frames(10);
    EXPECT_NEAR(x(a), 20.0f, 1e-3f);  // carries on from where it stopped

    tweens().cancel(a);
    EXPECT_FALSE(tweens().isTweening(a));
    // Long enough for the others to finish, which had 30 frames left, and for both tweens of a to
    // have completed had they not been cancelled.
    frames(60);
    EXPECT_NEAR(x(a), 20.0f, 1e-3f);
    EXPECT_EQ(completions, 0);  // a cancelled tween does not complete
    EXPECT_EQ(x(child), 60.0f);
    EXPECT_EQ(x(b), 60.0f);
}

TEST_F(TweenTest, CancelOneTweenByItsId) {
    SceneObject& o = object("O");
    // The setup calls return a handle, and id() gives a value that can be kept to name this one
    // tween later.
    const TweenId move = tweens().moveLocalX(o, 60.0f, 1.0f).id();
    tweens().scale(o, glm::vec3(2.0f), 1.0f);
    frames(30);
    EXPECT_TRUE(tweens().cancel(move));
    // The second call returns false because the tween is already gone; a stale id is harmless to
    // pass in.
    EXPECT_FALSE(tweens().cancel(move));
    frames(30);
    EXPECT_NEAR(x(o), 30.0f, 1e-3f);
    // The scale tween on the same object is untouched by the cancel and still reaches its exact
    // target.
    EXPECT_EQ(o.transform().localScale(), glm::vec3(2.0f));
}

// The update that would complete a tween is its last chance to cancel it.
TEST_F(TweenTest, ATweenCancelledInItsLastUpdateDoesNotComplete) {
    SceneObject& o = object("O");
    // Two ways to cancel from inside the tween's own value callback, by id and by object. Both
    // remove the tween while it is being advanced.
    const std::function<void(TweenId)> cancels[] = {
        [&](TweenId id) { tweens().cancel(id); },
        [&](TweenId) { tweens().cancel(o); },
    };
    for (const auto& cancel : cancels) {
        // Declared before the tween is made because the callback captures it by reference. It gets
        // its real value when the chain below returns, well before the callback first needs it.
        TweenId id = 0;
        float last = 0.0f;
        bool completed = false;
        id = tweens()
                 .value(o, 0.0f, 1.0f, 0.5f,
                        [&](float v) {
                            last = v;
                            // The exact comparison is reliable because the last update passes the
                            // target itself, not a rounded neighbour. This is frame 30 of a 0.5 s
                            // tween.
                            if (v == 1.0f) cancel(id);
                        })
                 .setOnComplete([&] { completed = true; })
                 .id();
        frames(40);
        EXPECT_EQ(last, 1.0f);
        EXPECT_FALSE(completed);
        // A count of zero also means that the second round starts without leftovers from the
        // first.
        EXPECT_EQ(tweens().count(), 0u);
    }
}

TEST_F(TweenTest, ResetRemovesEveryTweenWithoutCallbacks) {
    SceneObject& a = object("A");
    SceneObject& b = object("B");
    int completions = 0;
    tweens().moveLocalX(a, 60.0f, 1.0f).setOnComplete([&] { ++completions; });
    tweens().moveLocalY(b, 60.0f, 0.5f).setLoopPingPong();
    tweens().scale(b, glm::vec3(3.0f), 1.0f);
    // Pauses both tweens of b, so the reset below has to remove paused tweens as well as running
    // ones.
    tweens().pause(b);
    frames(30);
    tweens().reset();
    EXPECT_EQ(tweens().count(), 0u);
    // The tween on a had 30 frames left, so a surviving one would have reached 60 and completed in
    // this time.
    frames(60);
    EXPECT_NEAR(x(a), 30.0f, 1e-3f);
    EXPECT_EQ(completions, 0);

    // The package works as before after a reset.
    tweens().moveLocalX(a, 0.0f, 0.5f);
    frames(30);
    EXPECT_EQ(x(a), 0.0f);
}

// The carousel's book opening: a rise, then a zoom and a fade together, whose end resets
// the whole package (stopping an unrelated pulse) and starts the fall back.
TEST_F(TweenTest, ChainedTweensBeginInTheFrameAfterTheCallbackThatMadeThem) {
    SceneObject& picture = object("Picture");
    Image& image = picture.addComponent<Image>();
    SceneObject& pulse = object("Pulse");
    tweens().scale(pulse, glm::vec3(1.5f), 0.5f).setLoopPingPong();

    std::vector<std::string> events;
    // Tags each event with the frame it happened in, so one comparison checks both the order and
    // the timing.
    auto at = [&](const std::string& what) {
        events.push_back(what + "@" + std::to_string(frame()));
    };
    tweens().moveY(picture, 30.0f, 2.0f).setEase(Ease::OutElastic).setOnComplete([&] {
        at("risen");
        // Made in frame 120, these two begin in frame 121 and, lasting 60 frames, end in frame
        // 180. The scale is made first and completes first, so "zoomed" is recorded before the
        // fade's callback resets everything.
        tweens()
            .scale(picture, {5.0f, 5.0f, 0.0f}, 1.0f)
            .setEase(Ease::OutCubic)
            .setOnComplete([&] { at("zoomed"); });
        tweens().alpha(picture, 0.0f, 1.0f).setOnComplete([&] {
            at("faded");
            tweens().reset();
            // Has to come after the reset, which would otherwise remove this tween along with the
            // rest.
            tweens().moveY(picture, 0.0f, 1.0f).setEase(Ease::OutElastic);
        });
    });

    frames(120);
    EXPECT_EQ(picture.transform().position().y, 30.0f);
    EXPECT_EQ(picture.transform().localScale(), glm::vec3(1.0f));  // not begun yet
    frames(1);
    // One frame in, t is 1/60 and out-cubic gives 1 - (59/60)³, about 0.049, so the scale is near
    // 1.197.
    EXPECT_NEAR(picture.transform().localScale().x, 1.0f + 4.0f * ease(Ease::OutCubic, 1.0f / 60),
                1e-4f);
    frames(59);
    EXPECT_EQ(events, (std::vector<std::string>{"risen@120", "zoomed@180", "faded@180"}));
    // The zoom finished in the same frame before the reset; the pulse was stopped by it.
    EXPECT_EQ(picture.transform().localScale(), glm::vec3(5.0f, 5.0f, 0.0f));
    EXPECT_EQ(image.color().w, 0.0f);
    // The one tween left is the fall made after the reset. It has not begun yet, which is why y is
    // still 30 below.
    EXPECT_EQ(tweens().count(), 1u);
    EXPECT_FALSE(tweens().isTweening(pulse));
    EXPECT_EQ(picture.transform().position().y, 30.0f);
    frames(60);
    EXPECT_EQ(picture.transform().position().y, 0.0f);
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, AlphaReachesEveryImageAndTextBelowAndNothingBeside) {
    SceneObject& root = object("Root");
    Image& rootImage = root.addComponent<Image>();
    rootImage.setColor({0.2f, 0.4f, 0.6f, 0.8f});
    SceneObject& child = object("Child", &root);
    Image& childImage = child.addComponent<Image>();
    childImage.setColor({1.0f, 0.0f, 0.0f, 0.3f});
    SceneObject& hidden = object("Hidden", &child);
    // An inactive object in the tree must fade too, so that it shows the right alpha if it is
    // activated later.
    hidden.setActive(false);
    Image& hiddenImage = hidden.addComponent<Image>();
    Text& label = object("Label", &root).addComponent<Text>();
    label.setColor({0.0f, 0.0f, 0.0f, 1.0f});
    Image& siblingImage = object("Sibling").addComponent<Image>();

    // Without an image of its own, a fade starts from 1.
    SceneObject& bare = object("Bare");
    Image& bareChildImage = object("BareChild", &bare).addComponent<Image>();
    // An alpha of 0.2 tells the two possible starts apart: half way down from 1 is 0.5, while
    // starting from this child would give 0.1.
    bareChildImage.setColor({1.0f, 1.0f, 1.0f, 0.2f});

    tweens().alpha(root, 0.0f, 1.0f);
    tweens().alpha(bare, 0.0f, 1.0f);
    // Half of each fade: the root goes from 0.8 to 0.4, and its descendants take that same value
    // whatever alpha they had before.
    frames(30);
    // Everything below the root gets the root's alpha, which starts from the root image's.
    EXPECT_NEAR(rootImage.color().w, 0.4f, 1e-5f);
    EXPECT_NEAR(childImage.color().w, 0.4f, 1e-5f);
    EXPECT_NEAR(hiddenImage.color().w, 0.4f, 1e-5f);
    EXPECT_NEAR(label.color().w, 0.4f, 1e-5f);
    EXPECT_EQ(glm::vec3(childImage.color()), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(glm::vec3(rootImage.color()), glm::vec3(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(siblingImage.color().w, 1.0f);
    EXPECT_NEAR(bareChildImage.color().w, 0.5f, 1e-5f);
    frames(30);
    EXPECT_EQ(hiddenImage.color().w, 0.0f);
    EXPECT_EQ(label.color().w, 0.0f);

    // A text label alone starts the fade from its own alpha.
    SceneObject& caption = object("Caption");
    Text& captionText = caption.addComponent<Text>();
    captionText.setColor({1.0f, 1.0f, 1.0f, 0.6f});
    tweens().alpha(caption, 1.0f, 1.0f);
    // Half way from 0.6 to 1 is 0.8; a start from 1 would have left the alpha at 1.
    frames(30);
    EXPECT_NEAR(captionText.color().w, 0.8f, 1e-5f);
}

TEST_F(TweenTest, TweensOnObjectsDestroyedMidwayAreDropped) {
    SceneObject& a = object("A");
    SceneObject& parent = object("Parent");
    SceneObject& owned = object("Owned", &parent);
    SceneObject& survivor = object("Survivor");
    int completions = 0;
    int updates = 0;
    tweens().moveLocalX(a, 60.0f, 1.0f).setOnComplete([&] { ++completions; });
    // A ping-pong never completes by itself, so its absence from the count later proves that
    // destroying the object removed it.
    tweens().alpha(a, 0.0f, 1.0f).setLoopPingPong();
    tweens().value(owned, 0.0f, 1.0f, 1.0f, [&](float) { ++updates; }).setOnComplete([&] {
        ++completions;
    });
    tweens().moveLocalX(survivor, 60.0f, 1.0f);

    // Stops one frame short of 30, so that the destroy requests fall between two frames and the
    // next frame still runs the tweens.
    frames(29);
    engine.destroy(a);
    engine.destroy(parent);  // takes its child, the value tween's owner, with it
    frames(1);               // destroyed at the end of this frame, after the tweens ran
    EXPECT_EQ(updates, 30);
    // Just the survivor's tween is left: both tweens on a and the one on the parent's child are
    // gone.
    EXPECT_EQ(tweens().count(), 1u);
    frames(60);
    EXPECT_EQ(updates, 30);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(x(survivor), 60.0f);
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, ACompletionWithAnOwnerRunsOnlyWhileTheOwnerExists) {
    SceneObject& moved = object("Moved");
    SceneObject& gone = object("Gone");
    SceneObject& stays = object("Stays");
    std::vector<std::string> completed;
    // The object passed to setOnComplete owns the callback alone; the tween belongs to moved. Two
    // tweens that differ only in axis and owner make the comparison direct.
    tweens().moveLocalX(moved, 1.0f, 0.5f).setOnComplete(gone, [&] {
        completed.push_back("gone");
    });
    tweens().moveLocalY(moved, 1.0f, 0.5f).setOnComplete(stays, [&] {
        completed.push_back("stays");
    });
    // Requested before the first frame, so gone no longer exists when both tweens end in frame 30.
    engine.destroy(gone);
    frames(30);
    EXPECT_EQ(x(moved), 1.0f) << "the tween itself runs on: it is the callback that goes";
    EXPECT_EQ(completed, (std::vector<std::string>{"stays"}));
}

TEST_F(TweenTest, AFaultyCallbackIsLoggedAndTheOtherTweensGoOn) {
    SceneObject& a = object("A");
    SceneObject& b = object("B");
    bool bCompleted = false;
    // Both tweens end in the same frame and this one was made first, so its exception is thrown
    // while the completion of b is still due.
    tweens().moveLocalX(a, 1.0f, 0.5f).setOnComplete([] { throw std::runtime_error("boom"); });
    tweens().moveLocalX(b, 1.0f, 0.5f).setOnComplete([&] { bCompleted = true; });
    frames(30);
    EXPECT_TRUE(bCompleted);
    // The logged text joins the exception's message with the kind of callback and the object's
    // name.
    EXPECT_EQ(errors(), (std::vector<std::string>{"boom [tween onComplete on \"A\"]"}));
    EXPECT_EQ(tweens().count(), 0u);
}

}  // namespace
}  // namespace arl::testing

namespace arl::testing {
namespace {

// The ping-pong's place in its leg as floor, round and fmod define it; the package
// computes it without those calls and must give the very same floats.
float pingPongReference(double elapsed, double duration) {
    double legs = elapsed / duration;
    const double nearest = std::round(legs);
    // Snaps to a leg boundary when elapsed time is within 1e-6 s of it, to absorb summing error.
    // With a duration of 0.5, an elapsed 0.4999999 counts as one full leg and gives exactly 1.
    if (std::abs(elapsed - nearest * duration) < 1e-6) legs = nearest;
    const double leg = std::floor(legs);
    const double within = legs - leg;
    // Even legs run forward and odd ones back. An elapsed 0.6 with a duration of 0.5 is 1.2 legs:
    // leg 1, 0.2 within it, so the result is 0.8.
    return static_cast<float>(std::fmod(leg, 2.0) != 0.0 ? 1.0 - within : within);
}

TEST(PingPongValues, AreExactlyThoseOfFloorRoundAndFmod) {
    for (const float duration : {0.5f, 0.3f, 1.0f / 3.0f, 0.1f, 0.02f, 7.0f}) {
        for (const float dt : {1.0f / 60.0f, 0.02f, 1.0f / 30.0f, 0.1f, 0.25f}) {
            // A fresh engine for each pair of duration and frame time, so no earlier tween or
            // elapsed time carries over.
            Engine engine;
            SceneObject& o = engine.scenes().createScene("S").createObject("O");
            // The tween runs from 0 to 1 with the default linear ease, so what the callback
            // receives is the place in the leg itself.
            float seen = -1.0f;
            engine.tweens()
                .value(o, 0.0f, 1.0f, duration, [&](float v) { seen = v; })
                .setLoopPingPong();
            // Summed in double from float steps, one addition per advance. The comparison is
            // exact, so a different way of summing could give other floats.
            double elapsed = 0.0;
            for (int frame = 1; frame <= 3000; ++frame) {
                engine.tweens().advance(dt);
                elapsed += dt;
                // ASSERT ends the test at the first mismatch, instead of reporting up to 3000
                // frames for each pair.
                ASSERT_EQ(seen, pingPongReference(elapsed, duration))
                    << "duration " << duration << ", frame time " << dt << ", frame " << frame;
            }
        }
    }
}

}  // namespace
}  // namespace arl::testing
