#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace arl {
class Component;
class Engine;
class Scene;
class SceneObject;
}  // namespace arl

namespace arl::cli {

// The scenes in the order Engine::find searches them: the loaded scenes in load order,
// then the objects kept alive.
std::vector<Scene*> searchedScenes(Engine& engine);

// Every object at `path`, inactive ones too, in the order Engine::find meets them: with
// the path's first name taken as a scene's, then as a root object's; scenes in search
// order, each in the order of its tree. Objects waiting to be destroyed are left out.
std::vector<SceneObject*> objectsAt(Engine& engine, std::string_view path);

// The first component of the class `type` on `object`; null when it has none.
Component* componentNamed(const SceneObject& object, std::string_view type);

// The path the program shows for an object and finds it by: its scene's name, then the
// names from the scene's root ("Scene1/MainCanvas/UI/Open").
std::string objectPath(const SceneObject& object);

// Calls `visit` for every object of `scene`, parents before their children, with the
// object's depth below the scene's root (0 for a root object).
void forEachObject(const Scene& scene, const std::function<void(SceneObject&, int depth)>& visit);

// The known path nearest to `path`, which may leave out the scene's name; "" when none is
// close enough to be a misspelling. A path whose last name is the name of one known
// object is taken to mean that object.
std::string nearestPath(std::string_view path, const std::vector<std::string>& known);
// "; did you mean \"x\"?" for the nearest known path, or "" when there is none.
std::string didYouMeanPath(std::string_view path, const std::vector<std::string>& known);

}  // namespace arl::cli
