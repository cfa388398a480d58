/*
 * Exercises the topic menu through its whole cycle: show a catalogue's items, fly them out on a
 * click, load the chosen scene and hide the menu, then bring it back when that scene closes or
 * cannot be loaded. LegacyMenu opens the main scene in its constructor and steps one frame, so
 * tests start with a manager that is already set up. They call the manager or click items, let
 * simulated time pass, and check transition end times, scene subscriptions and final positions.
 * Timing matters, since a click during a slide-in is handled differently.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/menu/MenuManager.h"
#include "menu_fixture.h"
#include "platform/device/application.h"
#include "platform/transition/transitions.h"
#include "platform/tween/tweens.h"

namespace arl::testing {
namespace {

using app::MenuManager;
using app::SceneField;
using ::testing::ElementsAre;

// The legacy menu as authored: a canvas with the topic screen, the title graphic, the
// back control, the glass panel, the scroll view with the plain list, the pulsing
// loading indicator and the manager. The build has the main scene at index 0 and topic
// scenes after it.
class LegacyMenu : public MenuFixture<MenuManager, Image> {
protected:
    LegacyMenu() {
        engine.scenes().addToBuild(
            "Main", [this](Scene& s, std::string&) { return build(s); }, 0);
        engine.scenes().addToBuild("Topic", nullptr, 1);
        engine.scenes().addToBuild("Other", nullptr, 1);
        addBrokenScene("Broken");
        item = &engine.templates().createObject("TopicItem");
        RectTransform::of(*item).setSize({300.0f, 120.0f});
        item->addComponent<Image>();
        item->addComponent<Button>();
        engine.scenes().openFirstScene(0);
        engine.step(kFrame);  // Start
    }

    // Runs when openFirstScene opens the main scene, so the pointers it fills are set before a
    // test body begins.
    bool build(Scene& s) {
        SceneObject& canvasObject = buildTopicScreen(s);
        panel = &s.createObject("GlassPanel", topicCanvas).addComponent<Image>();
        scroll = &buildList(s, "Scroll", {1080.0f, 900.0f});
        loading = &s.createObject("LoadingText", &canvasObject);
        loading->setActive(false);

        manager = &s.createObject("Manager").addComponent<MenuManager>();
        wireManager();
        manager->glassPanel = *panel;
        manager->scroll = *scroll;
        return true;
    }

    // A catalogue whose entries open the given scenes ("" for none); entry i shows the
    // picture named by `names[i]`.
    const app::TopicMenuData& catalogue(const std::string& path,
                                        const std::vector<std::string>& names,
                                        const std::vector<std::string>& scenes) {
        return addCatalogue(path, "not shown", names, scenes);
    }

    // The object must carry an Image; an image without a sprite gives an empty string.
    static std::string pictureOf(const SceneObject& o) {
        const Sprite* s = o.getComponent<Image>()->sprite();
        return s ? s->name() : std::string();
    }
    // Reads the list's children in sibling order, whereas items() keeps the catalogue's order even
    // after an item has been moved to the top.
    std::vector<std::string> screenOrder() const {
        std::vector<std::string> out;
        for (const SceneObject* c : list->children()) out.push_back(pictureOf(*c));
        return out;
    }

    // Counts requests instead of reading the current orientation, so a second turn to portrait
    // shows even when the screen is already portrait.
    std::size_t portraitTurns() {
        const auto& r = engine.application().orientationRequests();
        return static_cast<std::size_t>(
            std::count(r.begin(), r.end(), ScreenOrientation::Portrait));
    }
    // Asks for `scene` with the clock idle and waits until the fly-out and load are over.
    void openTopic(const std::string& scene) {
        manager->ClickTopic(SceneField(scene));
        seconds(1.5f);
    }

    Image* panel = nullptr;
    ScrollView* scroll = nullptr;
};

TEST_F(LegacyMenu, SetsUpWithAPulseOnTheLoadingIndicatorAndNoSceneSubscription) {
    EXPECT_FALSE(scroll->enabled());
    EXPECT_EQ(engine.application().targetFrameRate(), 60);
    EXPECT_EQ(engine.scenes().sceneLoaded.count(), 0u);
    EXPECT_EQ(manager->Position, 519);
    EXPECT_TRUE(engine.tweens().isTweening(*loading));
    // The pulse goes up to 1.5 in half a second and back to 1 in the next, and must still be
    // tweening after that one full cycle.
    seconds(0.5f);
    const glm::vec3 grown = loading->transform().localScale();
    EXPECT_NEAR(grown.x, 1.5f, 0.05f);
    EXPECT_NEAR(grown.y, 1.5f, 0.05f);
    seconds(0.5f);  // and back
    EXPECT_NEAR(loading->transform().localScale().x, 1.0f, 0.05f);
    EXPECT_TRUE(engine.tweens().isTweening(*loading));
}

// `screen` is the expected order of the list's children, while `interactable` follows the
// catalogue order.
struct OrderCase {
    std::vector<std::string> scenes;
    std::vector<std::string> screen;
    std::vector<bool> interactable;
};

// In the first case all three items open a scene, so C, the last, goes to the top and gives C, A,
// B. In the third just B does, giving B, A, C. When A is the sole openable item, or none is, the
// order stays as it was.
TEST_F(LegacyMenu, LastOpenableItemMovesToTheTop) {
    const OrderCase cases[] = {
        {{"Topic", "Topic", "Other"}, {"C", "A", "B"}, {true, true, true}},
        {{"Topic", "", ""}, {"A", "B", "C"}, {true, false, false}},
        {{"", "Topic", ""}, {"B", "A", "C"}, {false, true, false}},
        {{"", "", ""}, {"A", "B", "C"}, {false, false, false}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        manager->ShowMyData(catalogue("cat/" + std::to_string(n++), {"A", "B", "C"}, c.scenes));
        EXPECT_TRUE(scroll->enabled());
        EXPECT_EQ(screenOrder(), c.screen);
        ASSERT_EQ(items().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            SceneObject& it = *items()[i];
            EXPECT_EQ(pictureOf(it),
                      std::string(1, static_cast<char>('A' + i)));  // catalogue order
            EXPECT_EQ(it.getComponent<Button>()->interactable(), c.interactable[i]);
            // Openable items are renamed to "first"; the others keep the template's name.
            EXPECT_EQ(it.name(), c.interactable[i] ? "first" : "TopicItem");
        }
        engine.step(kFrame);
    }
}

TEST_F(LegacyMenu, TransitionInGrowsFirstItemsInAFixedTimeAndTheRestStaggered) {
    manager->ShowMyData(catalogue("cat/abc", {"A", "B", "C"}, {"Topic", "", ""}));
    EXPECT_FLOAT_EQ(manager->delay, 0.7f);
    std::vector<SceneObject*> watched = items();
    watched.push_back(&title->object());
    watched.push_back(back);
    watched.push_back(&panel->object());
    const auto ends = transitionEnds(watched, TransitionProperty::ScaleXY);
    // A opens a scene and takes the fixed 0.3 s. B and C fit 0.7 + 0.07 × index: 0.77 s for index
    // 1 and 0.84 s for index 2. Entries 3 to 5 are the title, the back control and the panel.
    EXPECT_NEAR(ends[0], 0.3f, 0.005f);
    EXPECT_NEAR(ends[1], 0.77f, 0.005f);
    EXPECT_NEAR(ends[2], 0.84f, 0.005f);
    EXPECT_NEAR(ends[3], 0.3f, 0.005f);
    EXPECT_NEAR(ends[4], 0.3f, 0.005f);
    EXPECT_NEAR(ends[5], 0.5f, 0.005f);
    EXPECT_EQ(glm::vec2(items()[1]->transform().localScale()), glm::vec2(0.9182875f, 1.0f));
    EXPECT_EQ(glm::vec2(back->transform().localScale()), glm::vec2(0.8051f));
    EXPECT_EQ(glm::vec2(panel->transform().localScale()), glm::vec2(1.0f));
}

TEST_F(LegacyMenu, ShowTopicsSlidesToItsOwnTarget) {
    manager->ShowMyData(catalogue("cat/abc", {"A", "B", "C"}, {"Topic", "Topic", "Topic"}));
    manager->ShowTopics();
    const auto ends = transitionEnds(items(), TransitionProperty::LocalX);
    // The third item arrives 0.2 s after the first, and they all stop at the same x. The layout
    // must be on again within 0.2 s of the last arrival.
    EXPECT_NEAR(ends[0], 0.7f, 0.005f);
    EXPECT_NEAR(ends[2], 0.9f, 0.005f);
    for (SceneObject* i : items()) EXPECT_FLOAT_EQ(i->transform().localPosition().x, 173.55f);
    seconds(0.2f);
    EXPECT_TRUE(layout->enabled());
    EXPECT_FLOAT_EQ(manager->delay, 0.7f);
}

TEST_F(LegacyMenu, ClickOrBackDuringTheSlideInOnlyShrinksTheFrame) {
    manager->ShowMyData(catalogue("cat/abc", {"A", "B", "C"}, {"Topic", "Topic", "Topic"}));
    seconds(1.0f);
    manager->ShowTopics();
    seconds(0.1f);
    for (const bool viaClick : {true, false}) {
        SCOPED_TRACE(viaClick);
        // The first pass turns the scroll view off, so it is switched on again to make each pass
        // show its own effect.
        scroll->setEnabled(true);
        if (viaClick)
            ASSERT_TRUE(items()[0]->getComponent<Button>()->click());
        else
            manager->retour();
        EXPECT_TRUE(engine.transitions().isRunning(title->object(), TransitionProperty::ScaleXY));
        EXPECT_TRUE(engine.transitions().isRunning(*back, TransitionProperty::ScaleXY));
        EXPECT_TRUE(engine.transitions().isRunning(panel->object(), TransitionProperty::ScaleXY));
        EXPECT_FALSE(scroll->enabled());
    }
    // The slide-in carries on untouched; it ends 0.9 s after ShowTopics.
    seconds(0.85f);
    for (SceneObject* i : items()) EXPECT_FLOAT_EQ(i->transform().localPosition().x, 173.55f);
    // This is time enough for a fly-out and a load, so a request that was merely postponed by the
    // slide-in would show in the checks below.
    seconds(2.0f);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_FALSE(isLoaded("Topic"));
    EXPECT_EQ(engine.scenes().sceneUnloaded.count(), 0u);
    EXPECT_EQ(glm::vec2(title->transform().localScale()), glm::vec2(0.0f));
}

TEST_F(LegacyMenu, ClickFliesTheListOutThenLoadsAndHidesTheMenu) {
    manager->ShowMyData(
        catalogue("cat/abcd", {"A", "B", "C", "D"}, {"Topic", "Topic", "Topic", "Topic"}));
    seconds(1.0f);
    // The layout is switched on and the list moved off its start so that later checks prove two
    // things: the click disables the layout, and the end of the load puts y and z back to 0 while
    // x stays at 10.
    layout->setEnabled(true);
    list->transform().setPosition(glm::vec3(10.0f, 40.0f, 3.0f));
    ASSERT_TRUE(items()[0]->getComponent<Button>()->click());
    EXPECT_FALSE(layout->enabled());
    EXPECT_FLOAT_EQ(manager->delay, 0.7f);

    const auto ends = transitionEnds(items(), TransitionProperty::LocalX);
    // Each item ends 0.05 s after the one before: 0.7 + 0.05 × index, up to 0.85 s for the fourth.
    EXPECT_THAT(
        ends, ElementsAre(::testing::FloatNear(0.7f, 0.005f), ::testing::FloatNear(0.75f, 0.005f),
                          ::testing::FloatNear(0.8f, 0.005f), ::testing::FloatNear(0.85f, 0.005f)));
    for (SceneObject* i : items()) EXPECT_FLOAT_EQ(i->transform().localPosition().x, 1038.0f);
    // The load begins 0.9 s after the click, 0.05 s after the last item is out.
    seconds(0.04f, 0.01f);
    // This reading falls at about 0.89 s and the next, two 0.01 s steps later, at about 0.91 s, on
    // either side of the moment the load begins.
    EXPECT_FALSE(loading->activeSelf());
    seconds(0.02f, 0.01f);
    EXPECT_TRUE(loading->activeSelf());
    // The manager listens for the loaded scene while the load is pending: one subscriber here,
    // none once the scene is in.
    EXPECT_EQ(engine.scenes().sceneLoaded.count(), 1u);
    EXPECT_EQ(engine.scenes().backgroundLoadingPriority(), LoadingPriority::Normal);

    seconds(0.2f);
    ASSERT_TRUE(isLoaded("Topic"));
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_FALSE(menu->enabled());
    EXPECT_FALSE(topicCanvas->activeSelf());
    EXPECT_FALSE(engine.tweens().isTweening(*loading));  // the pulse is over for good
    EXPECT_EQ(engine.scenes().activeScene(), engine.scenes().sceneByName("Topic"));
    EXPECT_EQ(engine.scenes().sceneLoaded.count(), 0u);
    // The load's end collapsed the list to its start point.
    EXPECT_TRUE(layout->enabled());
    EXPECT_TRUE(scroll->enabled());
    EXPECT_EQ(list->transform().position(), glm::vec3(10.0f, 0.0f, 0.0f));
    for (SceneObject* i : items())
        EXPECT_EQ(glm::vec2(i->transform().localScale()), glm::vec2(0.0f));
}

TEST_F(LegacyMenu, UnloadTurnsToPortraitShowsLoadingForASecondThenGrowsTheList) {
    manager->ShowMyData(catalogue("cat/ab", {"A", "B"}, {"Topic", ""}));
    seconds(1.0f);
    openTopic("Topic");
    ASSERT_TRUE(isLoaded("Topic"));
    // Landscape is requested first, so the portrait orientation seen below must come from the
    // menu's return.
    engine.application().requestOrientation(ScreenOrientation::LandscapeLeft);
    list->transform().setPosition(glm::vec3(10.0f, 40.0f, 3.0f));

    engine.scenes().unloadSceneAsync("Topic");
    engine.step(kFrame);
    EXPECT_EQ(engine.application().orientation(), ScreenOrientation::Portrait);
    EXPECT_TRUE(menu->enabled());
    EXPECT_TRUE(topicCanvas->activeSelf());
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_EQ(engine.scenes().sceneUnloaded.count(), 0u);
    seconds(0.95f);
    EXPECT_TRUE(loading->activeSelf());
    seconds(0.1f);
    EXPECT_FALSE(loading->activeSelf());
    // Growth begins after the indicator is hidden: not yet running about 1.05 s after the unload,
    // but running about 0.1 s later.
    EXPECT_FALSE(engine.transitions().isRunning(*items()[0], TransitionProperty::ScaleXY));
    seconds(0.1f);
    EXPECT_TRUE(engine.transitions().isRunning(*items()[0], TransitionProperty::ScaleXY));
    EXPECT_TRUE(engine.transitions().isRunning(panel->object(), TransitionProperty::ScaleXY));
    EXPECT_EQ(list->transform().position(), glm::vec3(10.0f, 0.0f, 0.0f));
}

TEST_F(LegacyMenu, EachClosedTopicBringsTheMenuBackOnce) {
    manager->ShowMyData(catalogue("cat/ab", {"A", "B"}, {"Topic", "Other"}));
    seconds(1.0f);
    // Topic comes round twice with another scene between, so a handler left over from an earlier
    // opening would show as more than one portrait turn.
    for (const char* scene : {"Topic", "Other", "Topic"}) {
        SCOPED_TRACE(scene);
        const std::size_t before = portraitTurns();
        openTopic(scene);
        ASSERT_TRUE(isLoaded(scene));
        engine.scenes().unloadSceneAsync(scene);
        seconds(1.5f);
        EXPECT_EQ(portraitTurns(), before + 1);
        EXPECT_TRUE(menu->enabled());
        EXPECT_FALSE(loading->activeSelf());
    }
    // A scene closing with no topic opened changes nothing.
    engine.scenes().loadSceneAsync("Other", LoadSceneMode::Additive);
    seconds(0.1f);
    const std::size_t before = portraitTurns();
    engine.scenes().unloadSceneAsync("Other");
    seconds(1.5f);
    EXPECT_EQ(portraitTurns(), before);
}

struct BackCase {
    std::vector<std::string> scenes;
    std::vector<float> ends;
};

// Openable items take 0.5 s wherever they stand. An item without a scene takes 0.7 s at index 0
// and 0.55 s after that, so the second case gives 0.7, 0.5, 0.55.
TEST_F(LegacyMenu, BackFliesFirstItemsInHalfASecondAndTheRestAfterTheLeader) {
    const BackCase cases[] = {
        {{"Topic", "", ""}, {0.5f, 0.55f, 0.55f}},
        {{"", "Topic", ""}, {0.7f, 0.5f, 0.55f}},
        {{"", "", ""}, {0.7f, 0.55f, 0.55f}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        manager->ShowMyData(catalogue("cat/back" + std::to_string(n++), {"A", "B", "C"}, c.scenes));
        seconds(1.0f);
        // The method is reached through its name as a string, so renaming it in the component
        // would break this call at run time and not at compile time.
        manager->invokeMethod("retour", {});
        EXPECT_FLOAT_EQ(manager->delay, 0.7f);
        EXPECT_FALSE(scroll->enabled());
        const auto ends = transitionEnds(items(), TransitionProperty::LocalX);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(ends[i], c.ends[i], 0.005f) << i;
        for (SceneObject* i : items()) EXPECT_FLOAT_EQ(i->transform().localPosition().x, 1038.0f);
        EXPECT_FALSE(isLoaded("Topic"));
    }
    // The frame shrinks in 0.3 s, the panel included.
    manager->retour();
    const auto frame =
        transitionEnds({&title->object(), back, &panel->object()}, TransitionProperty::ScaleXY);
    EXPECT_THAT(frame,
                ElementsAre(::testing::FloatNear(0.3f, 0.005f), ::testing::FloatNear(0.3f, 0.005f),
                            ::testing::FloatNear(0.3f, 0.005f)));
}

TEST_F(LegacyMenu, SceneTheLoaderCannotLoadBringsTheMenuBack) {
    // Two kinds of failure are covered: a name that was never added to the build, and a scene
    // registered through addBrokenScene.
    for (const char* scene : {"Nowhere", "Broken"}) {
        SCOPED_TRACE(scene);
        manager->ShowMyData(catalogue(std::string("cat/") + scene, {"A"}, {scene}));
        seconds(1.0f);
        engine.application().requestOrientation(ScreenOrientation::LandscapeLeft);
        const std::size_t before = portraitTurns();
        ASSERT_TRUE(items()[0]->getComponent<Button>()->click());
        // One item flies out in about 0.7 s, so by now the load has failed and the menu is back,
        // with the indicator still up for its second, as after a closed scene.
        seconds(1.0f);
        EXPECT_TRUE(menu->enabled());
        EXPECT_TRUE(loading->activeSelf());
        seconds(1.5f);

        const std::string line = std::string("Topic scene \"") + scene +
                                 "\" could not be loaded; back to the topic menu";
        EXPECT_EQ(logCount(line), 1);
        EXPECT_EQ(portraitTurns(), before + 1);
        EXPECT_FALSE(loading->activeSelf());
        EXPECT_TRUE(layout->enabled());
        EXPECT_EQ(engine.scenes().sceneLoaded.count(), 0u);
        EXPECT_EQ(engine.scenes().sceneUnloaded.count(), 0u);
        // These are the same end scales as after ShowMyData, so the list and the title have grown
        // back completely.
        EXPECT_EQ(glm::vec2(items()[0]->transform().localScale()), glm::vec2(0.9182875f, 1.0f));
        EXPECT_EQ(glm::vec2(title->transform().localScale()), glm::vec2(1.0f));
        EXPECT_FLOAT_EQ(manager->delay, 0.7f);
        // The list can be used again at once.
        manager->ClickTopic(SceneField("Topic"));
        // A good scene now opens through the same manager, which shows that the failure left no
        // state behind that blocks later clicks.
        seconds(1.2f);
        EXPECT_TRUE(isLoaded("Topic"));
        engine.scenes().unloadSceneAsync("Topic");
        seconds(1.5f);
        engine.log().clear();
    }
}

TEST_F(LegacyMenu, ExitApplicationQuits) {
    manager->invokeMethod("ExitApplication", {});
    EXPECT_TRUE(engine.application().quitRequested());
}

}  // namespace
}  // namespace arl::testing
