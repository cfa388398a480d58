#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/menu/TopicMenuData.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace arl {
class Canvas;
class Engine;
class Log;
class Scene;
class Transitions;
}  // namespace arl

namespace arl::app {

// What the two topic menus share: the list items they build from a catalogue, the
// transitions that move them, and what they do when a topic scene has loaded.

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
// What a binding of ShowMyData passes: the path of a catalogue asset, which `arlessons
// check` looks up.
Domain cataloguePath();

// Destroys the previous catalogue's items, setting the clock to the after-rebuild value
// for each. True when there were any.
bool removeItems(Engine& engine, SceneObject& container, float& delay);

// Where a menu's item template carries its thumbnail (throws, naming the menu, when it
// does not).
using ThumbnailOf = Image& (*)(const Component& menu, SceneObject& item);

// One item of `menu` for `entry`: the template instantiated at the world origin with no
// rotation, its thumbnail (kept in the menu's working reference) showing the entry's
// picture, made the last child of the list container with its local values kept.
SceneObject& addTopicItem(Component& menu, const SceneObject& itemTemplate, const Topic& entry,
                          ThumbnailOf thumbnailOf, Ref<Image>& thumbnail, SceneObject& container);

// True for an entry that opens a scene; the others are listed but cannot be opened.
inline bool opensScene(const Topic& entry) { return !entry.Scene.SceneName().empty(); }

// Slides every item to local x = `targetX`, item k over the clock's value after k steps.
void slideIn(Transitions& transitions, const std::vector<Ref<SceneObject>>& items, float targetX,
             float& delay);

// Shrinks every item to nothing while it moves to the start point.
void collapseToStartPoint(Transitions& transitions, const std::vector<Ref<SceneObject>>& items);

// A scene has finished loading: the menu's screens go, the scene becomes the active one
// and the tweens on the loading indicator end.
void switchToLoadedScene(Engine& engine, Scene& scene, SceneObject& loadingText, Canvas& menu,
                         SceneObject& topicCanvas);

void logFailedTopicLoad(Log& log, const std::string& sceneName);

}  // namespace arl::app
