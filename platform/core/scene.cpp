/*
 * Owns a scene's objects in one flat list and keeps its roots in a second list of plain pointers.
 * A new object always enters as a root and is then reparented if a parent was given. Roots waiting
 * for destruction are filtered out when the root list is next read; the memory goes later, in a
 * batch that works from the marks set on the objects.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/lifecycle.h"
#include "platform/core/scene_object.h"

namespace arl {

Scene::Scene(Engine& engine, Lifecycle& lifecycle, std::string name, int buildIndex)
    : engine_(engine), lifecycle_(lifecycle), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& object = *owned;
    objects_.push_back(std::move(owned));
    addRoot(&object);
    if (parent) object.setParent(parent, false);
    return object;
}

void Scene::goLive() {
    if (live_) return;
    live_ = true;
    lifecycle_.sceneWentLive(*this);
}

// The object must leave the old scene's root list before moveToScene runs, because root.scene()
// names the new scene afterwards.
void Scene::adoptRoot(SceneObject& root) {
    if (root.parent() || &root.scene() == this) return;
    root.scene().removeRoot(&root);
    root.moveToScene(*this);
    addRoot(&root);
}

// Several roots may share a name: if the first "Canvas" has no "Panel" below it, or only an
// inactive one when activeOnly is set, the next "Canvas" is tried.
SceneObject* Scene::find(std::string_view path, bool activeOnly) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* root : rootObjects()) {
        if (root->name() != head) continue;
        SceneObject* found =
            slash == std::string_view::npos ? root : root->findChild(path.substr(slash + 1));
        if (found && (!activeOnly || found->activeInHierarchy())) return found;
    }
    return nullptr;
}

void Scene::addRoot(SceneObject* object, int index) {
    // Called for its side effect: doomed roots leave first, so `index` counts only listed ones.
    rootObjects();
    if (index < 0 || static_cast<std::size_t>(index) >= roots_.size())
        roots_.push_back(object);
    else
        roots_.insert(roots_.begin() + index, object);
}

void Scene::removeRoot(SceneObject* object) { std::erase(roots_, object); }

void Scene::dropDoomedRoots() const {
    std::erase_if(roots_, [](const SceneObject* o) { return o->isDestroyPending(); });
    rootsDoomed_ = false;
}

void Scene::freeMarkedObjects() {
    auto freeing = [](const SceneObject* o) { return o->freeing_; };
    // Each parent that stays loses its freed children in one pass.
    std::vector<SceneObject*> parents;
    for (auto& owned : objects_) {
        SceneObject* parent = owned->parent_;
        if (!owned->freeing_ || !parent || parent->freeing_ || parent->freedChildrenQueued_)
            continue;
        parent->freedChildrenQueued_ = true;
        parents.push_back(parent);
    }
    // The plain pointer lists are purged while the objects still exist, since the predicates read
    // freeing_ through them; erasing from objects_ comes last and deletes the objects.
    for (SceneObject* parent : parents) parent->dropFreedChildren();
    std::erase_if(roots_, freeing);
    std::erase_if(objects_, [&](const auto& o) { return freeing(o.get()); });
}

std::unique_ptr<SceneObject> Scene::release(SceneObject* object) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [object](const auto& o) { return o.get() == object; });
    if (it == objects_.end()) return nullptr;
    auto owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

void Scene::take(std::unique_ptr<SceneObject> object) { objects_.push_back(std::move(object)); }

}  // namespace arl
