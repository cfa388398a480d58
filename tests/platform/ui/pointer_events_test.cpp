/*
 * Checks which UI element hears a press, drag or click, and in what order the calls come. The
 * fixtures put boxes at known screen positions on a canvas, and small recording components or a
 * shared journal note what arrives. Hit tests ask the dispatcher directly and run no frame; event
 * tests queue input in script() and then run one frame per queued step before they look at the
 * records. An event starts at the topmost element under the pointer and climbs its parents to the
 * nearest handler, so siblings, ancestors, groups and canvases are arranged to steer that path.
 * The button tests add a second condition, the interactable state of the button and its groups.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/pointer_dispatcher.h"
#include "platform/ui/text.h"
#include "support/case_names.h"
#include "support/ui_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Handles the click and nothing else, so presses and drags on its object are left to handlers
// further up the parent chain.
struct ClickOnly : Behaviour, PointerClickHandler {
    static constexpr std::string_view kTypeName = "ClickOnly";
    int clicks = 0;
    void onPointerClick(PointerEventData&) override { ++clicks; }
};

// Takes drags but neither presses nor clicks. Begin and end record the position while each step
// records the delta, so one list shows both where a drag ran and how far each step went.
struct DragOnly : Behaviour, BeginDragHandler, DragHandler, EndDragHandler {
    static constexpr std::string_view kTypeName = "DragOnly";
    std::vector<std::string> seen;
    void onBeginDrag(PointerEventData& d) override {
        seen.push_back("begin " + logValue(d.position));
    }
    void onDrag(PointerEventData& d) override { seen.push_back("drag " + logValue(d.delta)); }
    void onEndDrag(PointerEventData& d) override { seen.push_back("end " + logValue(d.position)); }
};

// Fails on every press, to show that an exception stays with the handler that threw it.
struct Throwing : Behaviour, PointerDownHandler {
    static constexpr std::string_view kTypeName = "Throwing";
    void onPointerDown(PointerEventData&) override { throw std::runtime_error("handler failed"); }
};

// Back (300, 300) 400 x 400, with Child (250, 250) 100 x 100; Front, a later sibling of
// Back, at (450, 450) 200 x 200.
class PointerTopmost : public UiTest {
public:
    // Positions are centres in screen pixels, for the child too. Back covers 100 to 500 on both
    // axes, Child 200 to 300 and Front 350 to 550, so (450, 450) lies in both Back and Front. The
    // cases below depend on that overlap.
    PointerTopmost()
        : back(box("Back", canvas, {300, 300}, {400, 400})),
          child(box("Child", back, {250, 250}, {100, 100})),
          front(box("Front", canvas, {450, 450}, {200, 200})) {}

    // Turns a null result into the word "nothing", so a miss can be compared like a name.
    std::string under(glm::vec2 p) {
        SceneObject* o = engine.pointerEvents().objectUnder(p);
        return o ? o->name() : "nothing";
    }

    // Keep this order: members are initialised as declared, and child is built with back as its
    // parent.
    SceneObject& back;
    SceneObject& child;
    SceneObject& front;
};

TEST_F(PointerTopmost, LaterSiblingsAndChildrenAreOnTop) {
    EXPECT_EQ(under({250, 250}), "Child");  // a child over its parent
    EXPECT_EQ(under({450, 450}), "Front");  // a later sibling over an earlier one
    EXPECT_EQ(under({150, 150}), "Back");
    EXPECT_EQ(under({499, 499}), "Front");  // edges belong to the rectangle
    EXPECT_EQ(under({900, 900}), "nothing");
}

struct TopmostCase {
    const char* name;
    // Gets the whole fixture and runs outside the class, so the members it touches have to stay
    // public.
    std::function<void(PointerTopmost&)> change;
    const char* at450;  // what is under (450, 450) afterwards
};

class PointerTopmostCases : public PointerTopmost,
                            public ::testing::WithParamInterface<TopmostCase> {};

TEST_P(PointerTopmostCases, WhatIsUnderThePointer) {
    // No frame runs between the change and the query, so the hit test must see the new state at
    // once.
    GetParam().change(*this);
    EXPECT_EQ(under({450, 450}), GetParam().at450);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PointerTopmostCases,
    ::testing::Values(
        TopmostCase{"Unchanged", [](PointerTopmost&) {}, "Front"},
        TopmostCase{"InactiveObject", [](PointerTopmost& fx) { fx.front.setActive(false); },
                    "Back"},
        TopmostCase{"DisabledImage",
                    [](PointerTopmost& fx) { fx.front.getComponent<Image>()->setEnabled(false); },
                    "Back"},
        TopmostCase{
            "NotARaycastTarget",
            [](PointerTopmost& fx) { fx.front.getComponent<Image>()->setRaycastTarget(false); },
            "Back"},
        TopmostCase{"GroupLetsRaycastsThrough",
                    [](PointerTopmost& fx) {
                        // The group sits on Front itself, so a group also covers the object that
                        // carries it. The ray goes on to Back.
                        fx.front.addComponent<CanvasGroup>().setBlocksRaycasts(false);
                    },
                    "Back"},
        TopmostCase{"DisabledGroupCountsForNothing",
                    [](PointerTopmost& fx) {
                        // The group is told to let raycasts through and then disabled: the setting
                        // must stop having an effect, and Front is hit as if it had no group.
                        auto& g = fx.front.addComponent<CanvasGroup>();
                        g.setBlocksRaycasts(false);
                        g.setEnabled(false);
                    },
                    "Front"},
        TopmostCase{"FrontMovedFirst", [](PointerTopmost& fx) { fx.front.setAsFirstSibling(); },
                    "Back"},
        TopmostCase{"DisabledCanvas",
                    [](PointerTopmost& fx) { fx.canvas.getComponent<Canvas>()->setEnabled(false); },
                    "nothing"},
        // A canvas made later is drawn over an earlier one of the same order; a higher
        // order wins whatever the order they were made in.
        TopmostCase{"LaterCanvas",
                    [](PointerTopmost& fx) {
                        // Covers 425 to 475 on both axes, so the tested point is inside it.
                        fx.box("Overlay", fx.makeCanvas("Second"), {450, 450}, {50, 50});
                    },
                    "Overlay"},
        TopmostCase{"LowerOrderCanvas",
                    [](PointerTopmost& fx) {
                        // Order -1 puts this canvas below the fixture's although it was made
                        // later.
                        fx.box("Under", fx.makeCanvas("Second", -1), {450, 450}, {50, 50});
                    },
                    "Front"},
        TopmostCase{"TextsCountToo",
                    [](PointerTopmost& fx) {
                        // No position is set, so the label stays at the centre of Front, which is
                        // the tested point.
                        SceneObject& label = fx.object("Label", &fx.front);
                        RectTransform::of(label).setSize({20, 20});
                        label.addComponent<Text>().setText("Hi");
                    },
                    "Label"},
        TopmostCase{"ObjectsOffCanvasAreNotDrawn",
                    [](PointerTopmost& fx) {
                        // Has no canvas above it. Its size reaches 1000 px each way from its
                        // centre, so lack of area is not what keeps it from being hit.
                        SceneObject& loose = fx.object("Loose");
                        RectTransform::of(loose).setSize({2000, 2000});
                        loose.addComponent<Image>();
                    },
                    "Front"}),
    CaseName{});

TEST_F(PointerTopmost, EventsGoToTheNearestHandlerAtOrAboveTheHitElement) {
    // Without the third argument the journal holds just names and events, with no positions.
    addPointerLog(back, journal);
    auto& frontClicks = front.addComponent<ClickOnly>();
    tap({250, 250});  // on Child, which has no handler: Back takes it
    // Front has no press handler, yet Back does not hear the press: the search climbs parents, and
    // Back is a sibling.
    tap({450, 450});  // on Front: its own handler; Back, behind it, hears nothing
    EXPECT_THAT(journal, ElementsAre("Back.down", "Back.up", "Back.click"));
    EXPECT_EQ(frontClicks.clicks, 1);
    frontClicks.setEnabled(false);  // a disabled handler is passed over: Canvas has none
    tap({450, 450});
    EXPECT_EQ(frontClicks.clicks, 1);
    EXPECT_EQ(journal.size(), 3u);
}

class PointerDrag : public UiTest {};

// The move to 105 is 5 px from the press, too short for a drag. The move to 112 makes it 12 px, so
// begin and the first drag come in the same frame, both with delta 112 - 105 = 7, measured from
// the previous position and not from the press. On release the order is up, click, end.
TEST_F(PointerDrag, BeginDragAndEndWithPositionsAndDeltas) {
    SceneObject& target = box("Target", canvas, {100, 100}, {100, 100});
    addPointerLog(target, journal, true);
    // The drag begins once the press is 10 px from where it began.
    script().pointerDown({100, 100});
    script().nextFrame().pointerMove({105, 100});
    script().nextFrame().pointerMove({112, 100});
    script().nextFrame().pointerMove({112, 100});  // no movement: no drag step
    script().nextFrame().pointerMove({130, 90});
    script().nextFrame().pointerUp({130, 90});
    // One frame for each of the six scripted steps.
    frames(6);
    EXPECT_THAT(journal, ElementsAre("Target.down (100.00, 100.00) (0.00, 0.00)",
                                     "Target.begin (112.00, 100.00) (7.00, 0.00)",
                                     "Target.drag (112.00, 100.00) (7.00, 0.00)",
                                     "Target.drag (130.00, 90.00) (18.00, -10.00)",
                                     "Target.up (130.00, 90.00) (0.00, 0.00)",
                                     // still over the element that took the press
                                     "Target.click (130.00, 90.00) (0.00, 0.00)",
                                     "Target.end (130.00, 90.00) (0.00, 0.00)"));
}

// Plain has no drag handler, so the drag climbs to List, and that takes the press away from Plain.
// The two steps go 300, 350, 400: the first already passes the threshold, so begin is reported at
// 350 together with a delta of 50.
TEST_F(PointerDrag, ADragTakenAboveCancelsThePressWithoutAClick) {
    SceneObject& list = box("List", canvas, {500, 500}, {600, 600});
    auto& dragger = list.addComponent<DragOnly>();
    SceneObject& item = box("Plain", list, {300, 300}, {100, 100});
    auto& clicks = item.addComponent<ClickOnly>();
    drag({300, 300}, {400, 300}, 2);
    EXPECT_EQ(clicks.clicks, 0);
    EXPECT_THAT(dragger.seen, ElementsAre("begin (350.00, 300.00)", "drag (50.00, 0.00)",
                                          "drag (50.00, 0.00)", "end (400.00, 300.00)"));
    tap({300, 300});  // without a drag the press clicks
    EXPECT_EQ(clicks.clicks, 1);
}

// There is no move between press and release. The release itself carries the 300 px jump, so begin
// and drag are sent before the up. B, under the pointer at that moment, hears nothing.
TEST_F(PointerDrag, ReleasingOffThePressedElementDoesNotClick) {
    addPointerLog(box("A", canvas, {100, 100}, {100, 100}), journal);
    addPointerLog(box("B", canvas, {400, 100}, {100, 100}), journal);
    script().pointerDown({100, 100}).nextFrame().pointerUp({400, 100});
    frames(2);
    // A drag began (the pointer moved past the threshold) and the up went to A.
    EXPECT_THAT(journal, ElementsAre("A.down", "A.begin", "A.drag", "A.up", "A.end"));
}

// Both fingers land in one frame and lift in reverse order. Each release must find the element its
// own finger pressed, so the presses cannot share state.
TEST_F(PointerDrag, EachFingerIsItsOwnPointer) {
    addPointerLog(box("Left", canvas, {200, 200}, {100, 100}), journal);
    addPointerLog(box("Right", canvas, {800, 200}, {100, 100}), journal);
    script().touchBegin(0, {200, 200}).touchBegin(1, {800, 200});
    script().nextFrame().touchEnd(1, {800, 200});
    script().nextFrame().touchEnd(0, {200, 200});
    frames(3);
    EXPECT_THAT(journal, ElementsAre("Left.down", "Right.down", "Right.up", "Right.click",
                                     "Left.up", "Left.click"));
}

// The element still gets its up, so whatever it began on the press can be undone, but no click
// follows.
TEST_F(PointerDrag, ACancelledTouchEndsThePressWithoutAClick) {
    addPointerLog(box("A", canvas, {100, 100}, {100, 100}), journal);
    script().touchBegin(0, {100, 100}).nextFrame().touchCancel(0);
    frames(2);
    EXPECT_THAT(journal, ElementsAre("A.down", "A.up"));
}

// Both components on A handle the same press. The exception must not cost the log its down, nor
// the up and click that follow.
TEST_F(PointerDrag, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    SceneObject& a = box("A", canvas, {100, 100}, {100, 100});
    a.addComponent<Throwing>();
    addPointerLog(a, journal);
    tap({100, 100});
    EXPECT_THAT(journal, ElementsAre("A.down", "A.up", "A.click"));
    // ASSERT rather than EXPECT, since the next line reads the first entry and the list could be
    // empty.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], ::testing::HasSubstr("handler failed [Throwing.onPointerDown"));
}

class PointerButtons : public UiTest {
protected:
    // The button covers x 440 to 640 and y 920 to 1000. Its listener counts in the fixture, so a
    // test reads clicks without asking the button.
    PointerButtons() : buttonObject(box("Play", canvas, {540, 960}, {200, 80})) {
        button = &buttonObject.addComponent<Button>();
        button->onClick().addListener([this] { ++clicks; });
    }
    SceneObject& buttonObject;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(PointerButtons, ATapOrPrimaryClickClicksTheButton) {
    tap({540, 960});
    EXPECT_EQ(clicks, 1);
    // A finger with another id, away from the centre but still inside the rectangle, clicks just
    // as well.
    script().touchBegin(4, {600, 980}).nextFrame().touchEnd(4, {600, 980});
    frames(2);
    EXPECT_EQ(clicks, 2);
    script().pointerDown({540, 960}, MouseButton::Secondary).nextFrame();
    script().pointerUp({540, 960}, MouseButton::Secondary);
    frames(2);
    EXPECT_EQ(clicks, 2);  // only the primary button clicks
    tap({100, 100});       // not on the button
    EXPECT_EQ(clicks, 2);
}

struct GroupCase {
    const char* name;
    // Takes the objects as arguments because the fixture's own members are protected and a lambda
    // outside the class could not reach them.
    std::function<void(SceneObject& panel, SceneObject& buttonObject, Button&)> set;
    bool clicks;
};

class PointerButtonGroups : public PointerButtons,
                            public ::testing::WithParamInterface<GroupCase> {};

// The handler on the canvas is the next one up from the button. Its count staying at 0 shows that
// a button which may not be clicked still consumes the click, unlike a disabled one.
TEST_P(PointerButtonGroups, AClickNeedsEveryGroupAboveInteractable) {
    // Canvas > Panel > Play: move the button under a panel first.
    SceneObject& panel = object("Panel", &canvas);
    RectTransform::of(panel);
    buttonObject.setParent(&panel);
    auto& behind = canvas.addComponent<ClickOnly>();
    GetParam().set(panel, buttonObject, *button);
    tap({540, 960});
    // Check the count before calling click() below, which can raise it again through the listener.
    EXPECT_EQ(clicks, GetParam().clicks ? 1 : 0);
    EXPECT_EQ(button->click(), GetParam().clicks);  // a click from code obeys the same rule
    EXPECT_EQ(behind.clicks, 0);  // a refused click is not passed on to what is behind
}

INSTANTIATE_TEST_SUITE_P(
    Rule, PointerButtonGroups,
    ::testing::Values(
        GroupCase{"NoGroups", [](SceneObject&, SceneObject&, Button&) {}, true},
        GroupCase{"ButtonNotInteractable",
                  [](SceneObject&, SceneObject&, Button& b) { b.setInteractable(false); }, false},
        GroupCase{"GroupOnParentNotInteractable",
                  [](SceneObject& p, SceneObject&, Button&) {
                      p.addComponent<CanvasGroup>().setInteractable(false);
                  },
                  false},
        GroupCase{"GroupOnButtonNotInteractable",
                  [](SceneObject&, SceneObject& o, Button&) {
                      // The rule includes a group on the button's own object, not just those on
                      // its parents.
                      o.addComponent<CanvasGroup>().setInteractable(false);
                  },
                  false},
        GroupCase{"InnerGroupIgnoresTheOuterOne",
                  [](SceneObject& p, SceneObject& o, Button&) {
                      // The outer group forbids clicks, but the inner one cuts the climb short.
                      // Nothing else is set on the inner group, so it allows them by default.
                      p.addComponent<CanvasGroup>().setInteractable(false);
                      o.addComponent<CanvasGroup>().setIgnoreParentGroups(true);
                  },
                  true},
        GroupCase{"DisabledGroup",
                  [](SceneObject& p, SceneObject&, Button&) {
                      auto& g = p.addComponent<CanvasGroup>();
                      g.setInteractable(false);
                      g.setEnabled(false);
                  },
                  true},
        GroupCase{"InteractableAgain",
                  [](SceneObject& p, SceneObject&, Button&) {
                      auto& g = p.addComponent<CanvasGroup>();
                      g.setInteractable(false);
                      g.setInteractable(true);
                  },
                  true}),
    CaseName{});

// A disabled button is skipped in the search for a handler, so the click climbs to the canvas.
TEST_F(PointerButtons, ADisabledButtonPassesTheClickOn) {
    auto& behind = canvas.addComponent<ClickOnly>();
    button->setEnabled(false);
    tap({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behind.clicks, 1);
}

// Opens a link when pressed, as a contact element does.
struct OpensOnPress : Behaviour, PointerDownHandler {
    static constexpr std::string_view kTypeName = "OpensOnPress";
    void onPointerDown(PointerEventData&) override { engine().application().openURL("tel://1"); }
};

// The link is opened in the frame of the press, while the pointer is still down. Dragging off and
// releasing at (700, 700) adds no second entry; the one that appears later comes from the new tap.
TEST_F(PointerButtons, APressActsBeforeTheRelease) {
    box("Call", canvas, {200, 200}, {100, 100}).addComponent<OpensOnPress>();
    script().pointerDown({200, 200});
    frames(1);
    EXPECT_THAT(engine.application().openedUrls(), ElementsAre("tel://1"));
    script().pointerMove({700, 700}).nextFrame().pointerUp({700, 700});  // dragged off
    frames(2);
    tap({200, 200});
    EXPECT_THAT(engine.application().openedUrls(), ElementsAre("tel://1", "tel://1"));
}

struct ClickReader : Behaviour {
    static constexpr std::string_view kTypeName = "ClickReader";
    int* clicks = nullptr;
    std::vector<int> seen;
    void Update() override { seen.push_back(*clicks); }
};

// Pointer events come before the frame's updates, which see the click done.
TEST_F(PointerButtons, EventsReachTheElementDuringTheInputMomentOfTheFrame) {
    auto& r = object("R").addComponent<ClickReader>();
    // Must be set before the first frame, because Update reads through the pointer.
    r.clicks = &clicks;
    frames(1);
    script().pointerDown({540, 960}).nextFrame().pointerUp({540, 960});
    frames(2);
    // One entry per frame: the idle frame, the press, the release. The last is 1 because the click
    // was delivered before that frame's Update; had it come afterwards, the entry would be 0.
    EXPECT_THAT(r.seen, ElementsAre(0, 0, 1));
    EXPECT_THAT(errors(), IsEmpty());
}

// A group that lets raycasts through lets its children's through too, unless a child's
// own group ignores the groups above it.
TEST_F(PointerTopmost, AGroupIgnoringItsParentsBlocksRaycastsAgain) {
    // Child lies inside Back and inherits the setting, so neither is hit at (250, 250).
    back.addComponent<CanvasGroup>().setBlocksRaycasts(false);
    EXPECT_EQ(under({250, 250}), "nothing");
    // The new group blocks raycasts by default and no longer looks at the one on Back, so Child is
    // hit again. The point (150, 150) is in Back alone and stays open.
    child.addComponent<CanvasGroup>().setIgnoreParentGroups(true);
    EXPECT_EQ(under({250, 250}), "Child");
    EXPECT_EQ(under({150, 150}), "nothing") << "its parent still lets them through";
}

}  // namespace
}  // namespace arl::testing
