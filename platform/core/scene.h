#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace arl {

class Engine;
class Lifecycle;
class SceneObject;

// A scene: the objects it owns, in creation order, and its root objects in sibling
// order. A scene being loaded is not live yet: its objects exist but nothing in it runs
// and nothing finds it until the load integrates it.
class Scene {
public:
    Scene(Engine& engine, Lifecycle& lifecycle, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLive() const { return live_; }
    Engine& engine() const { return engine_; }
    Lifecycle& lifecycle() const { return lifecycle_; }
    // The scene takes part in the frame: its active objects wake, in creation order.
    void goLive();

    // A new object at the root or under `parent` (which must belong to this scene).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);

    const std::vector<SceneObject*>& rootObjects() const {
        if (rootsDoomed_) dropDoomedRoots();
        return roots_;
    }
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    // An object by name or path ("Canvas/Panel"), searched from the roots; with
    // `activeOnly`, only one active in the hierarchy counts.
    SceneObject* find(std::string_view path, bool activeOnly) const;
    // Moves a root object of another scene, with everything below it, to this scene's
    // roots.
    void adoptRoot(SceneObject& root);

private:
    friend class SceneObject;
    friend class Lifecycle;
    friend class ObjectCloner;

    void addRoot(SceneObject* object, int index = -1);
    void removeRoot(SceneObject* object);
    // A root waiting to be destroyed leaves the list the next time it is read.
    void rootDoomed() { rootsDoomed_ = true; }
    void dropDoomedRoots() const;
    void freeMarkedObjects();
    std::unique_ptr<SceneObject> release(SceneObject* object);
    void take(std::unique_ptr<SceneObject> object);

    Engine& engine_;
    Lifecycle& lifecycle_;
    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    mutable std::vector<SceneObject*> roots_;
    mutable bool rootsDoomed_ = false;
};

}  // namespace arl
