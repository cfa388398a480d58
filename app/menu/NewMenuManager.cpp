/*
 * Fills a carousel with one item per catalogue entry and takes the user from a click into a
 * topic's scene and back. A click starts the carousel's book animation; when that ends, its
 * `BookOpened` event leads to `ClickTopic`, which loads the scene additively behind a progress
 * bar. The next scene unload, or a failed load, runs `ReturnToTopicMenu`, which restores the menu
 * and drops the book-opened handlers. The list transitions share `delay` as a running clock, so
 * each one that uses it up has to set it back to `kClockStart`.
 */
#include "app/menu/NewMenuManager.h"

#include <memory>
#include <stdexcept>

#include <fmt/format.h>

#include "app/flow/load_progress.h"
#include "app/menu/topic_items.h"
#include "platform/core/log.h"
#include "platform/device/application.h"
#include "platform/loop/engine.h"
#include "platform/scenes/scene_manager.h"
#include "platform/transition/transitions.h"
#include "platform/ui/button.h"
#include "platform/ui/vertical_layout_group.h"

namespace arl::app {

namespace {
constexpr int kFrameRate = 60;
constexpr float kGrowStagger = 0.1f;
constexpr float kSlidInX = 347.1f;
constexpr std::size_t kProgressBarChild = 1;

// The thumbnail sits on the item's first child.
Image& thumbnailOnFirstChild(const Component& menu, SceneObject& item) {
    return item.child(0).require<Image>(menu);
}
}  // namespace

void NewMenuManager::Awake() {
    TopicList.clear();
    // Scrolling stays off until a catalogue is shown or one of the list transitions turns it on
    // again.
    PagesScroll->setEnabled(false);
}

void NewMenuManager::Start() {
    engine().application().setTargetFrameRate(kFrameRate);
    // For the manager's lifetime.
    engine().scenes().sceneLoaded.add(
        *this, [this](Scene& scene, LoadSceneMode ldm) { SceneHdri(scene, ldm); });
}

void NewMenuManager::describe(Reflector& r) {
    r("TopicItem", TopicItem);
    r.state("thumbnail", thumbnail);
    r("TopicTitle", TopicTitle);
    r("retourBtn", retourBtn);
    r("LoadingText", LoadingText);
    r("VerticalLayout", VerticalLayout);
    r("PagesScroll", PagesScroll);
    // Used as a transition duration and as a wait, hence the lower bound of zero.
    r("delay", delay, Domain::notNegative());
    r("Menu", Menu);
    r("TopicCanvas", TopicCanvas);
    r("Swipe_Menu", Swipe_Menu);
    r("clicksound", clicksound);
    r("backgroundMusic", backgroundMusic);
    r.bind(
        "ShowMyData", [this](const std::string& assetPath) { ShowMyData(assetPath); },
        cataloguePath());
    r.bind("ShowTopics", [this] { ShowTopics(); });
    r.bind("AdjustTopicToStartPoint", [this] { AdjustTopicToStartPoint(); });
    r.bind("ReturnFromARScene", [this] { ReturnFromARScene(); });
    r.bind("ExitApp", [this] { ExitApp(); });
    r.routineNamed("AllowClick", [this] { return AllowClick(); });
    r.routineNamed("TransitionIn", [this] { return TransitionIn(); });
    r.routineNamed("ReturnToTopicMenu", [this] { return ReturnToTopicMenu(); });
}

void NewMenuManager::ShowMyData(const std::string& assetPath) {
    // With no catalogue found under the path, the current list stays as it is.
    if (const auto* catalogue = findCatalogue(engine(), assetPath)) ShowMyData(*catalogue);
}

void NewMenuManager::ShowMyData(const TopicMenuData& topicMenuData) {
    TopicList.clear();
    PagesScroll->setEnabled(true);
    topics = &topicMenuData.Topics;
    TopicTitle->setText(topicMenuData.TopicTitle);

    SceneObject& container = *VerticalLayout;
    // The removed items leave the slot table at once, so an empty catalogue leaves none.
    if (removeItems(engine(), container, delay))
        if (auto* carousel = container.getComponent<swipe_menu>()) carousel->Start();

    for (const Topic& entry : *topics) {
        // Shared with the button's listener, which outlives this loop pass and keeps the record
        // alive between clicks.
        auto click = std::make_shared<ItemClick>();
        click->topic = entry;

        SceneObject& item =
            addTopicItem(*this, *TopicItem, entry, thumbnailOnFirstChild, thumbnail, container);
        click->item = item;
        // The carousel's slot table follows the items that stay.
        if (auto* carousel = item.parent()->getComponent<swipe_menu>()) carousel->Start();

        // An entry that opens no scene gets no listener, but it still joins `TopicList` and takes
        // part in the transitions.
        if (opensScene(entry))
            item.require<Button>(*this).onClick().addListener(*this,
                                                              [this, click] { ClickItem(*click); });
        TopicList.emplace_back(item);
    }
}

void NewMenuManager::ClickItem(ItemClick& click) {
    Swipe_Menu->ClickBook();
    clicksound->play();
    retourBtn->setActive(false);

    SceneObject* parent = click.item->parent();
    if (!parent)
        throw std::runtime_error(
            fmt::format("the topic item \"{}\" is not under a carousel", click.item->name()));
    // `Swipe_Menu` has to refer to this same carousel: the animation is started there, while the
    // handler waits here.
    swipe_menu& carousel = parent->require<swipe_menu>(*this);
    if (!click.bookOpened)
        click.bookOpened = [this, scene = click.topic.Scene] { ClickTopic(scene); };
    // Adding the handler after `ClickBook` is early enough: `BookOpened` fires from a tween's
    // completion, after a 2 s rise and a 1 s fade.
    carousel.BookOpened.addListener(*this, click.bookOpened);
}

void NewMenuManager::ShowTopics() {
    slideIn(engine().transitions(), TopicList, kSlidInX, delay);
    startRoutine(AllowClick());
}

Routine NewMenuManager::AllowClick() {
    // Reads `delay` as `slideIn` left it; the clock is reset after the wait, not before.
    co_await waitSeconds(delay);
    VerticalLayout->require<VerticalLayoutGroup>(*this).setEnabled(true);
    PagesScroll->setEnabled(true);
    delay = kClockStart;
}

void NewMenuManager::AdjustTopicToStartPoint() {
    collapseToStartPoint(engine().transitions(), TopicList);
    // Both switches follow the manager's own enabled flag.
    PagesScroll->setEnabled(enabled());
    VerticalLayout->require<VerticalLayoutGroup>(*this).setEnabled(enabled());
}

void NewMenuManager::ClickTopic(const SceneField& scenename) {
    // Must be cleared before the routine starts, since `LoadScene` runs up to its first wait
    // inside `startRoutine` and may set the flag there.
    loadRefused_ = false;
    startRoutine(LoadScene(scenename));
    // A load refused at once has already brought the menu back; nothing to wait for.
    if (loadRefused_) return;
    // Serves this topic only: the first scene unloaded after it.
    engine().scenes().sceneUnloaded.addOnce(*this,
                                            [this](Scene& current) { OnSceneUnloaded(current); });
}

Image& NewMenuManager::progressBar() const {
    return LoadingText->child(kProgressBarChild).require<Image>(*this);
}

// Takes the scene by value: the routine outlives the call that started it, so a reference could
// dangle after a wait.
Routine NewMenuManager::LoadScene(SceneField scene) {
    LoadingText->setActive(true);
    backgroundMusic->stop();
    SceneManager& scenes = engine().scenes();
    scenes.setBackgroundLoadingPriority(LoadingPriority::BelowNormal);
    auto operation = scenes.loadSceneAsync(scene.SceneName(), LoadSceneMode::Additive);
    if (!operation) {
        recoverFromFailedLoad(scene.SceneName());
        co_return;
    }
    // Holds the finished load back until the bar has been set to full; without the later `release`
    // the scene would not appear.
    operation->hold();
    for (;;) {
        const float progress = operation->progress();
        Image& bar = progressBar();
        if (progress < kLoadReady) {
            bar.setFillAmount(progress);
            co_await nextFrame();
            continue;
        }
        bar.setFillAmount(1.0f);
        operation->release();
        // A scene that could not be made ends its load without a scene-loaded event.
        if (operation->failed()) recoverFromFailedLoad(scene.SceneName());
        co_return;
    }
}

void NewMenuManager::recoverFromFailedLoad(const std::string& sceneName) {
    logFailedTopicLoad(engine().log(), sceneName);
    // When this happens within ClickTopic, it must not subscribe to unloads afterwards.
    loadRefused_ = true;
    // A load that fails after its first wait finds the one-time handler from `ClickTopic` already
    // registered. Left in place, it would run the return a second time at some later, unrelated
    // unload.
    engine().scenes().sceneUnloaded.removeOwnedBy(*this);
    startRoutine(ReturnToTopicMenu());
}

void NewMenuManager::SceneHdri(Scene& scene, LoadSceneMode /*ldm*/) {
    switchToLoadedScene(engine(), scene, *LoadingText, *Menu, *TopicCanvas);
}

void NewMenuManager::OnSceneUnloaded(Scene& /*current*/) { startRoutine(ReturnToTopicMenu()); }

Routine NewMenuManager::ReturnToTopicMenu() {
    LoadingText->setActive(true);
    co_await waitSeconds(0.2);
    Menu->setEnabled(true);
    TopicCanvas->setActive(true);
    LoadingText->setActive(false);
    retourBtn->setActive(true);
    Swipe_Menu->resetUI();
    // Run-time listeners only: the book-opened handlers of the items. Bindings authored
    // on the event stay.
    Swipe_Menu->BookOpened.removeAllListeners();
    // `LoadScene` stops the music before it knows whether the load is accepted, so a refused load
    // needs this restart too.
    backgroundMusic->play();
    co_await waitSeconds(0.1);
}

void NewMenuManager::ReturnFromARScene() { startRoutine(TransitionIn()); }

Routine NewMenuManager::TransitionIn() {
    Transitions& transitions = engine().transitions();
    transitions.scaleXY(TopicTitle->object(), glm::vec2(1.0f), 0.3f, Curve::Back);
    transitions.scaleXY(*retourBtn, glm::vec2(1.0f), 0.3f, Curve::Back);
    for (const auto& item : TopicList) {
        // The transitions start together and differ in length: from a `delay` of 0.7 the items
        // take 0.7, 0.8 and 0.9 s, so they settle one after another.
        transitions.scaleXY(*item, kItemScale, delay, Curve::Smooth);
        delay += kGrowStagger;
    }
    delay = kClockStart;
    co_await nextFrame();
}

void NewMenuManager::ExitApp() { engine().application().quit(); }

}  // namespace arl::app
