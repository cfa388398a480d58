#include <gtest/gtest.h>

#include "platform/ui/joystick.h"
#include "support/case_names.h"
#include "support/ui_fixture.h"

namespace arl::testing {
namespace {

// A 200 x 200 stick centred on (300, 400): 100 px from the centre is a full push.
class JoystickTest : public UiTest {
public:
    JoystickTest() : stick(box("Stick", canvas, kCentre, {200, 200}).addComponent<Joystick>()) {}

    static constexpr glm::vec2 kCentre{300, 400};

    void expectValue(glm::vec2 expected) {
        EXPECT_NEAR(stick.value().x, expected.x, 1e-5f);
        EXPECT_NEAR(stick.value().y, expected.y, 1e-5f);
    }

    Joystick& stick;
};

struct DragCase {
    std::string name;
    glm::vec2 to;  // from the centre
    glm::vec2 value;
};

class JoystickDrag : public JoystickTest, public ::testing::WithParamInterface<DragCase> {};

// Dragged from the centre the value follows the pointer, its length kept within 1; the
// release puts it back at rest.
TEST_P(JoystickDrag, FollowsThePointerUntilReleased) {
    const DragCase& c = GetParam();
    script().pointerDown(kCentre);
    for (int i = 1; i <= 4; ++i) script().nextFrame().pointerMove(kCentre + c.to * (i / 4.0f));
    frames(5);
    expectValue(c.value);
    script().pointerUp(kCentre + c.to);
    frames(1);
    expectValue({0, 0});
}

INSTANTIATE_TEST_SUITE_P(Cases, JoystickDrag,
                         ::testing::Values(DragCase{"HalfRight", {50, 0}, {0.5f, 0}},
                                           DragCase{"FullDown", {0, -100}, {0, -1}},
                                           DragCase{"PastTheEdgeIsClamped", {0, 300}, {0, 1}},
                                           DragCase{"DiagonalPastTheCornerHasLengthOne",
                                                    {100, 100},
                                                    {0.70710677f, 0.70710677f}},
                                           DragCase{"SmallPushUpLeft", {-30, 40}, {-0.3f, 0.4f}}),
                         CaseName());

// A press away from the centre counts at once; a second finger elsewhere on the screen
// neither moves nor releases it; the finger that pressed does.
TEST_F(JoystickTest, OnlyThePressThatBeganOnItMovesIt) {
    script().touchBegin(0, kCentre + glm::vec2(0, 50));
    frames(1);
    expectValue({0, 0.5f});
    script().touchBegin(1, {900, 1500}).nextFrame().touchMove(1, {700, 1500});
    script().nextFrame().touchEnd(1, {700, 1500});
    frames(3);
    expectValue({0, 0.5f});
    script().touchMove(0, kCentre + glm::vec2(-80, 0));
    frames(1);
    expectValue({-0.8f, 0});
    script().touchEnd(0, kCentre + glm::vec2(-80, 0));
    frames(1);
    expectValue({0, 0});
}

TEST_F(JoystickTest, DisablingItPutsItAtRest) {
    script().pointerDown(kCentre + glm::vec2(60, 0));
    frames(1);
    expectValue({0.6f, 0});
    stick.setEnabled(false);
    expectValue({0, 0});
}

// A second finger pressing on the stick while the first holds it takes nothing over: its
// moves and its lift leave the first finger's value.
TEST_F(JoystickTest, ASecondFingerOnTheStickDoesNotTakeItOver) {
    script().touchBegin(0, kCentre + glm::vec2(50, 0));
    frames(1);
    script().touchBegin(1, kCentre + glm::vec2(0, -20)).nextFrame().touchMove(1, kCentre);
    frames(2);
    expectValue({0.5f, 0});
    script().touchEnd(1, kCentre);
    frames(1);
    expectValue({0.5f, 0});
    script().touchMove(0, kCentre + glm::vec2(0, 30));
    frames(1);
    expectValue({0, 0.3f});
}

}  // namespace
}  // namespace arl::testing
