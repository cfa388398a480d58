/*
 * Checks what engine.instantiate gives when it copies a template object. Each test builds a
 * template under engine.templates(), sets values on an Item component, instantiates it and
 * compares the copy with its source. Item describes its fields, state and a callable method to a
 * Reflector, and leaves one counter out to show the difference. Its awake count tells whether
 * Awake has run on a given instance.
 */
#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

struct Item : Behaviour {
    static constexpr std::string_view kTypeName = "Item";
    std::string label = "none";
    float size = 1.0f;
    Ref<Image> icon;
    Ref<SceneObject> outside;
    Event<> onPicked;
    int privateCounter = 0;  // not declared: not copied
    float heat = 0.0f;       // working state, declared as state: copied
    Ref<SceneObject> lastPicked;
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
    void Pick() { ++privateCounter; }
    void describe(Reflector& r) override {
        r("label", label);
        r("size", size);
        r("icon", icon);
        r("outside", outside);
        r("onPicked", onPicked);
        // The lambda captures this instance, so the name "Pick" stored in an event resolves to a
        // different target on each Item.
        r.bind("Pick", [this] { Pick(); });
        r.state("heat", heat);
        r.state("lastPicked", lastPicked);
        // A getter gives a value to read and no member to write to, so a copy keeps its own count.
        r.state("awakeCount", [this] { return static_cast<std::int32_t>(awakeCount); });
    }
};

class Instantiate : public EngineTest {};

TEST_F(Instantiate, CopiesHierarchyFieldsAndRepointsInnerReferences) {
    SceneObject& world = object("World");
    SceneObject& tmpl = engine.templates().createObject("Item");
    SceneObject& iconObject = engine.templates().createObject("Icon", &tmpl);
    iconObject.transform().setLocalPosition({0, 5, 0});
    auto& item = tmpl.addComponent<Item>();
    item.label = "book";
    item.size = 2.5f;
    item.icon = iconObject.addComponent<Image>();
    // World is not part of the template's hierarchy, so the copy has no counterpart for it and
    // must keep pointing at the same object.
    item.outside = world;
    item.onPicked.addPersistent(item, "Pick");
    item.privateCounter = 7;
    EXPECT_EQ(item.awakeCount, 0);  // nothing in the templates runs

    SceneObject& copy = engine.instantiate(tmpl, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    auto* c = copy.getComponent<Item>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->awakeCount, 1);
    EXPECT_EQ(c->label, "book");
    EXPECT_EQ(c->size, 2.5f);
    EXPECT_EQ(c->privateCounter, 0);
    ASSERT_EQ(copy.childCount(), 1u);
    EXPECT_EQ(c->icon.tryGet(), copy.child(0).getComponent<Image>());
    EXPECT_EQ(c->outside.tryGet(), &world);
    // The root is placed at y = 2 without rotation and the icon keeps its local y of 5, hence 7.
    EXPECT_NEAR(copy.child(0).transform().position().y, 7.0f, 1e-5);

    c->onPicked.invoke();  // the copied binding calls the copy, not the template
    EXPECT_EQ(c->privateCounter, 1);
    EXPECT_EQ(item.privateCounter, 7);
}

// A copy carries on the working state its original holds in members, references into the
// original re-pointed, as it does its fields.
TEST_F(Instantiate, CopiesWorkingStateHeldInMembersAsItCopiesFields) {
    SceneObject& tmpl = engine.templates().createObject("Item");
    SceneObject& iconObject = engine.templates().createObject("Icon", &tmpl);
    auto& item = tmpl.addComponent<Item>();
    item.heat = 0.75f;
    item.lastPicked = iconObject;
    // Copying this would leave 4, or 5 after the copy's own Awake; the expected 1 rules out both.
    item.awakeCount = 4;

    auto* c = engine.instantiate(tmpl).getComponent<Item>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->heat, 0.75f);
    EXPECT_EQ(c->lastPicked.tryGet(), &c->object().child(0));
    EXPECT_EQ(c->awakeCount, 1) << "state read through a getter is the copy's own";
}

TEST_F(Instantiate, UnderAParentKeepsLocalValues) {
    SceneObject& parent = object("Parent");
    parent.transform().setPosition({100, 0, 0});
    SceneObject& tmpl = engine.templates().createObject("T");
    tmpl.transform().setLocalPosition({1, 0, 0});
    // The template's local x of 1 is kept under a parent at 100, so the world x is 101.
    SceneObject& copy = engine.instantiate(tmpl, &parent);
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_NEAR(copy.transform().position().x, 101.0f, 1e-4);
}

TEST_F(Instantiate, AnInactiveTemplateGivesAnInactiveCopy) {
    SceneObject& tmpl = engine.templates().createObject("T");
    tmpl.addComponent<Item>();
    tmpl.setActive(false);
    SceneObject& copy = engine.instantiate(tmpl);
    EXPECT_FALSE(copy.activeSelf());
    // Awake is held back while the copy is inactive and runs on its first activation.
    EXPECT_EQ(copy.getComponent<Item>()->awakeCount, 0);
    copy.setActive(true);
    EXPECT_EQ(copy.getComponent<Item>()->awakeCount, 1);
}

}  // namespace
}  // namespace arl::testing
