/*
 * Translates between slash-separated paths and scene objects, and picks a known path to suggest
 * for one that was mistyped. Lookups go through the loaded scenes and then the kept-alive one, and
 * descend one name at a time, so siblings sharing a name are followed side by side. Going the
 * other way, a path is built by climbing from an object to its root. The suggestions work on plain
 * strings the caller supplies and never touch the engine.
 */
#include "cli/scene_paths.h"

#include <fmt/format.h>

#include "platform/content/content_errors.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/loop/engine.h"
#include "platform/scenes/scene_manager.h"

namespace arl::cli {

namespace {

void visitBelow(SceneObject& object, int depth,
                const std::function<void(SceneObject&, int)>& visit) {
    visit(object, depth);
    for (SceneObject* child : object.children()) visitBelow(*child, depth + 1, visit);
}

std::string_view lastName(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// "Scene1/UI/Open" gives "UI/Open"; a path without a slash is returned whole, not as an empty one.
std::string_view withoutScene(std::string_view path) {
    const auto slash = path.find('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Adds the objects at `path` among `objects` and below them to `found`, in tree order.
void collectAt(const std::vector<SceneObject*>& objects, std::string_view path,
               std::vector<SceneObject*>& found) {
    // Without a slash, substr(0, npos) is the whole path, so `head` is the last name and its
    // matches are the result. The loop does not stop at the first match, because siblings may
    // share a name.
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* o : objects) {
        if (o->name() != head) continue;
        if (slash == std::string_view::npos)
            found.push_back(o);
        else
            collectAt(o->children(), path.substr(slash + 1), found);
    }
}

}  // namespace

// "A/B" is read first as root object B of scene A, then as child B of a root object A.
std::vector<SceneObject*> objectsAt(Engine& engine, std::string_view path) {
    std::vector<SceneObject*> found;
    const std::vector<Scene*> scenes = searchedScenes(engine);
    if (const auto slash = path.find('/'); slash != std::string_view::npos)
        for (Scene* scene : scenes)
            if (scene->name() == path.substr(0, slash))
                collectAt(scene->rootObjects(), path.substr(slash + 1), found);
    for (Scene* scene : scenes) collectAt(scene->rootObjects(), path, found);
    return found;
}

Component* componentNamed(const SceneObject& object, std::string_view type) {
    for (const auto& c : object.components())
        if (c->typeName() == type) return c.get();
    return nullptr;
}

std::vector<Scene*> searchedScenes(Engine& engine) {
    // This is a copy, so appending the kept-alive scene leaves the engine's own list unchanged.
    std::vector<Scene*> scenes = engine.scenes().loadedScenes();
    scenes.push_back(&engine.scenes().keepAliveScene());
    return scenes;
}

std::string objectPath(const SceneObject& object) {
    std::string path = object.name();
    for (const SceneObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return object.scene().name() + "/" + path;
}

void forEachObject(const Scene& scene, const std::function<void(SceneObject&, int depth)>& visit) {
    for (SceneObject* root : scene.rootObjects()) visitBelow(*root, 0, visit);
}

std::string nearestPath(std::string_view path, const std::vector<std::string>& known) {
    // Known paths are compared both whole and without their scene's name, as either
    // may be written.
    std::vector<std::string_view> forms;
    for (const std::string& k : known) {
        forms.push_back(k);
        forms.push_back(withoutScene(k));
    }
    // nearestName may answer with the form that lacks the scene, so the match is mapped back to
    // its full known path. If two scenes hold that form, the earlier entry in `known` wins.
    if (std::string near = nearestName(path, forms); !near.empty()) {
        for (const std::string& k : known)
            if (k == near || withoutScene(k) == near) return k;
    }
    // Second attempt, by last name alone. An exact repeat of one path is not ambiguous, but two
    // different paths ending in the same name give "".
    std::string byName;
    for (const std::string& k : known) {
        if (lastName(k) != lastName(path)) continue;
        if (!byName.empty() && byName != k) return {};  // several objects have that name
        byName = k;
    }
    return byName;
}

std::string didYouMeanPath(std::string_view path, const std::vector<std::string>& known) {
    const std::string near = nearestPath(path, known);
    return near.empty() ? std::string() : fmt::format("; did you mean \"{}\"?", near);
}

}  // namespace arl::cli
