/*
 * Covers text labels that follow points of a model on screen, and buttons that flip the visibility
 * of legends. The callout tests fill two lists, one of points and one of labels, step frames, and
 * compare each label with the screen projection of its point. The legend tests press the button
 * without any pointer input and read the active flags of the objects it controls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lessons/CalloutText.h"
#include "app/lessons/legend_text.h"
#include "app/lessons/legend_text_multiple.h"
#include "platform/render/camera.h"
#include "support/case_names.h"
#include "support/math_expect.h"
#include "support/ui_fixture.h"

namespace arl::testing {
namespace {

using app::CalloutText;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---- CalloutText ----

// A camera at the origin looking along +z over the default 1080 x 1920 screen, a model of
// points, and labels on the screen-overlay canvas.
class CalloutTest : public UiTest {
protected:
    CalloutTest() {
        camera = &object("Camera").addComponent<Camera>();
        callout = &object("Callouts").addComponent<CalloutText>();
        callout->cam = *camera;
    }

    // Points and labels match by index, so the n-th call here pairs with the n-th call of label().
    SceneObject& point(std::string name, glm::vec3 at) {
        SceneObject& o = object(std::move(name));
        o.transform().setPosition(at);
        callout->feature.emplace_back(o);
        return o;
    }
    SceneObject& label(std::string name, glm::vec2 at) {
        SceneObject& o = box(std::move(name), canvas, at, {100, 40});
        callout->cible.emplace_back(RectTransform::of(o));
        return o;
    }
    static glm::vec3 at(const SceneObject& o) { return o.transform().position(); }

    Camera* camera = nullptr;
    CalloutText* callout = nullptr;
};

TEST_F(CalloutTest, EachLabelSitsOnItsPointsScreenPixelEveryFrame) {
    SceneObject& ahead = point("Ahead", {0, 0, 5});
    SceneObject& aside = point("Aside", {1, 2, 8});
    SceneObject& first = label("First", {10, 10});
    SceneObject& second = label("Second", {20, 20});
    frames(1);
    // A point on the camera's axis projects to the middle of the 1080 x 1920 screen, (540, 960),
    // and z carries its distance from the camera, here 5.
    expectVecNear(at(first), glm::vec3(540, 960, 5), 1e-3f);
    expectVecNear(at(second), camera->worldToScreenPoint({1, 2, 8}), 1e-3f);

    // The model moves, then the camera: each frame the labels follow.
    ahead.transform().setPosition({0, 0, 10});
    frames(1);
    expectVecNear(at(first), glm::vec3(540, 960, 10), 1e-3f);
    // With the camera 10 back, the first point at z = 10 is 20 away, and the second, moved to the
    // origin, is 10 away and now on the axis.
    camera->transform().setPosition({0, 0, -10});
    aside.transform().setPosition({0, 0, 0});
    frames(1);
    expectVecNear(at(first), glm::vec3(540, 960, 20), 1e-3f);
    expectVecNear(at(second), glm::vec3(540, 960, 10), 1e-3f);
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(CalloutTest, ALabelWhosePointIsBehindTheCameraStillTakesTheProjectedPointAndStaysShown) {
    point("Behind", {0, 0, -4});
    SceneObject& shown = label("Shown", {10, 10});
    frames(1);
    EXPECT_FLOAT_EQ(at(shown).z, -4.0f) << "a negative depth: behind the camera";
    expectVecNear(at(shown), camera->worldToScreenPoint({0, 0, -4}), 1e-3f);
    EXPECT_TRUE(shown.activeInHierarchy());
}

struct PairingCase {
    const char* name;
    int points;
    int labels;
};

class CalloutPairing : public CalloutTest, public ::testing::WithParamInterface<PairingCase> {};

// Labels past the last point are never moved; points past the last label go unlabelled,
// and the labels that have a point are placed all the same, without an error.
TEST_P(CalloutPairing, OnlyLabelsWithAPointMove) {
    const PairingCase& c = GetParam();
    // Each point gets its own depth, 5, 6, 7, so a label placed on the wrong point would show in z
    // although all the points share one pixel.
    for (int i = 0; i < c.points; ++i) point("P" + std::to_string(i), {0, 0, 5.0f + i});
    std::vector<SceneObject*> labels;
    for (int i = 0; i < c.labels; ++i) labels.push_back(&label("L" + std::to_string(i), {7, 7}));
    frames(3);
    for (int i = 0; i < c.labels; ++i) {
        const glm::vec3 expected =
            i < c.points ? glm::vec3(540, 960, 5.0f + i) : glm::vec3(7, 7, 0);
        expectVecNear(at(*labels[i]), expected, 1e-3f);
    }
    EXPECT_THAT(errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Callouts, CalloutPairing,
                         ::testing::Values(PairingCase{"NoPoints", 0, 2},
                                           PairingCase{"MoreLabelsThanPoints", 1, 3},
                                           PairingCase{"FewerLabelsThanPoints", 3, 2}),
                         CaseName{});

TEST_F(CalloutTest, StartSetsXToFiveWhichTheLogShowsAndXReadsBack) {
    // The value is still 0 here because Start does not run until the first frame.
    EXPECT_EQ(callout->X(), 0);
    frames(1);
    EXPECT_THAT(messages(), ElementsAre("5"));
    EXPECT_EQ(callout->X(), 5);
    // The setter writes to the log itself: the line is there without another frame.
    callout->setX(-12);
    EXPECT_THAT(messages(), ElementsAre("5", "-12"));
    EXPECT_EQ(callout->X(), -12);
}

// ---- legend_text, legend_text_multiple ----

class LegendTest : public EngineTest {
protected:
    // Presses the legend's button: the binding calls ShowLegend by name.
    static void press(Component& legend) { legend.invokeMethod("ShowLegend", {}); }
};

TEST_F(LegendTest, EachPressFlipsTheLegendsOwnFlagWhateverItsParent) {
    SceneObject& panel = object("Panel");
    SceneObject& legendObject = object("Legend", &panel);
    auto& legend = object("Button").addComponent<app::legend_text>();
    legend.Legend = legendObject;
    panel.setActive(false);  // the legend is hidden by its parent, but its own flag is on

    press(legend);
    // The flag goes from on to off even though the legend was already invisible; a flip based on
    // activeInHierarchy would have read false and switched it on.
    EXPECT_FALSE(legendObject.activeSelf());
    press(legend);
    EXPECT_TRUE(legendObject.activeSelf()) << "two presses restore it";
    panel.setActive(true);
    // With the panel active again, the hierarchy state follows the legend's own flag, so this
    // press really hides it.
    press(legend);
    EXPECT_FALSE(legendObject.activeInHierarchy());
}

TEST_F(LegendTest, EachPartFlipsOnItsOwnSoPartsThatDifferKeepDiffering) {
    SceneObject& shown = object("Shown");
    SceneObject& hidden = object("Hidden");
    hidden.setActive(false);
    auto& legend = object("Button").addComponent<app::legend_text_multiple>();
    // One part starts on and the other off, so a press that set both to a common value would fail
    // the first check.
    legend.Legend = {shown, hidden};
    const auto states = [&] { return std::vector<bool>{shown.activeSelf(), hidden.activeSelf()}; };

    press(legend);
    EXPECT_THAT(states(), ElementsAre(false, true)) << "swapped";
    press(legend);
    EXPECT_THAT(states(), ElementsAre(true, false)) << "two presses restore them";
}

}  // namespace
}  // namespace arl::testing
