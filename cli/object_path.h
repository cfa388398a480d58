#pragma once

#include <string_view>

namespace arl {
class Engine;
class SceneObject;
}  // namespace arl

namespace arl::cli {

// The scene object at a path of names from a scene's root ("Canvas/Panel"), which may
// begin with the scene's name ("Scene1/Canvas/Panel"). Loaded scenes are searched in
// load order, then the objects kept alive. With `activeOnly`, inactive objects (and
// anything below them) do not count.
SceneObject* findByPath(Engine& engine, std::string_view path, bool activeOnly);

}  // namespace arl::cli
