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
Image& thumbnailOnFirstChild(SceneObject& item) {
    Image* picture = item.childCount() > 0 ? item.child(0).getComponent<Image>() : nullptr;
    if (!picture)
        throw std::runtime_error(
            fmt::format("the topic item \"{}\" has no image on its first child", item.name()));
    return *picture;
}
}  // namespace

void NewMenuManager::Awake() {
    TopicList.clear();
    PagesScroll->setEnabled(false);
}

void NewMenuManager::Start() {
    engine().application().setTargetFrameRate(kFrameRate);
    // Lasts as long as the manager: OnDestroy ends it, and the handler checks the manager
    // is still there in case it is raised during the manager's own teardown.
    sceneLoadedSubscription_ = engine().scenes().sceneLoaded.add(whileAlive(
        *this,
        [](NewMenuManager& menu, Scene& scene, LoadSceneMode ldm) { menu.SceneHdri(scene, ldm); }));
}

void NewMenuManager::OnDestroy() {
    if (sceneLoadedSubscription_ != 0)
        engine().scenes().sceneLoaded.remove(sceneLoadedSubscription_);
    sceneLoadedSubscription_ = 0;
    unsubscribeSceneUnloaded();
}

void NewMenuManager::describe(Reflector& r) {
    r("TopicItem", TopicItem);
    r("thumbnail", thumbnail);
    r("TopicTitle", TopicTitle);
    r("retourBtn", retourBtn);
    r("LoadingText", LoadingText);
    r("VerticalLayout", VerticalLayout);
    r("PagesScroll", PagesScroll);
    r("delay", delay);
    r("Menu", Menu);
    r("TopicCanvas", TopicCanvas);
    r("Swipe_Menu", Swipe_Menu);
    r("clicksound", clicksound);
    r("backgroundMusic", backgroundMusic);
    r.bind("ShowMyData", [this](const std::string& assetPath) { ShowMyData(assetPath); });
    r.bind("ShowTopics", [this] { ShowTopics(); });
    r.bind("AdjustTopicToStartPoint", [this] { AdjustTopicToStartPoint(); });
    r.bind("ReturnFromARScene", [this] { ReturnFromARScene(); });
    r.bind("ExitApp", [this] { ExitApp(); });
    r.routineNamed("AllowClick", [this] { return AllowClick(); });
    r.routineNamed("TransitionIn", [this] { return TransitionIn(); });
    r.routineNamed("ReturnToTopicMenu", [this] { return ReturnToTopicMenu(); });
}

void NewMenuManager::ShowMyData(const std::string& assetPath) {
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
        auto click = std::make_shared<ItemClick>();
        click->topic = entry;

        SceneObject& item =
            addTopicItem(engine(), *TopicItem, entry, thumbnailOnFirstChild, thumbnail, container);
        click->item = item;
        // The carousel's slot table follows the items that stay.
        if (auto* carousel = item.parent()->getComponent<swipe_menu>()) carousel->Start();

        if (opensScene(entry)) {
            auto* button = item.getComponent<Button>();
            if (!button)
                throw std::runtime_error(
                    fmt::format("the topic item \"{}\" has no button", item.name()));
            button->onClick().addListener(
                whileAlive(*this, [click](NewMenuManager& menu) { menu.ClickItem(*click); }));
        }
        TopicList.emplace_back(item);
    }
}

void NewMenuManager::ClickItem(ItemClick& click) {
    Swipe_Menu->ClickBook();
    clicksound->play();
    retourBtn->setActive(false);

    SceneObject* parent = click.item->parent();
    auto* carousel = parent ? parent->getComponent<swipe_menu>() : nullptr;
    if (!carousel)
        throw std::runtime_error(
            fmt::format("the topic item \"{}\" is not under a carousel", click.item->name()));
    if (!click.bookOpened)
        click.bookOpened = whileAlive(
            *this, [scene = click.topic.Scene](NewMenuManager& menu) { menu.ClickTopic(scene); });
    carousel->BookOpened.addListener(click.bookOpened);
}

void NewMenuManager::ShowTopics() {
    slideIn(engine().transitions(), TopicList, kSlidInX, delay);
    startRoutine(AllowClick());
}

Routine NewMenuManager::AllowClick() {
    co_await waitSeconds(delay);
    layoutGroupOf(*VerticalLayout).setEnabled(true);
    PagesScroll->setEnabled(true);
    delay = kClockStart;
}

void NewMenuManager::AdjustTopicToStartPoint() {
    collapseToStartPoint(engine().transitions(), TopicList);
    PagesScroll->setEnabled(enabled());
    layoutGroupOf(*VerticalLayout).setEnabled(enabled());
}

void NewMenuManager::ClickTopic(const SceneField& scenename) {
    loadRefused_ = false;
    startRoutine(LoadScene(scenename));
    // A load refused at once has already brought the menu back; nothing to wait for.
    if (loadRefused_) return;
    subscribeSceneUnloaded();
}

Image& NewMenuManager::progressBar() const {
    SceneObject& indicator = *LoadingText;
    Image* bar = indicator.childCount() > kProgressBarChild
                     ? indicator.child(kProgressBarChild).getComponent<Image>()
                     : nullptr;
    if (!bar)
        throw std::runtime_error(fmt::format(
            "the loading indicator \"{}\" has no image on its child at index 1", indicator.name()));
    return *bar;
}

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
    unsubscribeSceneUnloaded();
    startRoutine(ReturnToTopicMenu());
}

void NewMenuManager::SceneHdri(Scene& scene, LoadSceneMode /*ldm*/) {
    switchToLoadedScene(engine(), scene, *LoadingText, *Menu, *TopicCanvas);
}

void NewMenuManager::subscribeSceneUnloaded() {
    // Each subscription serves one opened topic.
    subscribeOnce(*this, engine().scenes().sceneUnloaded,
                  &NewMenuManager::sceneUnloadedSubscriptions_,
                  [](NewMenuManager& menu, Scene& current) { menu.OnSceneUnloaded(current); });
}

void NewMenuManager::unsubscribeSceneUnloaded() {
    unsubscribeAll(engine().scenes().sceneUnloaded, sceneUnloadedSubscriptions_);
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
    backgroundMusic->play();
    co_await waitSeconds(0.1);
}

void NewMenuManager::ReturnFromARScene() { startRoutine(TransitionIn()); }

Routine NewMenuManager::TransitionIn() {
    Transitions& transitions = engine().transitions();
    transitions.scaleXY(TopicTitle->object(), glm::vec2(1.0f), 0.3f, Curve::Back);
    transitions.scaleXY(*retourBtn, glm::vec2(1.0f), 0.3f, Curve::Back);
    for (const auto& item : TopicList) {
        transitions.scaleXY(*item, kItemScale, delay, Curve::Smooth);
        delay += kGrowStagger;
    }
    delay = kClockStart;
    co_await nextFrame();
}

void NewMenuManager::ExitApp() { engine().application().quit(); }

}  // namespace arl::app
