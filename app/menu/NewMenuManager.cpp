#include "app/menu/NewMenuManager.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/loop/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/vertical_layout_group.h"

namespace arl::app {

namespace {
constexpr int kFrameRate = 60;
constexpr float kClockStart = 0.7f;
// The clock after a rebuild that removed the previous catalogue's items.
constexpr float kClockAfterRebuild = 0.3f;
constexpr float kStagger = 0.1f;
constexpr float kSlidInX = 347.1f;
constexpr float kStartPointX = 540.0f;
constexpr glm::vec2 kItemScale{0.9182875f, 1.0f};
constexpr float kLoadReady = 0.9f;
constexpr std::size_t kProgressBarChild = 1;

VerticalLayoutGroup& layoutGroupOf(SceneObject& container) {
    auto* group = container.getComponent<VerticalLayoutGroup>();
    if (!group)
        throw std::runtime_error(fmt::format(
            "the list container \"{}\" has no vertical layout group", container.name()));
    return *group;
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
    Ref<NewMenuManager> self(this);
    sceneLoadedSubscription_ =
        engine().scenes().sceneLoaded.add([self](Scene& scene, LoadSceneMode ldm) {
            if (auto* menu = self.tryGet()) menu->SceneHdri(scene, ldm);
        });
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
    const auto* catalogue = engine().assets().find<TopicMenuData>(assetPath);
    if (!catalogue) {
        engine().log().write(
            fmt::format("ShowMyData: there is no topic catalogue \"{}\"", assetPath));
        return;
    }
    ShowMyData(*catalogue);
}

void NewMenuManager::ShowMyData(const TopicMenuData& topicMenuData) {
    TopicList.clear();
    PagesScroll->setEnabled(true);
    topics = &topicMenuData.Topics;
    TopicTitle->setText(topicMenuData.TopicTitle);

    SceneObject& container = *VerticalLayout;
    // Destroying takes an item out of the child list at once, so walk a copy.
    const std::vector<SceneObject*> previous = container.children();
    for (SceneObject* old : previous) {
        engine().destroy(*old);
        delay = kClockAfterRebuild;
    }
    // The removed items leave the slot table at once, so an empty catalogue leaves none.
    if (!previous.empty())
        if (auto* carousel = container.getComponent<swipe_menu>()) carousel->Start();

    for (const Topic& entry : *topics) {
        auto click = std::make_shared<ItemClick>();
        click->topic = entry;

        SceneObject& item =
            engine().instantiate(*TopicItem, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        click->item = item;
        if (item.childCount() == 0 || !item.child(0).getComponent<Image>())
            throw std::runtime_error(fmt::format(
                "the topic item \"{}\" has no image on its first child", item.name()));
        thumbnail = item.child(0).getComponent<Image>();
        Sprite* picture = entry.TopicImage.tryGet();
        thumbnail->setSprite(picture);

        item.setParent(&container, false);
        item.setAsLastSibling();
        // The carousel's slot table follows the items that stay.
        if (auto* carousel = item.parent()->getComponent<swipe_menu>()) carousel->Start();

        if (!entry.Scene.SceneName().empty()) {
            auto* button = item.getComponent<Button>();
            if (!button)
                throw std::runtime_error(
                    fmt::format("the topic item \"{}\" has no button", item.name()));
            Ref<NewMenuManager> self(this);
            button->onClick().addListener([self, click] {
                if (auto* menu = self.tryGet()) menu->ClickItem(*click);
            });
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
        throw std::runtime_error(fmt::format("the topic item \"{}\" is not under a carousel",
                                             click.item->name()));
    if (!click.bookOpened) {
        Ref<NewMenuManager> self(this);
        click.bookOpened = [self, scene = click.topic.Scene] {
            if (auto* menu = self.tryGet()) menu->ClickTopic(scene);
        };
    }
    carousel->BookOpened.addListener(click.bookOpened);
}

void NewMenuManager::ShowTopics() {
    Transitions& transitions = engine().transitions();
    for (const auto& item : TopicList) {
        transitions.moveLocalX(*item, kSlidInX, delay, Curve::Smooth);
        delay += kStagger;
    }
    startRoutine(AllowClick());
}

Routine NewMenuManager::AllowClick() {
    co_await waitSeconds(delay);
    layoutGroupOf(*VerticalLayout).setEnabled(true);
    PagesScroll->setEnabled(true);
    delay = kClockStart;
}

void NewMenuManager::AdjustTopicToStartPoint() {
    Transitions& transitions = engine().transitions();
    for (const auto& item : TopicList) {
        transitions.scaleXY(*item, glm::vec2(0.0f), 0.1f, Curve::Linear);
        transitions.moveLocalX(*item, kStartPointX, 0.2f, Curve::Smooth);
    }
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
    engine().log().write(fmt::format(
        "Topic scene \"{}\" could not be loaded; back to the topic menu", sceneName));
    // When this happens within ClickTopic, it must not subscribe to unloads afterwards.
    loadRefused_ = true;
    unsubscribeSceneUnloaded();
    startRoutine(ReturnToTopicMenu());
}

void NewMenuManager::SceneHdri(Scene& scene, LoadSceneMode /*ldm*/) {
    LoadingText->setActive(false);
    Menu->setEnabled(false);
    TopicCanvas->setActive(false);
    engine().tweens().cancel(*LoadingText);
    engine().scenes().setActiveScene(scene);
}

void NewMenuManager::subscribeSceneUnloaded() {
    // Each subscription serves one opened topic and removes itself when it fires.
    Ref<NewMenuManager> self(this);
    auto id = std::make_shared<ListenerId>(0);
    *id = engine().scenes().sceneUnloaded.add([self, id](Scene& current) {
        if (auto* menu = self.tryGet()) menu->OnSceneUnloaded(current, *id);
    });
    sceneUnloadedSubscriptions_.push_back(*id);
}

void NewMenuManager::unsubscribeSceneUnloaded() {
    for (ListenerId id : sceneUnloadedSubscriptions_) engine().scenes().sceneUnloaded.remove(id);
    sceneUnloadedSubscriptions_.clear();
}

void NewMenuManager::OnSceneUnloaded(Scene& /*current*/, ListenerId subscription) {
    startRoutine(ReturnToTopicMenu());
    engine().scenes().sceneUnloaded.remove(subscription);
    std::erase(sceneUnloadedSubscriptions_, subscription);
}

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
        delay += kStagger;
    }
    delay = kClockStart;
    co_await nextFrame();
}

void NewMenuManager::ExitApp() { engine().application().quit(); }

}  // namespace arl::app
