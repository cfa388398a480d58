/*
 * Checks UI widgets built in a live scene: the range their values stay in, which changes a
 * scrollbar reports, and how canvases and groups decide whether and how strongly a graphic is
 * drawn. State is set through the components and read straight back without stepping a frame, so
 * the tests rely on setters and queries taking effect at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/canvas_group.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "support/case_names.h"
#include "support/ui_fixture.h"

namespace arl::testing {
namespace {

class UiWidgets : public UiTest {};

struct UnitCase {
    const char* name;
    float given;
    float kept;
};

class UiUnitValues : public UiTest, public ::testing::WithParamInterface<UnitCase> {};

// Fill amounts, scrollbar values and group alphas all live in [0, 1].
TEST_P(UiUnitValues, AreKeptWithinZeroAndOne) {
    SceneObject& o = object("O", &canvas);
    auto& image = o.addComponent<Image>();
    auto& bar = o.addComponent<Scrollbar>();
    auto& group = o.addComponent<CanvasGroup>();
    image.setFillAmount(GetParam().given);
    bar.setValue(GetParam().given);
    group.setAlpha(GetParam().given);
    // Exact comparison works because 0, 0.25 and 1 are exact floats. The NaN case must come back
    // as 0: a NaN that slipped through would equal nothing, itself included.
    EXPECT_EQ(image.fillAmount(), GetParam().kept);
    EXPECT_EQ(bar.value(), GetParam().kept);
    EXPECT_EQ(group.alpha(), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Values, UiUnitValues,
                         ::testing::Values(UnitCase{"Within", 0.25f, 0.25f},
                                           UnitCase{"BelowZero", -0.5f, 0.0f},
                                           UnitCase{"AboveOne", 1.5f, 1.0f},
                                           UnitCase{"NotANumber", NAN, 0.0f}),
                         CaseName{});

TEST_F(UiWidgets, AScrollbarTellsItsListenersOfRealChangesOnly) {
    auto& bar = object("Bar", &canvas).addComponent<Scrollbar>();
    std::vector<float> heard;
    bar.onValueChanged().addListener([&](float v) { heard.push_back(v); });
    bar.setValue(0.5f);
    bar.setValue(0.5f);
    bar.setValue(2.0f);
    bar.setValueWithoutNotify(0.1f);
    // The repeated 0.5 is heard once, 2.0 arrives already limited to 1.0, and the silent set to
    // 0.1 changes the value without adding an entry.
    EXPECT_THAT(heard, ::testing::ElementsAre(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(bar.value(), 0.1f);
}

TEST_F(UiWidgets, GroupAlphasMultiplyDownToTheGraphic) {
    SceneObject& panel = object("Panel", &canvas);
    panel.addComponent<CanvasGroup>().setAlpha(0.5f);
    SceneObject& inner = object("Inner", &panel);
    auto& innerGroup = inner.addComponent<CanvasGroup>();
    innerGroup.setAlpha(0.5f);
    auto& label = inner.addComponent<Text>();
    label.setText("Lesson");
    label.setColor({1, 0, 0, 0.8f});
    // Both groups and the colour's own alpha count: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(label.drawnAlpha(), 0.2f);
    innerGroup.setIgnoreParentGroups(true);
    // The panel's 0.5 drops out while the inner group's own alpha still applies: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(label.drawnAlpha(), 0.4f);
    EXPECT_EQ(label.text(), "Lesson");
}

TEST_F(UiWidgets, AGraphicIsDrawnOnlyOnEnabledCanvases) {
    SceneObject& nested = object("Nested", &canvas);
    nested.addComponent<Canvas>();
    auto& image = object("Picture", &nested).addComponent<Image>();
    EXPECT_TRUE(image.isDrawn());
    canvas.getComponent<Canvas>()->setEnabled(false);  // an outer canvas hides the inner
    EXPECT_FALSE(image.isDrawn());
    // The outer canvas goes back on first, so that the image's own switch is the sole reason left
    // for it not to be drawn.
    canvas.getComponent<Canvas>()->setEnabled(true);
    image.setEnabled(false);
    EXPECT_FALSE(image.isDrawn());
    // Created without a parent, so there is no canvas above it at all.
    auto& loose = object("Loose").addComponent<Image>();
    EXPECT_FALSE(loose.isDrawn());
}

}  // namespace
}  // namespace arl::testing
