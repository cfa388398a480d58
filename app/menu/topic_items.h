#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "app/menu/TopicMenuData.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/signal.h"
#include "platform/ui/image.h"

namespace arl {
class Canvas;
class Engine;
class Log;
class Scene;
class Transitions;
class VerticalLayoutGroup;
}  // namespace arl

namespace arl::app {

// What the two topic menus share: the list items they build from a catalogue, the
// transitions that move them, and the scene subscriptions that bring the menu back.

// The stagger clock at rest; the menus come back to it after every staggered run.
inline constexpr float kClockStart = 0.7f;
// The clock after a rebuild that removed the previous catalogue's items.
inline constexpr float kClockAfterRebuild = 0.3f;
inline constexpr float kSlideStagger = 0.1f;
inline constexpr float kStartPointX = 540.0f;
// The size an item grows back to.
inline constexpr glm::vec2 kItemScale{0.9182875f, 1.0f};

// The catalogue asset at `assetPath`; null, with a log line, when there is none.
const TopicMenuData* findCatalogue(Engine& engine, const std::string& assetPath);

// Destroys the previous catalogue's items, setting the clock to the after-rebuild value
// for each. True when there were any.
bool removeItems(Engine& engine, SceneObject& container, float& delay);

// Where a menu's item template carries its thumbnail (throws when it does not).
using ThumbnailOf = Image& (*)(SceneObject& item);

// One item for `entry`: the template instantiated at the world origin with no rotation,
// its thumbnail (kept in the menu's working reference) showing the entry's picture,
// made the last child of the list container with its local values kept.
SceneObject& addTopicItem(Engine& engine, const SceneObject& itemTemplate, const Topic& entry,
                          ThumbnailOf thumbnailOf, Ref<Image>& thumbnail, SceneObject& container);

// True for an entry that opens a scene; the others are listed but cannot be opened.
inline bool opensScene(const Topic& entry) { return !entry.Scene.SceneName().empty(); }

// Slides every item to local x = `targetX`, item k over the clock's value after k steps.
void slideIn(Transitions& transitions, const std::vector<Ref<SceneObject>>& items, float targetX,
             float& delay);

// Shrinks every item to nothing while it moves to the start point.
void collapseToStartPoint(Transitions& transitions, const std::vector<Ref<SceneObject>>& items);

VerticalLayoutGroup& layoutGroupOf(SceneObject& container);

// A scene has finished loading: the menu's screens go, the scene becomes the active one
// and the tweens on the loading indicator end.
void switchToLoadedScene(Engine& engine, Scene& scene, SceneObject& loadingText, Canvas& menu,
                         SceneObject& topicCanvas);

void logFailedTopicLoad(Log& log, const std::string& sceneName);

// A callback that calls `call(component, args...)` while `component` exists and does
// nothing once it is gone, so engine signals and events never reach a destroyed menu.
template <class T, class Call>
auto whileAlive(T& component, Call call) {
    return [self = Ref<T>(&component), call](auto&&... args) {
        if (T* alive = self.tryGet()) call(*alive, std::forward<decltype(args)>(args)...);
    };
}

// Subscribes `call` to the next raise of `signal` only: after serving once it removes
// itself from the signal and from `ids`, the component's list of open subscriptions.
template <class T, class... Args, class Call>
void subscribeOnce(T& component, Signal<Args...>& signal, std::vector<ListenerId> T::*ids,
                   Call call) {
    auto id = std::make_shared<ListenerId>(0);
    *id = signal.add(whileAlive(component, [&signal, ids, id, call](T& self, Args... args) {
        call(self, args...);
        signal.remove(*id);
        std::erase(self.*ids, *id);
    }));
    (component.*ids).push_back(*id);
}

template <class... Args>
void unsubscribeAll(Signal<Args...>& signal, std::vector<ListenerId>& ids) {
    for (ListenerId id : ids) signal.remove(id);
    ids.clear();
}

}  // namespace arl::app
