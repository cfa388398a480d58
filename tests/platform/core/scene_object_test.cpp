/*
 * Exercises scene objects as a tree and as holders of components. The tests build small
 * hierarchies with the fixture, then change activity, order, parents or components and check what
 * lookups and references give afterwards. Destruction takes two steps here: a component stops
 * being found as soon as engine.destroy is called, and a frame is run before the tests count what
 * is left or follow references to a destroyed object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

struct Holder : Behaviour {
    static constexpr std::string_view kTypeName = "Holder";
    Ref<Image> picture;
    // The name given here is the one the missing reference error quotes.
    void describe(Reflector& r) override { r("picture", picture); }
};

using ::testing::ElementsAre;

std::vector<std::string> childNames(const SceneObject& o) {
    std::vector<std::string> names;
    for (auto* c : o.children()) names.push_back(c->name());
    return names;
}

class SceneObjects : public EngineTest {};

TEST_F(SceneObjects, EffectiveActivityFollowsTheParents) {
    SceneObject& a = object("A");
    SceneObject& b = object("B", &a);
    SceneObject& c = object("C", &b);
    b.setActive(false);
    EXPECT_TRUE(a.activeInHierarchy());
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_FALSE(c.activeInHierarchy());
    // Switching off a parent leaves the child's own flag set, which is why C comes back without
    // being set active itself.
    EXPECT_TRUE(c.activeSelf());
    a.setActive(false);
    b.setActive(true);
    // B is on again, but A, further up, is still off; every ancestor has to be active.
    EXPECT_FALSE(c.activeInHierarchy());
    a.setActive(true);
    EXPECT_TRUE(c.activeInHierarchy());
}

TEST_F(SceneObjects, SiblingOrderMovesToFirstOrLast) {
    SceneObject& p = object("P");
    SceneObject& a = object("A", &p);
    object("B", &p);
    SceneObject& c = object("C", &p);
    c.setAsFirstSibling();
    EXPECT_THAT(childNames(p), ElementsAre("C", "A", "B"));
    a.setAsLastSibling();
    EXPECT_THAT(childNames(p), ElementsAre("C", "B", "A"));
    EXPECT_EQ(a.siblingIndex(), 2);
    EXPECT_EQ(&p.child(0), &c);
    // Three children have indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(p.child(3), std::out_of_range);
}

TEST_F(SceneObjects, ReparentingRefusesCyclesAndKeepsWorldPlacementOnRequest) {
    SceneObject& a = object("A");
    SceneObject& b = object("B", &a);
    // B is already below A, so this would close a loop. A refused call returns false and leaves
    // the tree as it was.
    EXPECT_FALSE(a.setParent(&b));
    EXPECT_FALSE(a.setParent(&a));
    EXPECT_EQ(a.parent(), nullptr);

    SceneObject& moved = object("M");
    a.transform().setPosition({10, 0, 0});
    moved.transform().setPosition({1, 2, 3});
    // With true the world position stays and the local one is recomputed: 1 - 10 = -9 under a
    // parent at x = 10.
    ASSERT_TRUE(moved.setParent(&a, true));
    EXPECT_NEAR(moved.transform().position().x, 1.0f, 1e-5);
    EXPECT_NEAR(moved.transform().localPosition().x, -9.0f, 1e-5);
    // With false the local position is carried over unchanged to the new parent.
    ASSERT_TRUE(moved.setParent(&b, false));
    EXPECT_NEAR(moved.transform().localPosition().x, -9.0f, 1e-5);
    EXPECT_THAT(childNames(a), ElementsAre("B"));
}

TEST_F(SceneObjects, FindGivesActiveObjectsByNameOrPath) {
    SceneObject& canvas = object("Canvas");
    SceneObject& panel = object("Panel", &canvas);
    SceneObject& title = object("Title", &panel);
    EXPECT_EQ(engine.find("Canvas"), &canvas);
    EXPECT_EQ(engine.find("Canvas/Panel/Title"), &title);
    EXPECT_EQ(canvas.findChild("Panel/Title"), &title);
    panel.setActive(false);
    EXPECT_EQ(engine.find("Canvas/Panel/Title"), nullptr);
    EXPECT_EQ(canvas.findChild("Panel/Title"), &title);  // inactive children are still there
    EXPECT_EQ(engine.find("Nothing"), nullptr);
}

TEST_F(SceneObjects, ComponentLookups) {
    SceneObject& a = object("A");
    SceneObject& first = object("First", &a);
    SceneObject& second = object("Second", &a);
    auto& deep = second.addComponent<Image>();
    // Only the object itself and its first child are searched, so the image on the second child is
    // not found.
    EXPECT_EQ(a.getComponentHereOrInFirstChild<Image>(), nullptr);
    auto& inFirst = first.addComponent<Image>();
    EXPECT_EQ(a.getComponentHereOrInFirstChild<Image>(), &inFirst);
    first.setActive(false);
    // The inactive first child is skipped unless inactive objects are asked for; then it wins by
    // coming earlier.
    EXPECT_EQ(a.getComponentInChildren<Image>(), &deep);
    EXPECT_EQ(a.getComponentInChildren<Image>(true), &inFirst);
    std::vector<Image*> all;
    a.getComponentsInChildren<Image>(all, true);
    EXPECT_EQ(all.size(), 2u);
}

// Lookups by kind are kept between calls: each still gives the first component of its
// kind (derived kinds included) that is not waiting to be destroyed, as components are
// added and destroyed.
TEST_F(SceneObjects, ALookupByKindFollowsTheComponentsAsTheyComeAndGo) {
    SceneObject& o = object("O");
    // Asking before anything is added makes a kept "none" answer possible, which adding the image
    // must then replace.
    EXPECT_EQ(o.getComponent<Graphic>(), nullptr);
    auto& image = o.addComponent<Image>();
    auto& text = o.addComponent<Text>();
    EXPECT_EQ(o.getComponent<Graphic>(), &image);
    EXPECT_EQ(o.getComponent<Text>(), &text);
    EXPECT_EQ(o.getComponent<Canvas>(), nullptr);
    auto& later = o.addComponent<Image>();
    auto& canvas = o.addComponent<Canvas>();
    EXPECT_EQ(o.getComponent<Canvas>(), &canvas);

    engine.destroy(image);  // waiting to be destroyed: no longer found, at once
    EXPECT_EQ(o.getComponent<Image>(), &later);
    // The text was added before the later image, so it is now the first Graphic left.
    EXPECT_EQ(o.getComponent<Graphic>(), &text);
    frames(1);
    engine.destroy(text);
    EXPECT_EQ(o.getComponent<Graphic>(), &later);
    EXPECT_EQ(o.getComponent<Text>(), nullptr);
    frames(1);
    // Five components less the destroyed image and text leave three.
    EXPECT_EQ(o.components().size(), 3u);  // its rectangle, the later image and the canvas
    EXPECT_EQ(o.getComponent<Graphic>(), &later);
    EXPECT_EQ(o.getComponent<Canvas>(), &canvas);
}

// Each canvas on an object looks up the object's rectangle as it is enabled. Made
// active with a thousand canvases on it, the object tests each component against a
// kind a few times in all, not once for every canvas.
TEST_F(SceneObjects, ManyComponentsOnOneObjectAreLookedUpWithoutAScanEach) {
    constexpr int kCanvases = 1000;
    SceneObject& o = object("Crowded");
    // Inactive while the canvases are added, so that they are all enabled together inside the
    // measured stretch.
    o.setActive(false);
    for (int i = 0; i < kCanvases; ++i) o.addComponent<Canvas>();
    const std::uint64_t before = o.componentKindTests();
    o.setActive(true);
    // The bound is linear: four tests per canvas, 4000 in all. A full scan for each canvas would
    // grow with the square of the count.
    EXPECT_LE(o.componentKindTests() - before, 4u * kCanvases);
    EXPECT_NE(o.getComponent<RectTransform>(), nullptr);
}

TEST_F(SceneObjects, ReferencesToDestroyedObjectsReportWhatIsMissing) {
    SceneObject& o = object("Holder");
    auto& h = o.addComponent<Holder>();
    SceneObject& target = object("Picture");
    h.picture = target.addComponent<Image>();
    EXPECT_TRUE(h.picture.isSet());
    engine.destroy(target);
    frames(1);
    EXPECT_EQ(h.picture.tryGet(), nullptr);
    try {
        // Access through the arrow throws before setFillAmount is reached, whereas tryGet reports
        // the same state as null.
        h.picture->setFillAmount(0.5f);
        FAIL();
    } catch (const MissingReferenceError& e) {
        // The message names the referenced type, the described field, the component type and the
        // object's name; the last two are both "Holder" here.
        EXPECT_STREQ(e.what(),
                     "MissingReferenceError: the Image 'picture' of Holder on \"Holder\" points "
                     "at an object that has been destroyed");
    }
}

}  // namespace
}  // namespace arl::testing
