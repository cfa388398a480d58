#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/transition/transitions.h"
#include "platform/tween/tweens.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

struct CurveCase {
    const char* name;
    Curve curve;
    // Progress through the transition, 0 at the start and 1 at the end; some cases lie outside
    // that range on purpose.
    float p;
    float expected;
};

class TransitionCurve : public ::testing::TestWithParam<CurveCase> {};

// Worked by hand for smooth at 0.25: 0.0625 × 2.5 = 0.15625. For back at 0.5, x is 0.5, so 1 −
// 0.125 + 0.5 × 1 = 1.375, above the target before it settles at 1.
TEST_P(TransitionCurve, MatchesItsFormula) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(curveValue(c.curve, c.p), c.expected, 1e-5f);
}

// linear p; smooth p²(3 − 2p); back 1 − x³ + x·sin(πx) with x = 1 − p.
INSTANTIATE_TEST_SUITE_P(
    TransitionFormulas, TransitionCurve,
    ::testing::Values(CurveCase{"LinearAt0", Curve::Linear, 0.0f, 0.0f},
                      CurveCase{"LinearAt0.3", Curve::Linear, 0.3f, 0.3f},
                      CurveCase{"LinearAt1", Curve::Linear, 1.0f, 1.0f},
                      CurveCase{"SmoothAt0", Curve::Smooth, 0.0f, 0.0f},
                      CurveCase{"SmoothAt0.25", Curve::Smooth, 0.25f, 0.15625f},
                      CurveCase{"SmoothAt0.5", Curve::Smooth, 0.5f, 0.5f},
                      CurveCase{"SmoothAt0.75", Curve::Smooth, 0.75f, 0.84375f},
                      CurveCase{"SmoothAt1", Curve::Smooth, 1.0f, 1.0f},
                      CurveCase{"BackAt0", Curve::Back, 0.0f, 0.0f},
                      CurveCase{"BackAt0.25", Curve::Back, 0.25f, 1.10845510f},
                      CurveCase{"BackAt0.5", Curve::Back, 0.5f, 1.375f},
                      CurveCase{"BackAt0.75", Curve::Back, 0.75f, 1.16115170f},
                      CurveCase{"BackAt1", Curve::Back, 1.0f, 1.0f},
                      // outside [0, 1] the curves hold their ends
                      CurveCase{"BackBeforeTheStart", Curve::Back, -0.5f, 0.0f},
                      CurveCase{"SmoothPastTheEnd", Curve::Smooth, 2.0f, 1.0f}),
    CaseName{});

class TransitionTest : public EngineTest {
protected:
    Transitions& transitions() { return engine.transitions(); }
    static float x(SceneObject& o) { return o.transform().localPosition().x; }
    static glm::vec3 scale(SceneObject& o) { return o.transform().localScale(); }
};

TEST_F(TransitionTest, LocalXAlongTheSmoothCurveAtChosenFrames) {
    SceneObject& item = object("Item");
    item.transform().setLocalPosition({0.0f, 5.0f, 7.0f});
    transitions().moveLocalX(item, 347.1f, 0.7f, Curve::Smooth);
    // 0.7 s at 60 fps: 42 frames; frame 21 is half way.
    const std::vector<std::pair<int, float>> path = {
        {1, 347.1f * curveValue(Curve::Smooth, 1.0f / 42)},
        {21, 173.55f},
        {41, 347.1f * curveValue(Curve::Smooth, 41.0f / 42)}};
    int done = 0;
    for (auto [f, value] : path) {
        // path holds frame numbers counted from the start, so the steps are the gaps: 1, 20 and
        // 20. One more frame after the loop makes 42.
        frames(f - done);
        done = f;
        EXPECT_NEAR(x(item), value, 1e-3f) << "frame " << f;
        EXPECT_TRUE(transitions().isRunning(item, TransitionProperty::LocalX));
    }
    frames(1);
    // Compared without tolerance: the end must be the exact target, and the transition must be
    // gone in the same frame it arrives.
    EXPECT_EQ(x(item), 347.1f);
    EXPECT_FALSE(transitions().isRunning(item, TransitionProperty::LocalX));
    EXPECT_EQ(item.transform().localPosition().y, 5.0f);
    EXPECT_EQ(item.transform().localPosition().z, 7.0f);
}

struct ScaleCase {
    const char* name;
    Curve curve;
    float duration;
    // Frames to run before looking, so progress is frames / (duration × 60): 9 frames of 0.3 s
    // give 9 / 18 = 0.5.
    int frames;
    glm::vec2 expected;
};

class TransitionScale : public TransitionTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TransitionScale, SetsXAndYAlongTheCurveAndZToZero) {
    const ScaleCase& c = GetParam();
    SceneObject& title = object("Title");
    // z starts at 3 so that the 0 checked below can come only from the transition.
    title.transform().setLocalScale({0.0f, 0.5f, 3.0f});
    transitions().scaleXY(title, {1.0f, 2.5f}, c.duration, c.curve);
    frames(c.frames);
    EXPECT_NEAR(scale(title).x, c.expected.x, 1e-4f);
    EXPECT_NEAR(scale(title).y, c.expected.y, 1e-4f);
    EXPECT_EQ(scale(title).z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    TransitionCurves, TransitionScale,
    ::testing::Values(
        // from (0, 0.5) to (1, 2.5)
        ScaleCase{"LinearHalfWay", Curve::Linear, 0.1f, 3, {0.5f, 1.5f}},
        ScaleCase{"LinearAtTheEnd", Curve::Linear, 0.1f, 6, {1.0f, 2.5f}},
        ScaleCase{"SmoothAQuarterOfTheWay", Curve::Smooth, 0.4f, 6, {0.15625f, 0.8125f}},
        // back at p = 0.5 overshoots by 37.5 %, at p = 1 it has settled
        ScaleCase{"BackOvershootsHalfWay", Curve::Back, 0.3f, 9, {1.375f, 3.25f}},
        ScaleCase{"BackSettledAtTheEnd", Curve::Back, 0.3f, 18, {1.0f, 2.5f}},
        ScaleCase{"BackAfterOneFrame",
                  Curve::Back,
                  0.3f,
                  1,
                  {curveValue(Curve::Back, 1.0f / 18),
                   0.5f + 2.0f * curveValue(Curve::Back, 1.0f / 18)}}),
    CaseName{});

TEST_F(TransitionTest, AllBeginAtOnceAndRunSideBySide) {
    // Three items staggered as a menu slides them in: 0.7, 0.8 and 0.9 s.
    std::vector<SceneObject*> items;
    // Passed as the duration, not as a wait before the start: each item moves from frame 1 and the
    // later ones just take longer.
    float delay = 0.7f;
    for (int k = 0; k < 3; ++k) {
        items.push_back(&object("Item" + std::to_string(k)));
        transitions().moveLocalX(*items.back(), 347.1f, delay, Curve::Smooth);
        delay += 0.1f;
    }
    // One object may run an x move and a scale at the same time.
    transitions().scaleXY(*items[0], {0.9182875f, 1.0f}, 0.3f, Curve::Smooth);
    EXPECT_EQ(transitions().count(), 4u);

    frames(1);
    for (SceneObject* item : items) EXPECT_GT(x(*item), 0.0f);  // all moved in frame 1
    // 0 means not there yet. The first frame with x exactly at the target is kept: 0.7, 0.8 and
    // 0.9 s at 60 fps give 42, 48 and 54.
    std::vector<int> arrivedIn(3, 0);
    for (int f = 2; f <= 60; ++f) {
        frames(1);
        for (int k = 0; k < 3; ++k) {
            if (arrivedIn[k] == 0 && x(*items[k]) == 347.1f) arrivedIn[k] = f;
        }
        if (f == 18) {
            EXPECT_EQ(scale(*items[0]), glm::vec3(0.9182875f, 1.0f, 0.0f));
        }
    }
    EXPECT_EQ(arrivedIn, (std::vector<int>{42, 48, 54}));
    EXPECT_EQ(transitions().count(), 0u);
}

TEST_F(TransitionTest, ANewerTransitionOfTheSamePropertyTakesOver) {
    SceneObject& item = object("Item");
    transitions().moveLocalX(item, 100.0f, 1.0f, Curve::Linear);
    transitions().scaleXY(item, {2.0f, 2.0f}, 1.0f, Curve::Linear);
    frames(30);
    ASSERT_NEAR(x(item), 50.0f, 1e-3f);

    // The newer one starts where the older left off; the older never moves it again.
    transitions().moveLocalX(item, 0.0f, 0.5f, Curve::Linear);
    // The second move replaced the first and was not added to it, leaving one move and one scale.
    EXPECT_EQ(transitions().count(), 2u);
    frames(15);
    EXPECT_NEAR(x(item), 25.0f, 1e-3f);
    frames(15);
    EXPECT_EQ(x(item), 0.0f);
    // Runs to frame 90 in all. The older move would have ended at 100 in frame 60, so x staying at
    // 0 shows that it is gone.
    frames(30);
    EXPECT_EQ(x(item), 0.0f);
    // The scale, another property, went on undisturbed.
    EXPECT_EQ(scale(item), glm::vec3(2.0f, 2.0f, 0.0f));

    // Taking over in the very frame the older one began.
    SceneObject& other = object("Other");
    transitions().moveLocalX(other, 100.0f, 1.0f, Curve::Linear);
    transitions().moveLocalX(other, -60.0f, 1.0f, Curve::Linear);
    frames(30);
    EXPECT_NEAR(x(other), -30.0f, 1e-3f);
}

TEST_F(TransitionTest, TransitionsOnDestroyedObjectsAreDropped) {
    SceneObject& gone = object("Gone");
    SceneObject& stays = object("Stays");
    transitions().moveLocalX(gone, 100.0f, 1.0f, Curve::Smooth);
    transitions().scaleXY(gone, {0.0f, 0.0f}, 1.0f, Curve::Back);
    transitions().moveLocalX(stays, 100.0f, 1.0f, Curve::Smooth);
    frames(10);
    engine.destroy(gone);
    // The count is checked after one more frame, with both transitions of the destroyed object
    // gone and the other one left.
    frames(1);
    EXPECT_EQ(transitions().count(), 1u);
    // A new object may take the freed one's place in memory; nothing stale touches it.
    SceneObject& fresh = object("Fresh");
    frames(60);
    EXPECT_EQ(x(fresh), 0.0f);
    EXPECT_EQ(scale(fresh), glm::vec3(1.0f));
    EXPECT_EQ(x(stays), 100.0f);
}

// Starts a transition from its first Update; another behaviour watches in LateUpdate.
struct Starter : Behaviour {
    static constexpr std::string_view kTypeName = "Starter";
    bool started = false;
    void Update() override {
        if (started) return;
        started = true;
        engine().transitions().moveLocalX(object(), 60.0f, 1.0f, Curve::Linear);
    }
};

struct LateWatcher : Behaviour {
    static constexpr std::string_view kTypeName = "LateWatcher";
    // Set before the first frame runs, since LateUpdate reads through it.
    SceneObject* target = nullptr;
    std::vector<float> seen;
    void LateUpdate() override { seen.push_back(target->transform().localPosition().x); }
};

TEST_F(TransitionTest, AdvancesAfterTheTweensOfTheSameFrame) {
    SceneObject& item = object("Item");
    item.addComponent<Starter>();
    auto& watcher = object("Watcher").addComponent<LateWatcher>();
    watcher.target = &item;
    frames(1);
    // Started in Update, moved before LateUpdate of the same frame.
    ASSERT_EQ(watcher.seen.size(), 1u);
    // 60 units in 60 frames is 1 a frame; 0 here would mean the move waited for the next frame.
    EXPECT_NEAR(watcher.seen[0], 1.0f, 1e-4f);

    // A tween's completion callback starts a transition: it moves in that same frame.
    SceneObject& other = object("Other");
    // The callback captures by reference, which holds because it runs inside the frames(1) below,
    // while other is in scope.
    engine.tweens().value(other, 0.0f, 1.0f, 0.0f, [](float) {}).setOnComplete([&] {
        engine.transitions().scaleXY(other, {0.0f, 0.0f}, 1.0f, Curve::Linear);
    });
    frames(1);
    // One linear step from 1 to 0 over 60 frames leaves 59/60. Had transitions advanced before
    // tweens, the scale would still be 1.
    EXPECT_NEAR(scale(other).x, 59.0f / 60.0f, 1e-4f);
}

// Frame times are floats: three frames of 0.1 s sum to a hair under 0.3 s. The transition
// still ends in the third frame, on its target, rather than a frame late.
TEST_F(TransitionTest, FramesThatFallShortOfTheDurationOnlyByRoundingEndIt) {
    SceneObject& item = object("Item");
    transitions().moveLocalX(item, 10.0f, 0.3f, Curve::Linear);
    frames(2, 0.1f);
    EXPECT_TRUE(transitions().isRunning(item, TransitionProperty::LocalX));
    frames(1, 0.1f);
    EXPECT_FALSE(transitions().isRunning(item, TransitionProperty::LocalX));
    EXPECT_EQ(x(item), 10.0f);
}

}  // namespace
}  // namespace arl::testing
