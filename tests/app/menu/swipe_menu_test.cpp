#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/menu/swipe_menu.h"
#include "platform/core/time.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"
#include "support/ui_fixture.h"

namespace arl::testing {
namespace {

using app::swipe_menu;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr glm::vec4 kOpaque{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kSideTint{1.0f, 1.0f, 1.0f, 0.5f};

// A carousel of `n` items on a content object, with its scrollbar, a scroll view to
// switch off and a canvas group. Each item has a button and a picture (first child).
class SwipeMenu : public EngineTest {
protected:
    void build(int n) {
        SceneObject& barObject = object("Scrollbar");
        bar = &barObject.addComponent<Scrollbar>();
        view = &object("View").addComponent<ScrollView>();
        content = &object("Content");
        group = &content->addComponent<CanvasGroup>();
        for (int i = 0; i < n; ++i) addItem();
        menu = &content->addComponent<swipe_menu>();
        menu->scrollbar = barObject;
        menu->scrollRect = view;
        menu->OnChange.addListener([this] { ++changes; });
        menu->BookOpening.addListener([this] { opening.push_back(engine.time().time); });
        menu->BookOpened.addListener([this] { opened.push_back(engine.time().time); });
    }
    SceneObject& addItem() {
        SceneObject& item = object("Item " + std::to_string(content->childCount()), content);
        item.addComponent<Button>();
        object("Picture", &item).addComponent<Image>();
        return item;
    }

    SceneObject& item(int i) const { return content->child(static_cast<std::size_t>(i)); }
    SceneObject& picture(int i) const { return item(i).child(0); }
    Image& image(int i) const { return *picture(i).getComponent<Image>(); }
    bool clickable(int i) const { return item(i).getComponent<Button>()->interactable(); }
    glm::vec3 scale(int i) const { return item(i).transform().localScale(); }
    int clickableItem() const {
        int found = -1;
        for (int i = 0; i < static_cast<int>(content->childCount()); ++i)
            if (clickable(i)) found = found == -1 ? i : -2;
        return found;
    }

    // One frame with the pointer held at x while the scroll view has the bar at `value`.
    void holdAt(float value, float x = 500.0f, bool press = false) {
        if (press)
            engine.input().script().pointerDown({x, 960});
        else
            engine.input().script().pointerMove({x, 960});
        bar->setValue(value);
        engine.step(kFrame);
    }
    void release(float x = 500.0f) {
        engine.input().script().pointerUp({x, 960});
        engine.step(kFrame);
    }
    // Presses, drags the bar to `value` and lets go: the carousel then glides on its own.
    void swipeTo(float value) {
        holdAt(bar->value(), 500.0f, true);
        holdAt(value, 400.0f);
        release(400.0f);
    }

    Scrollbar* bar = nullptr;
    ScrollView* view = nullptr;
    SceneObject* content = nullptr;
    CanvasGroup* group = nullptr;
    swipe_menu* menu = nullptr;
    int changes = 0;
    std::vector<double> opening;
    std::vector<double> opened;
};

struct SlotCase {
    const char* name;
    int items;
    float distance;
    std::vector<float> slots;
};

class SwipeMenuSlots : public SwipeMenu, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SwipeMenuSlots, StartBuildsOneSlotPerItem) {
    build(GetParam().items);
    frames(1);
    EXPECT_FLOAT_EQ(menu->slotDistance(), GetParam().distance);
    EXPECT_THAT(menu->slots(), ElementsAreArray(GetParam().slots));
}

INSTANTIATE_TEST_SUITE_P(
    SwipeMenu, SwipeMenuSlots,
    ::testing::Values(SlotCase{"None", 0, -1.0f, {}},
                      // One item has no spacing; its only slot is at the start.
                      SlotCase{"One", 1, 0.0f, {0.0f}}, SlotCase{"Two", 2, 1.0f, {0.0f, 1.0f}},
                      SlotCase{"Three", 3, 0.5f, {0.0f, 0.5f, 1.0f}},
                      SlotCase{"Five", 5, 0.25f, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}}),
    CaseName{});

TEST_F(SwipeMenu, ReleasedCarouselGlidesToTheNearestSlotAndCentresItsItem) {
    build(3);
    frames(2);
    EXPECT_EQ(menu->centredPicture(), &picture(0));
    swipeTo(0.3f);
    // Released at 0.3, in the window of slot 1 (0.25 to 0.75): 10 % of the gap per frame.
    EXPECT_FLOAT_EQ(bar->value(), 0.32f);
    std::vector<float> values;
    for (int i = 0; i < 3; ++i) {
        frames(1);
        values.push_back(bar->value());
    }
    EXPECT_THAT(values, ElementsAre(::testing::FloatEq(0.338f), ::testing::FloatEq(0.3542f),
                                    ::testing::FloatEq(0.36878f)));
    EXPECT_FLOAT_EQ(menu->scrollPosition(), 0.3f);  // frozen at the release

    EXPECT_EQ(menu->centredPicture(), &picture(1));
    EXPECT_EQ(clickableItem(), 1);
    EXPECT_EQ(image(1).color(), kOpaque);
    EXPECT_EQ(image(0).color(), kSideTint);
    EXPECT_EQ(image(2).color(), kSideTint);

    // Each frame the centred item grows and the others shrink by 10 % of what is left;
    // z is flattened to 0.
    const glm::vec3 centred = scale(1);
    const glm::vec3 side = scale(0);
    frames(1);
    EXPECT_FLOAT_EQ(scale(1).x, centred.x + (1.0f - centred.x) * 0.1f);
    EXPECT_FLOAT_EQ(scale(0).y, side.y + (0.8f - side.y) * 0.1f);
    EXPECT_EQ(scale(0).z, 0.0f);
    EXPECT_EQ(scale(1).z, 0.0f);

    frames(120);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
    EXPECT_NEAR(scale(1).x, 1.0f, 1e-4f);
    EXPECT_NEAR(scale(2).x, 0.8f, 1e-4f);
}

struct EdgeCase {
    const char* name;
    float releasedAt;
    int centred;  // -1: none, the carousel stays as it was
};

class SwipeMenuWindowEdge : public SwipeMenu, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(SwipeMenuWindowEdge, ChoosesTheSlotWhoseWindowHoldsTheRelease) {
    build(2);
    frames(2);
    swipeTo(GetParam().releasedAt);
    const float value = bar->value();
    const glm::vec3 first = scale(0), second = scale(1);
    const glm::vec4 firstTint = image(0).color(), secondTint = image(1).color();
    frames(3);
    if (GetParam().centred < 0) {
        // Exactly on the edge between the two windows: no glide, and no item changes.
        EXPECT_EQ(bar->value(), value);
        EXPECT_EQ(scale(0), first);
        EXPECT_EQ(scale(1), second);
        EXPECT_EQ(image(0).color(), firstTint);
        EXPECT_EQ(image(1).color(), secondTint);
        EXPECT_EQ(clickableItem(), 0);  // still the item centred before the swipe
    } else {
        EXPECT_NE(bar->value(), value);
        EXPECT_EQ(clickableItem(), GetParam().centred);
        EXPECT_EQ(menu->centredPicture(), &picture(GetParam().centred));
    }
}

INSTANTIATE_TEST_SUITE_P(SwipeMenu, SwipeMenuWindowEdge,
                         ::testing::Values(EdgeCase{"BelowTheEdge", 0.49f, 0},
                                           EdgeCase{"OnTheEdge", 0.5f, -1},
                                           EdgeCase{"AboveTheEdge", 0.51f, 1}),
                         CaseName{});

TEST_F(SwipeMenu, OnChangeFiresOncePerPressThatMovesTheCarousel) {
    build(3);
    frames(2);

    // The pointer moves less than a pixel: the bar moves, but it is no swipe.
    holdAt(0.0f, 500.0f, true);
    for (float v : {0.05f, 0.1f, 0.15f}) holdAt(v, 500.6f);
    release(500.6f);
    EXPECT_EQ(changes, 0);

    // A long swipe fires once, however many frames it lasts.
    holdAt(bar->value(), 500.0f, true);
    for (int i = 1; i <= 10; ++i) holdAt(0.15f + 0.03f * static_cast<float>(i), 500.0f - 8.0f * i);
    EXPECT_EQ(changes, 1);
    release(420.0f);
    EXPECT_EQ(changes, 1);

    // The pointer moves but the carousel does not: nothing yet; then it moves: once.
    const float still = bar->value();
    holdAt(still, 400.0f, true);
    holdAt(still, 300.0f);
    EXPECT_EQ(changes, 1);
    holdAt(0.2f, 250.0f);
    holdAt(0.1f, 200.0f);
    release(200.0f);
    EXPECT_EQ(changes, 2);
}

TEST_F(SwipeMenu, ClickBookRisesForTwoSecondsThenZoomsAndFadesForOne) {
    build(3);
    constexpr float kStep = 0.25f;
    frames(2, kStep);
    SceneObject& other = object("Elsewhere");
    engine.tweens().moveLocalX(other, 100.0f, 60.0f);  // an unrelated tween
    const float y = picture(0).transform().position().y;
    const double clickedAt = engine.time().time;

    menu->ClickBook();
    EXPECT_FALSE(view->enabled());
    EXPECT_FALSE(group->interactable());

    frames(8, kStep);
    EXPECT_THAT(opening, ElementsAre(clickedAt + 2.0));
    EXPECT_FLOAT_EQ(picture(0).transform().position().y, y + 30.0f);
    EXPECT_TRUE(opened.empty());
    // Only the clicked item keeps its picture.
    EXPECT_TRUE(image(0).enabled());
    EXPECT_FALSE(image(1).enabled());
    EXPECT_FALSE(image(2).enabled());

    // Half way through the fade: the tint of the frame comes before the tween, so the
    // fade shows.
    frames(2, kStep);
    EXPECT_FLOAT_EQ(image(0).color().w, 0.5f);
    EXPECT_GT(picture(0).transform().localScale().x, 1.0f);

    frames(2, kStep);
    EXPECT_THAT(opened, ElementsAre(clickedAt + 3.0));
    EXPECT_FALSE(picture(0).activeSelf());
    EXPECT_EQ(picture(0).transform().localScale(), glm::vec3(5.0f, 5.0f, 0.0f));
    EXPECT_EQ(engine.tweens().count(), 0u);  // every tween is reset, the unrelated one too
    EXPECT_FALSE(engine.tweens().isTweening(other));

    // Nothing can be dragged while the book is open, and the clicked item stays centred.
    frames(4, kStep);
    EXPECT_EQ(clickableItem(), 0);
    EXPECT_THAT(opened, ElementsAre(clickedAt + 3.0));
}

TEST_F(SwipeMenu, ResetUIBringsTheBookBackAndTheCarouselIsUsableAtOnce) {
    build(3);
    constexpr float kStep = 0.25f;
    frames(2, kStep);
    const float y = picture(0).transform().position().y;
    menu->ClickBook();
    frames(12, kStep);
    ASSERT_EQ(opened.size(), 1u);

    menu->resetUI();
    EXPECT_TRUE(picture(0).activeSelf());
    EXPECT_TRUE(view->enabled());
    EXPECT_TRUE(group->interactable());

    // 1 s of shrinking and fading; the other pictures come back when it ends.
    frames(3, kStep);
    EXPECT_FALSE(image(1).enabled());
    EXPECT_LT(image(0).color().w, 1.0f);
    frames(1, kStep);
    EXPECT_TRUE(image(1).enabled());
    EXPECT_TRUE(image(2).enabled());
    EXPECT_EQ(picture(0).transform().localScale(), glm::vec3(1.0f, 1.0f, 0.0f));

    // Then 1 s of falling back where it rose from; the picture is opaque again.
    frames(4, kStep);
    EXPECT_FLOAT_EQ(picture(0).transform().position().y, y);
    EXPECT_EQ(image(0).color(), kOpaque);
    EXPECT_EQ(engine.tweens().count(), 0u);
    EXPECT_THAT(opened, ElementsAre(::testing::_));  // the closing fires nothing
    EXPECT_EQ(opening.size(), 1u);
}

TEST_F(SwipeMenu, OneItemIsCentredFullSizeOpaqueAndClickable) {
    build(1);
    item(0).transform().setLocalScale({0.5f, 0.5f, 1.0f});
    image(0).setColor(kSideTint);
    item(0).getComponent<Button>()->setInteractable(false);
    bar->setValue(0.9f);
    frames(1);
    EXPECT_EQ(clickableItem(), 0);
    EXPECT_EQ(image(0).color(), kOpaque);
    EXPECT_EQ(menu->centredPicture(), &picture(0));
    frames(200);
    EXPECT_NEAR(scale(0).x, 1.0f, 1e-4f);
    EXPECT_NEAR(bar->value(), 0.0f, 1e-4f);  // glides to its slot at the start

    // Wherever a swipe leaves the bar, the one item stays centred and opens.
    swipeTo(0.7f);
    EXPECT_EQ(clickableItem(), 0);
    menu->ClickBook();
    frames(200);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(SwipeMenu, NoItemsDoNothingAndClickBookOpensNoBook) {
    build(0);
    frames(1);
    swipeTo(0.6f);
    frames(3);
    EXPECT_FLOAT_EQ(bar->value(), 0.6f);  // no slot to glide to

    // With no centred item the carousel still locks, but no book opens; resetUI frees it.
    menu->ClickBook();
    EXPECT_FALSE(view->enabled());
    EXPECT_FALSE(group->interactable());
    frames(200);
    EXPECT_TRUE(opening.empty());
    EXPECT_TRUE(opened.empty());
    menu->resetUI();
    EXPECT_TRUE(view->enabled());
    EXPECT_TRUE(group->interactable());
    frames(100);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SwipeMenu, ResetPageScrollRemovesEveryItemUntilTheNextStart) {
    build(3);
    frames(2);
    swipeTo(0.8f);
    menu->resetPageScroll();
    EXPECT_EQ(content->childCount(), 0u);
    EXPECT_EQ(bar->value(), 0.0f);
    EXPECT_EQ(menu->scrollPosition(), 0.0f);
    EXPECT_TRUE(menu->slots().empty());
    frames(2);
    EXPECT_EQ(engine.find("Content/Item 0"), nullptr);
    EXPECT_EQ(bar->value(), 0.0f);

    // The topic menu adds new items and starts the carousel again after each one.
    addItem();
    menu->Start();
    addItem();
    menu->Start();
    frames(1);
    EXPECT_THAT(menu->slots(), ElementsAre(0.0f, 1.0f));
    EXPECT_EQ(clickableItem(), 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SwipeMenu, ItemsRemovedWithoutANewStartLeaveTheirSlotsIdle) {
    build(3);
    frames(2);
    swipeTo(1.0f);
    engine.destroy(item(2));
    engine.destroy(item(1));
    frames(5);
    // Slot 2 is chosen but its item is gone: nothing to centre, nothing fails.
    EXPECT_EQ(content->childCount(), 1u);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SwipeMenu, OperationsAreBindableByName) {
    build(2);
    for (const char* op : {"ClickBook", "resetUI", "resetPageScroll"})
        EXPECT_TRUE(menu->hasMethod(op)) << op;
    frames(1);
    menu->invokeMethod("resetPageScroll", {});
    EXPECT_EQ(content->childCount(), 0u);
}

// The carousel under a real scroll view on a screen-overlay canvas: three 400 px items
// on a 1200 px strip behind a 400 px view (x 340 to 740), so item i is centred in the
// view when the bar reads i / 2.
class SwipeMenuOnCanvas : public UiTest {
protected:
    SwipeMenuOnCanvas()
        : viewObject(box("View", canvas, {540, 960}, {400, 400})),
          strip(object("Content", &viewObject)) {
        SceneObject& barObject = object("Bar", &canvas);
        bar = &barObject.addComponent<Scrollbar>();
        auto& rt = RectTransform::of(strip);
        rt.setSize({1200, 400});
        rt.setPivot({0, 0.5f});
        strip.transform().setLocalPosition({-200, 0, 0});
        view = &viewObject.addComponent<ScrollView>();
        view->setContent(&rt);
        view->setHorizontalScrollbar(bar);
        view->setVertical(false);
        strip.addComponent<CanvasGroup>();
        for (int i = 0; i < 3; ++i) {
            SceneObject& item = object("Item " + std::to_string(i), &strip);
            RectTransform::of(item).setSize({400, 400});
            item.transform().setLocalPosition({200.0f + 400.0f * i, 0, 0});
            item.addComponent<Image>();
            item.addComponent<Button>().onClick().addListener([this, i] {
                clicks.push_back(i);
                menu->ClickBook();
            });
            SceneObject& pic = box("Picture", item, {0, 0}, {300, 300});
            pic.transform().setLocalPosition({0, 0, 0});
            pic.getComponent<Image>()->setRaycastTarget(false);
        }
        menu = &strip.addComponent<swipe_menu>();
        menu->scrollbar = barObject;
        menu->scrollRect = view;
        menu->OnChange.addListener([this] { ++changes; });
        menu->BookOpened.addListener([this] { ++opened; });
        frames(2);
    }

    SceneObject& viewObject;
    SceneObject& strip;
    Scrollbar* bar = nullptr;
    ScrollView* view = nullptr;
    swipe_menu* menu = nullptr;
    std::vector<int> clicks;
    int changes = 0;
    int opened = 0;
};

TEST_F(SwipeMenuOnCanvas, ASwipeSnapsToTheNearestItemWhichAloneTakesTheClick) {
    drag({700, 960}, {420, 960}, 4);  // 280 px of 800: the bar reads 0.35
    EXPECT_EQ(changes, 1);
    frames(200);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-3f);
    EXPECT_NEAR(strip.transform().localPosition().x, -600.0f, 1.0f);

    tap({540, 960});  // the middle item, now in the view
    EXPECT_THAT(clicks, ElementsAre(1));
    EXPECT_EQ(changes, 1);  // a tap is no swipe
    EXPECT_FALSE(view->enabled());
    frames(200);
    EXPECT_EQ(opened, 1);

    // While the book is open, pressing elsewhere reaches nothing.
    tap({200, 960});
    EXPECT_THAT(clicks, ElementsAre(1));
}

}  // namespace
}  // namespace arl::testing
