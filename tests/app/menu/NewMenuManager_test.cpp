/*
 * Runs the topic menu against a simulated engine and checks what it shows, when, and what it
 * leaves subscribed. The fixture opens the main scene and steps one frame, so a test body begins
 * with a started menu, then typically feeds it a catalogue, triggers a transition or click and
 * advances time by hand. Opening a topic goes from an item click to a BookOpened listener, from
 * that event to a background load, and back to the menu when the scene is unloaded or cannot be
 * loaded. Timed checks depend on all the time stepped before them, including what transitionEnds
 * uses up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"
#include "platform/device/application.h"
#include "platform/transition/transitions.h"
#include "platform/tween/tweens.h"

namespace arl::testing {
namespace {

using app::NewMenuManager;
using app::SceneField;

// Writes down each call of its bound operation, so tests can bind it to events.
class Pinged : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Pinged";
    int pings = 0;
    void describe(Reflector& r) override {
        // The name is what addPersistent is given when a test binds this component to an event, so
        // the two must stay the same.
        r.bind("Ping", [this] { ++pings; });
    }
};

// The main scene's topic menu as authored, with a listener to bind to its events. The
// build has the main scene at index 0 and topic scenes after it.
class NewMenu : public NewMenuFixture {
protected:
    NewMenu() {
        engine.scenes().addToBuild(
            "Main", [this](Scene& s, std::string&) { return build(s); }, 0);
        // The last argument sets how a simulated load runs: a number is its length in frames, a
        // list is the progress it reports. The menu's below-normal priority doubles the number, so
        // Topic takes 2 frames and Slow 18.
        engine.scenes().addToBuild("Topic", nullptr, 1);
        engine.scenes().addToBuild("Other", nullptr, 1);
        engine.scenes().addToBuild("Slow", nullptr, 9);
        engine.scenes().addToBuild("Stepped", nullptr, std::vector<float>{0.5f, 0.8f});
        addBrokenScene("Broken");
        makeTemplate();
        engine.scenes().openFirstScene(0);
        engine.step(kFrame);  // Start
    }

    // Runs as Main's callback when the constructor opens that scene, which is why pinged is
    // already set when a test body starts.
    bool build(Scene& s) {
        buildMenu(s);
        pinged = &s.createObject("Listener").addComponent<Pinged>();
        return true;
    }

    // A catalogue asset whose entries open the given scenes ("" for none).
    const app::TopicMenuData& catalogue(const std::string& path, const std::string& titleText,
                                        const std::vector<std::string>& scenes) {
        // Pictures are numbered by entry index, so three scenes give picture0 to picture2 and a
        // test can tell from a sprite's name which entry an item shows.
        return addCatalogue(path, titleText, numbered("picture", scenes.size()), scenes);
    }

    // The complete state of a menu that is back in front. The listener count belongs to it: a
    // handler left on BookOpened would load its old topic again the next time a book opens.
    void expectMenuShown() {
        EXPECT_TRUE(menu->enabled());
        EXPECT_TRUE(topicCanvas->activeSelf());
        EXPECT_FALSE(loading->activeSelf());
        EXPECT_TRUE(back->activeSelf());
        EXPECT_TRUE(music->isPlaying());
        EXPECT_EQ(carousel->BookOpened.runtimeListenerCount(), 0u);
    }

    // Not owned; the component belongs to the Listener object in the main scene.
    Pinged* pinged = nullptr;
};

// --- Lists ---------------------------------------------------------------------------

TEST_F(NewMenu, SetsUpAtCreationAndBeforeTheFirstFrame) {
    // Paging stays off until ShowMyData has something to page through. The one sceneLoaded
    // subscriber is the manager, which removes itself when destroyed.
    EXPECT_FALSE(pages->enabled());
    EXPECT_EQ(engine.application().targetFrameRate(), 60);
    EXPECT_EQ(engine.scenes().sceneLoaded.count(), 1u);
    EXPECT_FLOAT_EQ(manager->delay, 0.7f);
}

TEST_F(NewMenu, ShowMyDataListsOneItemPerEntryInCatalogueOrder) {
    // The empty name in the middle shows that an entry without a scene still takes its place in
    // the list and does not shift the ones after it.
    manager->ShowMyData(catalogue("cat/physics", "Physics", {"Topic", "", "Other"}));

    EXPECT_EQ(title->text(), "Physics");
    EXPECT_TRUE(pages->enabled());
    ASSERT_EQ(manager->topicList().size(), 3u);
    ASSERT_EQ(list->childCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SceneObject& it = manager->topicList()[i].get();
        // Compares addresses: topicList and the container's children must be the same objects in
        // the same order, not just equal in number.
        EXPECT_EQ(&list->child(i), &it);
        EXPECT_EQ(it.child(0).getComponent<Image>()->sprite()->name(),
                  "picture" + std::to_string(i));
        // The item sits at the container's origin until a layout or transition moves it.
        EXPECT_EQ(it.transform().localPosition(), glm::vec3(0.0f));
    }
    EXPECT_EQ(carousel->slots().size(), 3u);
    // The delay is only reset by a rebuild that removed items.
    EXPECT_FLOAT_EQ(manager->delay, 0.7f);
}

TEST_F(NewMenu, ShowMyDataByAssetPathAndAnUnknownPath) {
    catalogue("cat/chemistry", "Chemistry", {"Topic"});
    manager->invokeMethod("ShowMyData", Argument{std::string("cat/chemistry")});
    EXPECT_EQ(title->text(), "Chemistry");
    EXPECT_EQ(manager->topicList().size(), 1u);

    // An unknown path is refused before anything is removed, so the one Chemistry item stays and a
    // single log line tells why.
    manager->invokeMethod("ShowMyData", Argument{std::string("cat/missing")});
    EXPECT_EQ(manager->topicList().size(), 1u);
    EXPECT_EQ(logCount("ShowMyData: there is no topic catalogue \"cat/missing\""), 1);
}

TEST_F(NewMenu, SecondCatalogueReplacesTheFirstAndStaggersFromPointThree) {
    manager->ShowMyData(catalogue("cat/a", "A", {"Topic", "Topic"}));
    const std::vector<SceneObject*> first = items();
    // A Ref can be asked whether its object still exists, which the raw pointers in first cannot
    // once the items are destroyed.
    Ref<SceneObject> gone = *first[0];
    manager->ShowMyData(catalogue("cat/b", "B", {"Other", "Other", "Other"}));

    EXPECT_EQ(title->text(), "B");
    ASSERT_EQ(manager->topicList().size(), 3u);
    EXPECT_EQ(list->childCount(), 3u);
    EXPECT_EQ(carousel->slots().size(), 3u);
    EXPECT_FLOAT_EQ(manager->delay, 0.3f);
    // The container already holds just the three new items here. The step lets the destruction of
    // the removed ones take effect, after which the Ref reads as unset.
    engine.step(kFrame);
    EXPECT_FALSE(gone.isSet());

    manager->ShowTopics();
    const auto ends = transitionEnds(items(), TransitionProperty::LocalX);
    ASSERT_EQ(ends.size(), 3u);
    // Item i ends its slide at delay + 0.1 * i. With the delay at 0.3 after the rebuild, that
    // gives 0.3, 0.4 and 0.5.
    EXPECT_NEAR(ends[0], 0.3f, 0.005f);
    EXPECT_NEAR(ends[1], 0.4f, 0.005f);
    EXPECT_NEAR(ends[2], 0.5f, 0.005f);
    for (SceneObject* i : items()) EXPECT_FLOAT_EQ(i->transform().localPosition().x, 347.1f);
}

TEST_F(NewMenu, EmptyCatalogueLeavesTitleAndNoItemsAlsoAfterAFullOne) {
    manager->ShowMyData(catalogue("cat/full", "Full", {"Topic", "Topic"}));
    // The second call has to clear the two items of the first even though it adds none of its own;
    // the title still changes.
    manager->ShowMyData(catalogue("cat/empty", "Empty", {}));
    EXPECT_EQ(title->text(), "Empty");
    EXPECT_TRUE(manager->topicList().empty());
    EXPECT_EQ(list->childCount(), 0u);
    EXPECT_TRUE(carousel->slots().empty());
}

TEST_F(NewMenu, ShowTopicsSlidesInStaggeredThenAllowClickTurnsLayoutAndScrollOn) {
    manager->ShowMyData(catalogue("cat/three", "Three", {"Topic", "Topic", "Topic"}));
    // ShowMyData has just turned paging on. Without switching it off here, the later check could
    // not show that AllowClick turns it on.
    pages->setEnabled(false);
    manager->ShowTopics();
    // Each item adds 0.1 to the delay, so three items take it from 0.7 to 1.0, and that sum is how
    // long AllowClick waits.
    EXPECT_NEAR(manager->delay, 1.0f, 1e-5f);

    const auto ends = transitionEnds(items(), TransitionProperty::LocalX);
    EXPECT_NEAR(ends[0], 0.7f, 0.005f);
    EXPECT_NEAR(ends[1], 0.8f, 0.005f);
    EXPECT_NEAR(ends[2], 0.9f, 0.005f);
    // 0.9 s have passed; AllowClick waits 1.0 s in all.
    EXPECT_FALSE(layout->enabled());
    EXPECT_FALSE(pages->enabled());
    // Brings the total to about 0.98 s, just short of the 1.0 s wait; the next 0.04 s carries it
    // to about 1.02 s, past it.
    seconds(0.08f, 0.01f);
    EXPECT_FALSE(layout->enabled());
    seconds(0.04f, 0.01f);
    EXPECT_TRUE(layout->enabled());
    EXPECT_TRUE(pages->enabled());
    // The delay is back at its starting value, so another ShowTopics would not begin its stagger
    // from 1.0.
    EXPECT_FLOAT_EQ(manager->delay, 0.7f);
}

TEST_F(NewMenu, AdjustTopicToStartPointCollapsesItemsAndFollowsTheEnabledFlag) {
    for (const bool managerEnabled : {true, false}) {
        SCOPED_TRACE(managerEnabled);
        manager->ShowMyData(catalogue("cat/two", "Two", {"Topic", "Topic"}));
        engine.step(kFrame);
        manager->setEnabled(managerEnabled);
        // Both flags start opposite to the value expected afterwards, so the checks fail if the
        // call leaves either one untouched.
        pages->setEnabled(!managerEnabled);
        layout->setEnabled(!managerEnabled);

        manager->AdjustTopicToStartPoint();
        // At once, while the items are still shrinking.
        EXPECT_EQ(pages->enabled(), managerEnabled);
        EXPECT_EQ(layout->enabled(), managerEnabled);

        const auto scaleEnds = transitionEnds(items(), TransitionProperty::ScaleXY);
        EXPECT_NEAR(scaleEnds[0], 0.1f, 0.005f);
        for (SceneObject* i : items()) {
            // Only x and y are compared, since the transition being watched scales those two axes.
            EXPECT_EQ(glm::vec2(i->transform().localScale()), glm::vec2(0.0f));
        }
        manager->setEnabled(true);
    }
}

TEST_F(NewMenu, AdjustTopicToStartPointMovesItemsToFiveForty) {
    manager->ShowMyData(catalogue("cat/two", "Two", {"Topic", "Topic"}));
    engine.step(kFrame);
    manager->AdjustTopicToStartPoint();
    // Has to come after the call, which turns the layout on whenever the manager is enabled.
    layout->setEnabled(false);  // its layout would place the items itself
    const auto ends = transitionEnds(items(), TransitionProperty::LocalX);
    // The slide ends at 0.2 s, after the shrink that the previous test sees finish at 0.1 s.
    EXPECT_NEAR(ends[0], 0.2f, 0.005f);
    for (SceneObject* i : items()) EXPECT_FLOAT_EQ(i->transform().localPosition().x, 540.0f);
}

TEST_F(NewMenu, EntryWithoutSceneIsListedButItsClickDoesNothing) {
    manager->ShowMyData(catalogue("cat/mixed", "Mixed", {"", "Topic"}));
    SceneObject& closed = *items()[0];
    EXPECT_EQ(closed.child(0).getComponent<Image>()->sprite()->name(), "picture0");
    EXPECT_EQ(closed.getComponent<Button>()->onClick().runtimeListenerCount(), 0u);
    EXPECT_EQ(items()[1]->getComponent<Button>()->onClick().runtimeListenerCount(), 1u);

    // The button accepts the click and returns true; nothing follows because no listener was ever
    // attached for an entry without a scene.
    EXPECT_TRUE(closed.getComponent<Button>()->click());
    EXPECT_FALSE(clicksound->isPlaying());
    EXPECT_TRUE(back->activeSelf());
    EXPECT_EQ(carousel->BookOpened.runtimeListenerCount(), 0u);
    EXPECT_TRUE(pages->enabled());  // no book opening
}

TEST_F(NewMenu, ItemClickOpensTheBookAndItsEndLoadsTheItemsScene) {
    manager->ShowMyData(catalogue("cat/one", "One", {"Topic", "Other"}));
    Button& button = *items()[0]->getComponent<Button>();
    ASSERT_TRUE(button.click());

    EXPECT_TRUE(clicksound->isPlaying());
    EXPECT_FALSE(back->activeSelf());
    EXPECT_FALSE(pages->enabled());  // the carousel's book opening has begun
    // The click itself loads nothing. It leaves one listener on BookOpened, and the load waits for
    // that event.
    EXPECT_EQ(carousel->BookOpened.runtimeListenerCount(), 1u);
    EXPECT_FALSE(loading->activeSelf());

    // Raised by hand in place of waiting for the book animation to finish.
    carousel->BookOpened.invoke();
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(engine.scenes().backgroundLoadingPriority(), LoadingPriority::BelowNormal);
    seconds(0.2f);
    EXPECT_TRUE(isLoaded("Topic"));
    EXPECT_FALSE(isLoaded("Other"));
}

// --- Navigation and loading ----------------------------------------------------------

struct FillCase {
    const char* scene;
    std::vector<float> fills;  // the bar at the end of each frame, from the click on
};

TEST_F(NewMenu, ProgressBarShowsRawProgressThenFullAndOnlyThenTheSceneSwitches) {
    // Loads run at below-normal priority: twice the build's frames.
    std::vector<float> slow;
    // Slow has 9 build frames, doubled to 18, and raw progress climbs to 0.9: k = 10 gives 0.5 and
    // k = 17 gives 0.85. The value is narrowed to float once at the end because the vectors are
    // compared exactly.
    for (int k = 0; k < 18; ++k) slow.push_back(static_cast<float>(0.9 * k / 18));
    slow.push_back(1.0f);
    const FillCase cases[] = {
        {"Stepped", {0.0f, 0.5f, 0.8f, 1.0f}},  // a load reporting 0.5, 0.8, then 0.9
        {"Topic", {0.0f, 0.45f, 1.0f}},
        {"Slow", slow},  // ..., 0.5, ..., 0.8, 0.85, 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Called directly, so no item or book opening is involved. The first fill is read before
        // any frame has run and must be 0 in each case, also after an earlier load filled the bar.
        manager->ClickTopic(SceneField(c.scene));
        std::vector<float> fills{bar->fillAmount()};
        for (std::size_t f = 1; f < c.fills.size(); ++f) {
            engine.step(kFrame);
            // Holds for the frame that shows a full bar too: the scene switches one step later, so
            // the player gets to see it full.
            EXPECT_FALSE(isLoaded(c.scene)) << "frame " << f;
            fills.push_back(bar->fillAmount());
        }
        EXPECT_EQ(fills, c.fills);
        engine.step(kFrame);
        EXPECT_TRUE(isLoaded(c.scene));
        engine.scenes().unloadSceneAsync(c.scene);
        // Outlasts the 0.2 s return to the menu, so the next case does not start in the middle of
        // it.
        seconds(0.5f);
    }
}

TEST_F(NewMenu, AnyLoadedSceneHidesTheMenuAndBecomesActive) {
    // The tween would run for 5 s, so finding it gone after 0.1 s proves it was cancelled and did
    // not simply end.
    engine.tweens().scale(*loading, glm::vec3(2.0f), 5.0f);
    loading->setActive(true);
    // Not started by the menu.
    engine.scenes().loadSceneAsync("Other", LoadSceneMode::Additive);
    seconds(0.1f);
    ASSERT_TRUE(isLoaded("Other"));
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_FALSE(menu->enabled());
    EXPECT_FALSE(topicCanvas->activeSelf());
    EXPECT_FALSE(engine.tweens().isTweening(*loading));
    EXPECT_EQ(engine.scenes().activeScene(), engine.scenes().sceneByName("Other"));
    EXPECT_TRUE(isLoaded("Main"));
}

TEST_F(NewMenu, FirstUnloadedSceneBringsTheMenuBackOnce) {
    manager->ShowMyData(catalogue("cat/one", "One", {"Topic"}));
    manager->ClickTopic(SceneField("Topic"));
    seconds(0.1f);
    ASSERT_TRUE(isLoaded("Topic"));
    EXPECT_FALSE(menu->enabled());
    EXPECT_FALSE(music->isPlaying());
    // ClickTopic added this subscription. It serves one unload only and is dropped when that
    // comes, as the zero count below shows.
    EXPECT_EQ(engine.scenes().sceneUnloaded.count(), 1u);

    engine.scenes().unloadSceneAsync("Topic");
    engine.step(kFrame);
    EXPECT_EQ(engine.scenes().sceneUnloaded.count(), 0u);
    // Returning: the loading indicator for 0.2 s, the music still off.
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_FALSE(menu->enabled());
    EXPECT_FALSE(music->isPlaying());
    // At 0.15 s the 0.2 s wait is still running; the further 0.1 s takes it past the end.
    seconds(0.15f);
    EXPECT_FALSE(music->isPlaying());
    seconds(0.1f);
    expectMenuShown();

    // A later scene coming and going does not bring the menu back again.
    engine.scenes().loadSceneAsync("Other", LoadSceneMode::Additive);
    // The sceneLoaded handler is still subscribed and hides the menu, but this load did not go
    // through ClickTopic, so nothing waits for the unload.
    seconds(0.1f);
    ASSERT_FALSE(menu->enabled());
    engine.scenes().unloadSceneAsync("Other");
    seconds(1.0f);
    EXPECT_FALSE(menu->enabled());
    EXPECT_FALSE(topicCanvas->activeSelf());
}

TEST_F(NewMenu, ReturningClearsRunTimeBookOpenedListenersButKeepsAuthoredOnes) {
    carousel->BookOpened.addPersistent(*pinged, "Ping");
    manager->ShowMyData(catalogue("cat/two", "Two", {"Topic", "Other"}));
    ASSERT_TRUE(items()[0]->getComponent<Button>()->click());
    carousel->BookOpened.invoke();
    EXPECT_EQ(pinged->pings, 1);
    seconds(0.1f);
    ASSERT_TRUE(isLoaded("Topic"));
    engine.scenes().unloadSceneAsync("Topic");
    seconds(0.5f);
    // Were the first topic's handler still here, the next BookOpened would load Topic along with
    // Other.
    EXPECT_EQ(carousel->BookOpened.runtimeListenerCount(), 0u);
    EXPECT_EQ(carousel->BookOpened.persistentCalls().size(), 1u);

    // The second topic opened after returning loads only its own scene.
    Button& second = *items()[1]->getComponent<Button>();
    second.setInteractable(true);  // as if the carousel had centred it
    ASSERT_TRUE(second.click());
    EXPECT_EQ(carousel->BookOpened.runtimeListenerCount(), 1u);
    carousel->BookOpened.invoke();
    EXPECT_EQ(pinged->pings, 2);
    seconds(0.1f);
    EXPECT_TRUE(isLoaded("Other"));
    EXPECT_FALSE(isLoaded("Topic"));
}

TEST_F(NewMenu, ItemClickedTwiceAddsItsOneHandlerTwice) {
    manager->ShowMyData(catalogue("cat/one", "One", {"Topic"}));
    Button& button = *items()[0]->getComponent<Button>();
    ASSERT_TRUE(button.click());
    // A click blocks further input, so both the button and the group around the list are switched
    // back on to let a second one through. The event does not filter duplicates, hence two
    // listeners.
    button.setInteractable(true);
    CanvasGroup& group = *list->getComponent<CanvasGroup>();
    group.setInteractable(true);
    ASSERT_TRUE(button.click());
    EXPECT_EQ(carousel->BookOpened.runtimeListenerCount(), 2u);
}

// Covers a scene that was never added to the build and one that is in it but has a damaged file.
// Both must end in the same restored menu.
TEST_F(NewMenu, SceneTheLoaderCannotLoadBringsTheMenuBack) {
    const struct {
        const char* scene;
        std::string engineLine;
    } cases[] = {
        {"Nowhere", "Scene \"Nowhere\" cannot be loaded: it is not in the build"},
        {"Broken", "Scene \"Broken\" cannot be loaded: its file is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        manager->ShowMyData(catalogue("cat/bad", "Bad", {c.scene}));
        ASSERT_TRUE(items()[0]->getComponent<Button>()->click());
        carousel->BookOpened.invoke();
        EXPECT_TRUE(loading->activeSelf());
        EXPECT_FALSE(music->isPlaying());
        seconds(0.5f);

        const std::string line = std::string("Topic scene \"") + c.scene +
                                 "\" could not be loaded; back to the topic menu";
        EXPECT_EQ(logCount(line), 1);
        EXPECT_EQ(logCount(c.engineLine), 1);
        expectMenuShown();
        // The unload subscription made for the failed topic must be dropped as well, or the next
        // scene to go away would trigger a return.
        EXPECT_EQ(engine.scenes().sceneUnloaded.count(), 0u);
        EXPECT_TRUE(pages->enabled());  // the carousel was reset

        // Nothing is left waiting: another scene going away changes nothing.
        engine.scenes().loadSceneAsync("Other", LoadSceneMode::Additive);
        seconds(0.1f);
        engine.scenes().unloadSceneAsync("Other");
        seconds(0.5f);
        EXPECT_FALSE(menu->enabled());
        // Loading Other hid the menu and nothing brings it back, so it is restored by hand for the
        // next case.
        menu->setEnabled(true);
        topicCanvas->setActive(true);
        engine.log().clear();
    }
}

TEST_F(NewMenu, TransitionInGrowsItemsStaggeredAndResetsTheClock) {
    manager->ShowMyData(catalogue("cat/three", "Three", {"Topic", "Topic", "Topic"}));
    engine.step(kFrame);
    // Starts the items at zero so that their growth can be observed.
    for (SceneObject* i : items()) i->transform().setLocalScale(glm::vec3(0.0f));
    manager->ReturnFromARScene();
    // Already reset when the call returns, while the transitions that used it are still running.
    EXPECT_FLOAT_EQ(manager->delay, 0.7f);

    std::vector<SceneObject*> watched = items();
    // Title and back button go last, so they are ends[3] and ends[4]. They finish together at 0.3
    // s, before the first item at 0.7 s.
    watched.push_back(&title->object());
    watched.push_back(back);
    const auto ends = transitionEnds(watched, TransitionProperty::ScaleXY);
    EXPECT_NEAR(ends[0], 0.7f, 0.005f);
    EXPECT_NEAR(ends[1], 0.8f, 0.005f);
    EXPECT_NEAR(ends[2], 0.9f, 0.005f);
    EXPECT_NEAR(ends[3], 0.3f, 0.005f);
    EXPECT_NEAR(ends[4], 0.3f, 0.005f);
    // The z of 0 is part of the expected result: the transition's target is (1, 1, 0), not a
    // uniform scale.
    EXPECT_EQ(title->transform().localScale(), glm::vec3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(back->transform().localScale(), glm::vec3(1.0f, 1.0f, 0.0f));
}

TEST_F(NewMenu, ExitAppQuits) {
    manager->invokeMethod("ExitApp", {});
    // Quitting just records a request on the simulated application, so the test process carries
    // on.
    EXPECT_TRUE(engine.application().quitRequested());
}

TEST_F(NewMenu, DestroyedManagerLeavesNoSubscriptions) {
    // Starts a load so that the manager is destroyed while it holds both subscriptions and a topic
    // is still on its way.
    manager->ClickTopic(SceneField("Topic"));
    EXPECT_EQ(engine.scenes().sceneUnloaded.count(), 1u);
    engine.destroy(manager->object());
    engine.step(kFrame);
    EXPECT_EQ(engine.scenes().sceneLoaded.count(), 0u);
    EXPECT_EQ(engine.scenes().sceneUnloaded.count(), 0u);
    // A handler left behind would now run for a manager that no longer exists; the load must
    // finish without logging an error.
    engine.scenes().loadSceneAsync("Other", LoadSceneMode::Additive);
    seconds(0.2f);
    EXPECT_TRUE(isLoaded("Other"));
    EXPECT_TRUE(engine.log().errors().empty());
}

}  // namespace
}  // namespace arl::testing
