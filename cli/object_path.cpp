/*
 * Looks up a scene object by its path of names, scene by scene.
 */
#include "cli/object_path.h"

#include <vector>

#include "platform/loop/engine.h"
#include "platform/scenes/scene_manager.h"

namespace arl::cli {

SceneObject* findByPath(Engine& engine, std::string_view path, bool activeOnly) {
    std::vector<Scene*> scenes = engine.scenes().loadedScenes();
    scenes.push_back(&engine.scenes().keepAliveScene());
    const auto slash = path.find('/');
    // A miss here falls through to the plain search, because the first name may be a root object,
    // as in "Canvas/Panel".
    if (slash != std::string_view::npos)
        for (Scene* s : scenes)
            if (s->name() == path.substr(0, slash))
                if (SceneObject* o = s->find(path.substr(slash + 1), activeOnly)) return o;
    for (Scene* s : scenes)
        if (SceneObject* o = s->find(path, activeOnly)) return o;
    return nullptr;
}

}  // namespace arl::cli
