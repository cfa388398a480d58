#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "support/case_names.h"
#include "support/ui_fixture.h"

namespace arl::testing {
namespace {

// A 400 x 400 view centred on the screen (x 340..740) over a 1200 px wide strip of
// content whose left edge starts on the view's left edge, a button on the strip, and a
// horizontal scrollbar.
class UiScrollView : public UiTest {
public:
    UiScrollView()
        : view(box("View", canvas, {540, 960}, {400, 400})),
          content(object("Content", &view)),
          bar(object("Bar", &canvas).addComponent<Scrollbar>()) {
        auto& rt = RectTransform::of(content);
        rt.setSize({1200, 400});
        rt.setPivot({0, 0.5f});
        content.transform().setLocalPosition({-200, 0, 0});
        scroll = &view.addComponent<ScrollView>();
        scroll->setContent(&rt);
        scroll->setHorizontalScrollbar(&bar);
        SceneObject& item = box("Item", content, {440, 960}, {100, 100});
        item.addComponent<Button>().onClick().addListener([this] { ++clicks; });
        frames(1);
    }
    float contentX() const { return content.transform().localPosition().x; }

    SceneObject& view;
    SceneObject& content;
    Scrollbar& bar;
    ScrollView* scroll = nullptr;
    int clicks = 0;
};

TEST_F(UiScrollView, DraggingMovesTheContentAndTheScrollbar) {
    EXPECT_FLOAT_EQ(bar.value(), 0.0f);
    std::vector<float> values;
    bar.onValueChanged().addListener([&](float v) { values.push_back(v); });
    drag({700, 960}, {300, 960}, 4);
    // The content stays under the pointer from where it was pressed.
    EXPECT_FLOAT_EQ(contentX(), -600.0f);
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);  // 400 of the 800 px it can scroll
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 0.5f);
    EXPECT_THAT(values, ::testing::ElementsAre(0.125f, 0.25f, 0.375f, 0.5f));
    EXPECT_FALSE(scroll->isDragging());
    frames(2);
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
}

struct ClampCase {
    const char* name;
    ScrollView::Movement movement;
    bool horizontal;
    float toX;       // where the drag from x 700 ends
    float contentX;  // where the content's left edge ends, in the view's space
    float barValue;
};

class UiScrollViewClamp : public UiScrollView, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(UiScrollViewClamp, DragEnds) {
    scroll->setMovement(GetParam().movement);
    scroll->setHorizontal(GetParam().horizontal);
    drag({700, 960}, {GetParam().toX, 960}, 2);
    EXPECT_FLOAT_EQ(contentX(), GetParam().contentX);
    EXPECT_FLOAT_EQ(bar.value(), GetParam().barValue);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiScrollViewClamp,
    ::testing::Values(
        ClampCase{"PastTheEnd", ScrollView::Movement::Clamped, true, -500, -1000, 1.0f},
        ClampCase{"PastTheStart", ScrollView::Movement::Clamped, true, 1000, -200, 0.0f},
        ClampCase{"Unrestricted", ScrollView::Movement::Unrestricted, true, -500, -1400, 1.0f},
        ClampCase{"HorizontalOff", ScrollView::Movement::Clamped, false, 300, -200, 0.0f}),
    CaseName{});

TEST_F(UiScrollView, SettingTheScrollbarMovesTheContentAfterTheUpdates) {
    bar.setValue(0.25f);
    EXPECT_FLOAT_EQ(contentX(), -200.0f);
    frames(1);
    EXPECT_FLOAT_EQ(contentX(), -400.0f);
    EXPECT_FLOAT_EQ(bar.value(), 0.25f);
    scroll->setNormalizedPosition({1.5f, 0.0f});  // kept within [0, 1]; the bar follows at once
    EXPECT_FLOAT_EQ(contentX(), -1000.0f);
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
}

TEST_F(UiScrollView, ADisabledViewTakesNoDragAndIgnoresItsBar) {
    scroll->setEnabled(false);
    drag({700, 960}, {300, 960}, 2);
    EXPECT_FLOAT_EQ(contentX(), -200.0f);
    bar.setValue(0.75f);
    frames(1);
    EXPECT_FLOAT_EQ(contentX(), -200.0f);
    // Enabled again, it starts from where the content is: the bar is set back.
    scroll->setEnabled(true);
    frames(1);
    EXPECT_FLOAT_EQ(bar.value(), 0.0f);
    drag({700, 960}, {500, 960}, 2);
    EXPECT_FLOAT_EQ(contentX(), -400.0f);
}

TEST_F(UiScrollView, ATapClicksAnItemButADragOverItScrolls) {
    tap({440, 960});
    EXPECT_EQ(clicks, 1);
    drag({440, 960}, {400, 960}, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(contentX(), -240.0f);
}

TEST_F(UiScrollView, VerticalPositionsCountFromTheBottom) {
    auto& rt = *content.getComponent<RectTransform>();
    rt.setSize({400, 1200});
    rt.setPivot({0.5f, 1});
    content.transform().setLocalPosition({0, 200, 0});  // top edge on the view's top edge
    auto& vbar = object("VBar", &canvas).addComponent<Scrollbar>();
    scroll->setVerticalScrollbar(&vbar);
    frames(1);
    EXPECT_FLOAT_EQ(vbar.value(), 1.0f);
    EXPECT_FLOAT_EQ(bar.value(), 0.0f);  // no room to scroll across
    drag({540, 800}, {540, 1200}, 2);    // push the content up by 400 px
    EXPECT_FLOAT_EQ(vbar.value(), 0.5f);
    EXPECT_FLOAT_EQ(content.transform().localPosition().y, 600.0f);
}

}  // namespace
}  // namespace arl::testing
