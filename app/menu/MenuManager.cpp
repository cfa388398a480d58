/*
 * Runs the topic menu: fills a list from a catalogue, animates it in and out, and opens a chosen
 * topic's scene on top of the menu. ShowMyData builds the items and TransitionIn grows them;
 * ClickTopic flies them out and hands over to LoadScene, and the unloading of a scene brings the
 * list back through ReturnToTopicMenu. The member `delay` is shared by these steps as a running
 * clock for staggered tween times. It has to be back at kClockStart before ClickTopic or retour
 * will move the items, so code that advances it must also reset it.
 */
#include "app/menu/MenuManager.h"

#include <glm/vec3.hpp>

#include "app/flow/load_progress.h"
#include "app/menu/topic_items.h"
#include "platform/core/log.h"
#include "platform/device/application.h"
#include "platform/loop/engine.h"
#include "platform/scenes/scene_manager.h"
#include "platform/transition/transitions.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/vertical_layout_group.h"

namespace arl::app {

namespace {
constexpr int kFrameRate = 60;
// Seconds the clock gains per item as the list grows in, so later items take longer;
// kFlyOutStagger does the same for a click.
constexpr float kGrowStagger = 0.07f;
constexpr float kFlyOutStagger = 0.05f;
// A back request flies every item after the leading one out over this.
constexpr float kBackFlyOut = 0.55f;
constexpr float kFirstFlyOut = 0.5f;
constexpr float kFirstGrow = 0.3f;
constexpr float kSlidInX = 173.55f;
constexpr glm::vec2 kBackButtonScale{0.8051f, 0.8051f};
// Openable items carry this name; TransitionIn and retour time them on their own.
constexpr std::string_view kOpenableName = "first";

// The thumbnail and the button are both on the item's root.
Image& thumbnailOnRoot(const Component& menu, SceneObject& item) {
    Image& picture = item.require<Image>(menu);
    // The result is not used; the call is there for its demand that the root carries a Button,
    // which ShowMyData wires up later.
    item.require<Button>(menu);
    return picture;
}

// Keeps the list container's world x and puts it back at world y = 0 and z = 0.
void settleContainer(SceneObject& container) {
    const glm::vec3 at = container.transform().position();
    container.transform().setPosition(glm::vec3(at.x, 0.0f, 0.0f));
}
}  // namespace

void MenuManager::Awake() {
    TopicList.clear();
    // Scrolling stays off until ShowMyData has a list to show.
    scroll->setEnabled(false);
}

void MenuManager::Start() {
    engine().application().setTargetFrameRate(kFrameRate);
    engine()
        .tweens()
        .scale(*LoadingText, glm::vec3(1.5f, 1.5f, 0.0f), 0.5f)
        .setEase(Ease::InOutCubic)
        .setLoopPingPong();
}

void MenuManager::describe(Reflector& r) {
    r("Position", Position);
    r("TopicItem", TopicItem);
    r.state("thumbnail", thumbnail);
    r("TopicTitle", TopicTitle);
    r("retourBtn", retourBtn);
    r("glassPanel", glassPanel);
    r("LoadingText", LoadingText);
    r("VerticalLayout", VerticalLayout);
    r("scroll", scroll);
    // Content may set the clock but not below zero. While it differs from kClockStart, ClickTopic
    // and retour go no further than shrinking the frame.
    r("delay", delay, Domain::notNegative());
    r("Menu", Menu);
    r("TopicCanvas", TopicCanvas);
    r.bind(
        "ShowMyData", [this](const std::string& assetPath) { ShowMyData(assetPath); },
        cataloguePath());
    r.bind("ShowTopics", [this] { ShowTopics(); });
    r.bind("AdjustTopicToStartPoint", [this] { AdjustTopicToStartPoint(); });
    r.bind("ReturnFromARScene", [this] { ReturnFromARScene(); });
    r.bind("retour", [this] { retour(); });
    r.bind("ExitApplication", [this] { ExitApplication(); });
    r.routineNamed("AllowClick", [this] { return AllowClick(); });
    r.routineNamed("TransitionIn", [this] { return TransitionIn(); });
    r.routineNamed("ReturnToTopicMenu", [this] { return ReturnToTopicMenu(); });
}

void MenuManager::ShowMyData(const std::string& assetPath) {
    // A path for which no catalogue is found leaves the current list as it is.
    if (const auto* catalogue = findCatalogue(engine(), assetPath)) ShowMyData(*catalogue);
}

void MenuManager::ShowMyData(const TopicMenuData& topicMenuData) {
    // The references are dropped before removeItems takes the old items out of the container, so
    // no later tween loop walks over removed items.
    TopicList.clear();
    scroll->setEnabled(true);

    SceneObject& container = *VerticalLayout;
    removeItems(engine(), container, delay);

    SceneObject* lastOpenable = nullptr;
    for (const Topic& entry : topicMenuData.Topics) {
        SceneObject& item =
            addTopicItem(*this, *TopicItem, entry, thumbnailOnRoot, thumbnail, container);
        Button& button = item.require<Button>(*this);
        if (opensScene(entry)) {
            // The scene is copied into the listener, so a click does not depend on the catalogue
            // entry still being there.
            button.onClick().addListener(*this, [this, scene = entry.Scene] { ClickTopic(scene); });
            item.setName(std::string(kOpenableName));
            lastOpenable = &item;
        } else {
            button.setInteractable(false);
        }
        TopicList.emplace_back(item);
    }
    // With several openable topics each is named kOpenableName, but just the last one moves to the
    // top. TopicList keeps catalogue order, so the stagger follows the catalogue and not the order
    // on screen.
    if (lastOpenable) lastOpenable->setAsFirstSibling();
    startRoutine(TransitionIn());
}

void MenuManager::ShowTopics() {
    slideIn(engine().transitions(), TopicList, kSlidInX, delay);
    startRoutine(AllowClick());
}

Routine MenuManager::AllowClick() {
    co_await waitSeconds(delay);
    VerticalLayout->require<VerticalLayoutGroup>(*this).setEnabled(true);
    scroll->setEnabled(true);
    // Reopens the guard in ClickTopic and retour, which compare with exactly this constant.
    delay = kClockStart;
}

void MenuManager::AdjustTopicToStartPoint() {
    collapseToStartPoint(engine().transitions(), TopicList);
    // Scrolling and the layout group, both turned off for the fly-out, follow this component's own
    // enabled flag from here on.
    scroll->setEnabled(enabled());
    settleContainer(*VerticalLayout);
    VerticalLayout->require<VerticalLayoutGroup>(*this).setEnabled(enabled());
}

// Shrinks title, back button and glass panel to nothing; TransitionIn scales them up again.
void MenuManager::shrinkFrame(float panelDuration) {
    Transitions& transitions = engine().transitions();
    transitions.scaleXY(TopicTitle->object(), glm::vec2(0.0f), 0.3f, Curve::Smooth);
    transitions.scaleXY(*retourBtn, glm::vec2(0.0f), 0.3f, Curve::Smooth);
    transitions.scaleXY(glassPanel->object(), glm::vec2(0.0f), panelDuration, Curve::Smooth);
    scroll->setEnabled(false);
}

void MenuManager::ClickTopic(const SceneField& scenename) {
    shrinkFrame(0.5f);
    if (delay != kClockStart) return;  // still sliding in
    // A layout group places its children itself and would work against the tweens that move them.
    VerticalLayout->require<VerticalLayoutGroup>(*this).setEnabled(false);
    const float out = 2.0f * static_cast<float>(Position);
    Transitions& transitions = engine().transitions();
    for (const auto& item : TopicList) {
        // All tweens start together and differ in length: the third item takes kClockStart + 0.10
        // s, so the items leave one after another.
        transitions.moveLocalX(*item, out, delay, Curve::Smooth);
        delay += kFlyOutStagger;
    }
    startRoutine(LoadScene(scenename));
    delay = kClockStart;
    subscribeSceneUnloaded();
}

// The scene is taken by value because the routine outlives the call that started it.
Routine MenuManager::LoadScene(SceneField scene) {
    co_await waitSeconds(delay);
    LoadingText->setActive(true);
    // Additive, so the menu's own scene, and this routine with it, stays loaded.
    auto operation = engine().scenes().loadSceneAsync(scene.SceneName(), LoadSceneMode::Additive);
    if (!operation) {
        recoverFromFailedLoad(scene.SceneName());
        co_return;
    }
    // Held, the load stops short of the switch at progress 0.9, and the loop below releases it
    // there. The scene-loaded handler is subscribed before that can happen.
    operation->hold();
    subscribeSceneLoaded();
    for (;;) {
        // Checked before the progress, so a finished load leaves the loop without another release.
        if (operation->isDone()) {
            // A scene that could not be made ends its load without a scene-loaded event.
            if (operation->failed())
                recoverFromFailedLoad(scene.SceneName());
            else
                AdjustTopicToStartPoint();
            co_return;
        }
        if (operation->progress() >= kLoadReady) operation->release();
        co_await nextFrame();
    }
}

void MenuManager::recoverFromFailedLoad(const std::string& sceneName) {
    logFailedTopicLoad(engine().log(), sceneName);
    // Neither event will come for this load. A subscription left behind would answer for the next
    // topic as well.
    engine().scenes().sceneLoaded.removeOwnedBy(*this);
    engine().scenes().sceneUnloaded.removeOwnedBy(*this);
    // As the end of a load and the unload of its scene would have done.
    AdjustTopicToStartPoint();
    engine().application().requestOrientation(ScreenOrientation::Portrait);
    startRoutine(ReturnToTopicMenu());
}

// Each subscription serves one load, or one opened topic.
void MenuManager::subscribeSceneLoaded() {
    engine().scenes().sceneLoaded.addOnce(
        *this, [this](Scene& scene, LoadSceneMode ldm) { SceneHdri(scene, ldm); });
}

void MenuManager::subscribeSceneUnloaded() {
    engine().scenes().sceneUnloaded.addOnce(*this,
                                            [this](Scene& current) { OnSceneUnloaded(current); });
}

void MenuManager::SceneHdri(Scene& scene, LoadSceneMode /*ldm*/) {
    // The tweens on the loading indicator are its pulse: it ends for good.
    switchToLoadedScene(engine(), scene, *LoadingText, *Menu, *TopicCanvas);
}

// Reacts to the first scene unload after a click, without comparing the scene with the one opened.
void MenuManager::OnSceneUnloaded(Scene& /*current*/) {
    engine().application().requestOrientation(ScreenOrientation::Portrait);
    startRoutine(ReturnToTopicMenu());
}

// Shows the menu behind the loading indicator for a second, then starts the grow-in 0.1 s after
// hiding it.
Routine MenuManager::ReturnToTopicMenu() {
    Menu->setEnabled(true);
    TopicCanvas->setActive(true);
    LoadingText->setActive(true);
    co_await waitSeconds(1.0);
    LoadingText->setActive(false);
    co_await waitSeconds(0.1);
    ReturnFromARScene();
}

void MenuManager::ReturnFromARScene() {
    settleContainer(*VerticalLayout);
    startRoutine(TransitionIn());
}

Routine MenuManager::TransitionIn() {
    Transitions& transitions = engine().transitions();
    transitions.scaleXY(TopicTitle->object(), glm::vec2(1.0f), 0.3f, Curve::Back);
    transitions.scaleXY(*retourBtn, kBackButtonScale, 0.3f, Curve::Back);
    transitions.scaleXY(glassPanel->object(), glm::vec2(1.0f), 0.5f, Curve::Back);
    for (const auto& item : TopicList) {
        // Openable items take a fixed 0.3 s, yet still advance the clock: an ordinary item in
        // third place takes kClockStart + 0.14 s whatever stands before it.
        const float duration = item->name() == kOpenableName ? kFirstGrow : delay;
        transitions.scaleXY(*item, kItemScale, duration, Curve::Smooth);
        delay += kGrowStagger;
    }
    // Reset in the same run as the loop, with no wait between, so a click never sees the advanced
    // clock.
    delay = kClockStart;
    co_await nextFrame();
}

void MenuManager::retour() {
    shrinkFrame(0.3f);
    if (delay != kClockStart) return;
    VerticalLayout->require<VerticalLayoutGroup>(*this).setEnabled(false);
    const float out = 2.0f * static_cast<float>(Position);
    Transitions& transitions = engine().transitions();
    for (const auto& item : TopicList) {
        const float duration = item->name() == kOpenableName ? kFirstFlyOut : delay;
        transitions.moveLocalX(*item, out, duration, Curve::Smooth);
        // Assigned, not added: an ordinary item in first place takes kClockStart, each later one
        // 0.55 s, and openable ones 0.5 s wherever they stand.
        delay = kBackFlyOut;
    }
    delay = kClockStart;
}

void MenuManager::ExitApplication() { engine().application().quit(); }

}  // namespace arl::app
