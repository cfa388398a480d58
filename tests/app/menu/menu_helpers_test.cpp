#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/menu/ClickableImage.h"
#include "app/menu/DelayTransitions.h"
#include "app/menu/HelperHandDummy.h"
#include "platform/core/time.h"
#include "platform/tween/tweens.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"
#include "support/ui_fixture.h"

namespace arl::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Sets a component's authoring-time fields by name, as scene data does.
class FieldWriter : public Reflector {
public:
    std::map<std::string, float> floats;
    std::map<std::string, bool> flags;

    void field(std::string_view name, FieldPtr f) override {
        const std::string key(name);
        if (auto** v = std::get_if<float*>(&f); v && floats.count(key)) **v = floats[key];
        if (auto** v = std::get_if<bool*>(&f); v && flags.count(key)) **v = flags[key];
    }
    bool fieldsOnly() const override { return true; }
};

// ---- DelayTransitions ----

class MenuHelpersDelay : public EngineTest {};

TEST_F(MenuHelpersDelay, TransitionsFireOnceBeforeTheFirstFrame) {
    auto& delay = object("Delay").addComponent<app::DelayTransitions>();
    int fired = 0;
    delay.transitions.addListener([&] { ++fired; });
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
    frames(5);
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuHelpersDelay, EachRequestFiresAfterItsOwnDelay) {
    auto& delay = object("Delay").addComponent<app::DelayTransitions>();
    EXPECT_FLOAT_EQ(delay.DelayTime, 1.0f);
    std::vector<double> firedAt;
    delay.DelayAniamtion.addListener([&] { firedAt.push_back(engine.time().time); });
    constexpr float kStep = 0.25f;
    frames(2, kStep);  // time 0.5

    delay.invokeMethod("DelayAnimation", {});  // as a control bound to it would
    frames(2, kStep);
    delay.DelayAnimation();  // 0.5 s later; the first one is not cancelled
    frames(12, kStep);
    EXPECT_THAT(firedAt, ElementsAre(1.5, 2.0));
}

// ---- HelperHandDummy ----

struct HandCase {
    const char* name;
    ScreenOrientation orientation;
    bool x;
    bool y;
    double firstFarEnd;  // running time at which the hand first reaches start + offset
};

class MenuHelpersHand : public EngineTest, public ::testing::WithParamInterface<HandCase> {
protected:
    app::HelperHandDummy& makeHand(bool x, bool y) {
        SceneObject& parent = object("Canvas");
        parent.transform().setPosition({300, 400, 0});
        hand = &object("Hand", &parent);
        hand->transform().setLocalPosition({10, 20, 0});
        auto& h = hand->addComponent<app::HelperHandDummy>();
        FieldWriter w;
        w.floats["offset"] = 40.0f;
        w.flags["X"] = x;
        w.flags["Y"] = y;
        h.describe(w);
        return h;
    }
    glm::vec3 local() const { return hand->transform().localPosition(); }

    SceneObject* hand = nullptr;
};

TEST_P(MenuHelpersHand, SlidesBackAndForthOnceTheScreenHasHadTimeToTurn) {
    const HandCase& c = GetParam();
    engine.application().requestOrientation(c.orientation);
    makeHand(c.x, c.y);
    constexpr float kStep = 0.25f;
    const glm::vec3 start(10, 20, 0);
    const glm::vec3 far(c.x ? 50 : 10, c.y ? 60 : 20, 0);

    // Start is in the first frame (0.25 s); a slide that begins then reaches its far end
    // 0.5 s later. Turning the device meanwhile does not shorten the wait.
    while (engine.time().time < c.firstFarEnd - 0.5) {
        frames(1, kStep);
        if (engine.time().time == 1.0)
            engine.application().requestOrientation(ScreenOrientation::LandscapeLeft);
        EXPECT_EQ(local(), start) << "at " << engine.time().time;
    }
    while (engine.time().time < c.firstFarEnd) frames(1, kStep);
    EXPECT_EQ(local(), far);
    frames(2, kStep);
    EXPECT_EQ(local(), start);
    frames(2, kStep);
    EXPECT_EQ(local(), far);
}

INSTANTIATE_TEST_SUITE_P(
    MenuHelpers, MenuHelpersHand,
    ::testing::Values(
        // In landscape-left the slide begins in Start, in the first frame.
        HandCase{"LandscapeLeftAlongX", ScreenOrientation::LandscapeLeft, true, false, 0.5},
        HandCase{"PortraitDiagonally", ScreenOrientation::Portrait, true, true, 3.5},
        HandCase{"LandscapeRightAlongY", ScreenOrientation::LandscapeRight, false, true, 3.5},
        HandCase{"NeitherAxisStaysStill", ScreenOrientation::LandscapeLeft, false, false, 0.5}),
    CaseName{});

// Notes the hand's local x in the late update, after the tweens of the frame.
class HandProbe : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "HandProbe";
    Ref<SceneObject> hand;
    std::vector<float> xs;
    void LateUpdate() override {
        if (auto* h = hand.tryGet()) xs.push_back(h->transform().localPosition().x);
    }
};

class MenuHelpersHandDisable : public MenuHelpersHand {};

TEST_F(MenuHelpersHandDisable, StopsTheSlideAndRemovesTheHandForGood) {
    engine.application().requestOrientation(ScreenOrientation::LandscapeLeft);
    auto& h = makeHand(true, false);
    auto& probe = object("Probe").addComponent<HandProbe>();
    probe.hand = hand;
    Ref<SceneObject> handRef = *hand;
    frames(1, 0.125f);
    ASSERT_TRUE(engine.tweens().isTweening(*hand));

    h.invokeMethod("Disable", {});
    frames(1, 0.125f);
    // The frame after Disable the hand stood still, then it was destroyed.
    ASSERT_EQ(probe.xs.size(), 2u);
    EXPECT_EQ(probe.xs[1], probe.xs[0]);
    EXPECT_FALSE(handRef.isSet());
    frames(40, 0.125f);
    EXPECT_EQ(engine.find("Canvas/Hand"), nullptr);
    EXPECT_EQ(engine.tweens().count(), 0u);
    EXPECT_TRUE(errors().empty());
}

// ---- ClickableImage ----

// A 200 x 200 picture on the screen-overlay canvas of a 1080 x 1920 screen.
class MenuHelpersClickable : public UiTest {
protected:
    SceneObject& picture(glm::vec2 centre) {
        SceneObject& o = box("Picture", canvas, centre, {200, 200});
        o.addComponent<app::ClickableImage>();
        return o;
    }
    glm::vec2 at(const SceneObject& o) const { return glm::vec2(o.transform().position()); }

    // Presses at `from` and moves 20 px up, which begins the drag without moving the
    // picture; then moves by each step, one frame each, and releases.
    void dragBy(glm::vec2 from, const std::vector<glm::vec2>& steps) {
        glm::vec2 p = from;
        script().pointerDown(p);
        frames(1);
        p.y += 20;
        script().pointerMove(p);
        frames(1);
        for (glm::vec2 s : steps) {
            p += s;
            script().pointerMove(p);
            frames(1);
        }
        script().pointerUp(p);
        frames(1);
    }
};

TEST_F(MenuHelpersClickable, FollowsThePointerAndLogsTheDragAndClicks) {
    SceneObject& o = picture({540, 960});
    frames(1);
    dragBy({540, 960}, {{30, -10}, {15, 40}});
    EXPECT_EQ(at(o), glm::vec2(585, 990));
    EXPECT_EQ(o.transform().position().z, 0.0f);
    EXPECT_THAT(messages(), Contains("Begin Drag"));

    tap({585, 990});
    EXPECT_THAT(messages(), Contains("clicked"));
}

struct EdgeCase {
    const char* name;
    glm::vec2 start;  // the picture's centre; it reaches 100 px each way
    glm::vec2 step;
    glm::vec2 end;
};

class MenuHelpersClickableEdge : public MenuHelpersClickable,
                                 public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(MenuHelpersClickableEdge, StepsThatLeaveTheScreenAreRefused) {
    SceneObject& o = picture(GetParam().start);
    frames(1);
    dragBy(GetParam().start, {GetParam().step});
    EXPECT_EQ(at(o), GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(
    MenuHelpers, MenuHelpersClickableEdge,
    ::testing::Values(
        // The right and top edges (x = width, y = height) are off the screen...
        EdgeCase{"OntoTheRightEdge", {970, 960}, {10, 0}, {970, 960}},
        EdgeCase{"JustLeftOfTheRightEdge", {970, 960}, {9, 0}, {979, 960}},
        EdgeCase{"OntoTheTopEdge", {540, 1800}, {0, 20}, {540, 1800}},
        EdgeCase{"JustBelowTheTopEdge", {540, 1800}, {0, 19}, {540, 1819}},
        // ...the left and bottom edges (0) are on it.
        EdgeCase{"OntoTheLeftEdge", {110, 960}, {-10, 0}, {100, 960}},
        EdgeCase{"PastTheLeftEdge", {110, 960}, {-11, 0}, {110, 960}},
        EdgeCase{"OntoTheBottomEdge", {540, 110}, {0, -10}, {540, 100}},
        EdgeCase{"PastTheBottomEdgeDiagonally", {540, 110}, {30, -11}, {540, 110}}),
    CaseName{});

TEST_F(MenuHelpersClickable, RefusedStepsAreDroppedSoDraggingBackMovesAtOnce) {
    SceneObject& o = picture({970, 960});
    frames(1);
    dragBy({970, 960}, {{40, 0}, {40, 0}, {40, 0}, {-20, 0}});
    // 120 px of refused movement out, then 20 px back in: the picture moves those 20 px.
    EXPECT_EQ(at(o), glm::vec2(950, 960));
}

}  // namespace
}  // namespace arl::testing
