#include "cli/object_path.h"

#include <vector>

#include "platform/loop/engine.h"

namespace arl::cli {

namespace {

SceneObject* inScene(const Scene& scene, std::string_view path, bool activeOnly) {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* root : scene.rootObjects()) {
        if (root->name() != head) continue;
        SceneObject* found =
            slash == std::string_view::npos ? root : root->findChild(path.substr(slash + 1));
        if (found && (!activeOnly || found->activeInHierarchy())) return found;
    }
    return nullptr;
}

}  // namespace

SceneObject* findByPath(Engine& engine, std::string_view path, bool activeOnly) {
    std::vector<Scene*> scenes = engine.scenes().loadedScenes();
    scenes.push_back(&engine.scenes().keepAliveScene());
    const auto slash = path.find('/');
    if (slash != std::string_view::npos)
        for (Scene* s : scenes)
            if (s->name() == path.substr(0, slash))
                if (SceneObject* o = inScene(*s, path.substr(slash + 1), activeOnly)) return o;
    for (Scene* s : scenes)
        if (SceneObject* o = inScene(*s, path, activeOnly)) return o;
    return nullptr;
}

}  // namespace arl::cli
