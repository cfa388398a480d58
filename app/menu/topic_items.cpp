/*
 * Carries out the steps a topic menu goes through: find a catalogue, clear the old items, build
 * one item for an entry, move the items, and hand over to a loaded scene. The functions hold no
 * state of their own; the caller passes in its item list, its thumbnail reference and the delay
 * clock, which removeItems sets and slideIn advances. After a slide the caller has to put the
 * clock back itself.
 */
#include "app/menu/topic_items.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/assets/asset_store.h"
#include "platform/core/log.h"
#include "platform/loop/engine.h"
#include "platform/scenes/scene_manager.h"
#include "platform/transition/transitions.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"

namespace arl::app {

const TopicMenuData* findCatalogue(Engine& engine, const std::string& assetPath) {
    const auto* catalogue = engine.assets().find<TopicMenuData>(assetPath);
    if (!catalogue)
        engine.log().write(
            fmt::format("ShowMyData: there is no topic catalogue \"{}\"", assetPath));
    return catalogue;
}

Domain cataloguePath() {
    return Domain::asset(TopicMenuData::kTypeName, [](const EngineObject& asset) {
        return dynamic_cast<const TopicMenuData*>(&asset) != nullptr;
    });
}

bool removeItems(Engine& engine, SceneObject& container, float& delay) {
    // Destroying takes an item out of the child list at once, so walk a copy.
    const std::vector<SceneObject*> previous = container.children();
    for (SceneObject* old : previous) {
        engine.destroy(*old);
        // Assigned inside the loop, so an empty container leaves the clock as the caller had it.
        delay = kClockAfterRebuild;
    }
    return !previous.empty();
}

SceneObject& addTopicItem(Component& menu, const SceneObject& itemTemplate, const Topic& entry,
                          ThumbnailOf thumbnailOf, Ref<Image>& thumbnail, SceneObject& container) {
    SceneObject& item =
        menu.engine().instantiate(itemTemplate, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    thumbnail = thumbnailOf(menu, item);
    // An entry without a picture gives null here; the item is still built, with that null passed
    // on as its sprite.
    Sprite* picture = entry.TopicImage.tryGet();
    thumbnail->setSprite(picture);

    item.setParent(&container, false);
    item.setAsLastSibling();
    return item;
}

// The clock is the duration, so later items take longer to arrive: from 0.3, three items slide
// over 0.3, 0.4 and 0.5, and the clock is left at about 0.6.
void slideIn(Transitions& transitions, const std::vector<Ref<SceneObject>>& items, float targetX,
             float& delay) {
    for (const auto& item : items) {
        transitions.moveLocalX(*item, targetX, delay, Curve::Smooth);
        delay += kSlideStagger;
    }
}

// The shrink takes 0.1 and the move 0.2, so an item has vanished halfway through its move.
void collapseToStartPoint(Transitions& transitions, const std::vector<Ref<SceneObject>>& items) {
    for (const auto& item : items) {
        transitions.scaleXY(*item, glm::vec2(0.0f), 0.1f, Curve::Linear);
        transitions.moveLocalX(*item, kStartPointX, 0.2f, Curve::Smooth);
    }
}

void switchToLoadedScene(Engine& engine, Scene& scene, SceneObject& loadingText, Canvas& menu,
                         SceneObject& topicCanvas) {
    loadingText.setActive(false);
    menu.setEnabled(false);
    topicCanvas.setActive(false);
    engine.tweens().cancel(loadingText);
    engine.scenes().setActiveScene(scene);
}

void logFailedTopicLoad(Log& log, const std::string& sceneName) {
    log.write(
        fmt::format("Topic scene \"{}\" could not be loaded; back to the topic menu", sceneName));
}

}  // namespace arl::app
