#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/vertical_layout_group.h"
#include "support/case_names.h"
#include "support/ui_fixture.h"

namespace arl::testing {
namespace {

using Alignment = VerticalLayoutGroup::Alignment;

// A 400 x 600 list centred on the screen, padding left 10, right 20, top 30, bottom 40,
// spacing 5, and three children of heights 50, 100 and 20.
class UiLayout : public UiTest {
public:
    UiLayout() : list(object("List", &canvas)) {
        RectTransform::of(list).setSize({400, 600});
        layout = &list.addComponent<VerticalLayoutGroup>();
        layout->setPadding({10, 20, 30, 40});
        layout->setSpacing(5);
        for (glm::vec2 size : {glm::vec2(100, 50), glm::vec2(200, 100), glm::vec2(50, 20)}) {
            SceneObject& item = object("Item", &list);
            RectTransform::of(item).setSize(size);
            items.push_back(&item);
        }
    }
    glm::vec2 local(std::size_t i) const {
        return glm::vec2(items[i]->transform().localPosition());
    }

    SceneObject& list;
    VerticalLayoutGroup* layout = nullptr;
    std::vector<SceneObject*> items;
};

TEST_F(UiLayout, PlacesTheChildrenOneUnderAnotherFromTheTop) {
    frames(2);  // the group lays out after the updates of its first frame
    // Tops at 300 - 30 = 270, then 270 - 50 - 5 = 215, then 215 - 100 - 5 = 110.
    EXPECT_EQ(local(0), glm::vec2(-140, 245));
    EXPECT_EQ(local(1), glm::vec2(-90, 165));
    EXPECT_EQ(local(2), glm::vec2(-165, 100));
    // On the screen: the list's top-left corner is at (340, 1260).
    EXPECT_EQ(items[0]->transform().position(), glm::vec3(400, 1205, 0));
}

struct AlignCase {
    const char* name;
    Alignment alignment;
    glm::vec2 first;  // where the first child's centre goes
};

class UiLayoutAlignment : public UiLayout, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(UiLayoutAlignment, FirstChild) {
    layout->setChildAlignment(GetParam().alignment);
    layout->layoutNow();
    EXPECT_EQ(local(0), GetParam().first);
}

// Inner width 370, the child is 100 wide; inner height 530, the stack is 180 high.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiLayoutAlignment,
    ::testing::Values(AlignCase{"UpperLeft", Alignment::UpperLeft, {-140, 245}},
                      AlignCase{"UpperCenter", Alignment::UpperCenter, {-5, 245}},
                      AlignCase{"UpperRight", Alignment::UpperRight, {130, 245}},
                      AlignCase{"MiddleCenter", Alignment::MiddleCenter, {-5, 70}},
                      AlignCase{"LowerRight", Alignment::LowerRight, {130, -105}}),
    CaseName{});

TEST_F(UiLayout, PivotsAndHiddenChildrenAreTakenIntoAccount) {
    RectTransform::of(*items[0]).setPivot({0, 1});  // placed by its top-left corner
    items[1]->setActive(false);
    layout->layoutNow();
    EXPECT_EQ(local(0), glm::vec2(-190, 270));
    EXPECT_EQ(local(2), glm::vec2(-165, 205));  // straight under the first
}

TEST_F(UiLayout, LaysOutAgainOnlyWhenTheChildrenChange) {
    frames(2);
    items[0]->transform().setLocalPosition({347.1f, 0, 0});  // a slide moves it
    frames(2);
    EXPECT_EQ(local(0), glm::vec2(347.1f, 0));  // left where the slide put it

    SceneObject& added = object("Added", &list);
    RectTransform::of(added).setSize({10, 10});
    frames(1);
    EXPECT_EQ(local(0), glm::vec2(-140, 245));  // a new child brings a new layout
    EXPECT_EQ(glm::vec2(added.transform().localPosition()), glm::vec2(-185, 100 - 10 - 5 - 5));

    engine.destroy(*items[1]);  // gone at once for the count
    frames(1);
    EXPECT_EQ(local(2), glm::vec2(-165, 205));

    RectTransform::of(*items[0]).setSize({100, 70});  // a resize too
    frames(1);
    EXPECT_EQ(local(2), glm::vec2(-165, 185));
}

TEST_F(UiLayout, ADisabledGroupLeavesTheChildrenAloneUntilEnabled) {
    layout->setEnabled(false);
    frames(2);
    EXPECT_EQ(local(0), glm::vec2(0, 0));  // where they were made
    items[0]->transform().setLocalPosition({540, 0, 0});
    layout->setEnabled(true);  // enabling lays out after the updates of that frame
    frames(1);
    EXPECT_EQ(local(0), glm::vec2(-140, 245));
}

}  // namespace
}  // namespace arl::testing
