#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_object.h"
#include "platform/core/transform.h"

namespace arl {

class Scene;
class Engine;

template <class T>
concept ComponentType = std::derived_from<T, Component> && requires {
    T::kTypeName;
};

// A named object in a scene, with a transform, components and children. Its own active
// flag and those of its parents decide whether it takes part in the frame.
class SceneObject : public EngineObject {
public:
    static constexpr std::string_view kTypeName = "SceneObject";
    static constexpr std::string_view kUntagged = "Untagged";

    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // The engine tag content gives the object ("hot", "MainCamera"); "Untagged" when none.
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    // Hierarchy. Children waiting to be destroyed are no longer listed.
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const {
        if (childrenDoomed_) dropDoomedChildren();
        return children_;
    }
    std::size_t childCount() const { return children().size(); }
    SceneObject& child(std::size_t index) const;
    // Moves this object under `parent` (null: to the scene's root), keeping its world
    // placement or its local values. Refused (false) for a cycle or a destroyed parent.
    bool setParent(SceneObject* parent, bool worldPositionStays = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(-1); }
    // A descendant by name or by a path of names ("Panel/Title"), active or not.
    SceneObject* findChild(std::string_view path) const;
    bool isDescendantOf(const SceneObject& other) const;

    // Components.
    template <ComponentType T>
    T& addComponent() {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        adopt(std::move(owned), T::kTypeName,
              []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> component, std::string_view typeName,
                            Component::Factory factory);

    // The first component of kind T (or of a kind derived from it) not waiting to be
    // destroyed. Each kind is looked for once; the answer is kept while components come
    // and go, so a lookup costs the same however many components the object carries.
    template <ComponentType T>
    T* getComponent() const {
        return static_cast<T*>(findComponent(&isKind<T>));
    }
    // The T this object must carry. Without one it throws MissingReferenceError naming
    // the object, the missing kind and the component that needs it, when given.
    template <ComponentType T>
    T& require() const {
        if (auto* t = getComponent<T>()) return *t;
        failRequire(T::kTypeName, nullptr);
    }
    template <ComponentType T>
    T& require(const Component& asker) const {
        if (auto* t = getComponent<T>()) return *t;
        failRequire(T::kTypeName, &asker);
    }
    // On this object or, failing that, on its first child.
    template <ComponentType T>
    T* getComponentHereOrInFirstChild() const {
        if (auto* t = getComponent<T>()) return t;
        const auto& list = children();
        return list.empty() ? nullptr : list.front()->getComponent<T>();
    }
    // On this object or a descendant, depth first; inactive ones only when asked.
    template <ComponentType T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* c : children())
            if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <ComponentType T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyPending()) out.push_back(t);
        for (auto* c : children()) c->getComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // How many times lookups by kind have tested one of this object's components against
    // a kind, for tests and benchmarks.
    std::uint64_t componentKindTests() const { return kindTests_; }
    // Changes whenever a component joins the list or leaves it, so what is learnt about
    // the components can be kept while it stays the same.
    std::uint64_t componentsVersion() const { return componentsVersion_; }

    bool isDestroyPending() const { return destroyPending_; }

private:
    friend class Scene;
    friend class Lifecycle;
    friend class DestroyQueue;
    friend class ObjectCloner;

    using KindTest = bool (*)(const Component&);
    template <class T>
    static bool isKind(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    // The first component that passes `test` and is not waiting to be destroyed, or null.
    Component* findComponent(KindTest test) const;
    // A component waits to be destroyed: the lookups that found it look again.
    void forgetComponent(const Component& component);

    void adopt(std::unique_ptr<Component> component, std::string_view typeName,
               Component::Factory factory);
    [[noreturn]] void failRequire(std::string_view kind, const Component* asker) const;
    // Recomputes the effective active flag below this object; true when it changed here.
    bool refreshActiveInHierarchy();
    void detachFromParentList();
    // The parent's children or the scene's roots, without the ones waiting to be destroyed.
    std::vector<SceneObject*>& siblingList() const;
    // A child waiting to be destroyed leaves the list the next time it is read, so
    // destroying many children of one parent costs one pass over the list.
    void dropDoomedChildren() const;
    // After a destroy batch: the freed children leave both lists.
    void dropFreedChildren();
    void markDestroyPending();
    // Queues this object for destruction; false when it already is, or is being freed.
    bool beginDestroy();
    bool isBeingFreed() const { return freeing_; }
    void removeDyingComponents();
    void moveToScene(Scene& scene);

    std::string name_;
    std::string tag_{kUntagged};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool freeing_ = false;
    Scene* scene_;
    SceneObject* parent_ = nullptr;
    mutable std::vector<SceneObject*> children_;
    mutable bool childrenDoomed_ = false;
    bool freedChildrenQueued_ = false;
    // Children waiting for the end of the frame to be destroyed: no longer listed, still
    // placed under this object and freed with it.
    std::vector<SceneObject*> pendingChildren_;
    std::vector<std::unique_ptr<Component>> components_;
    // The kinds looked for on this object, each with the component found (or null).
    struct Lookup {
        KindTest test;
        Component* found;
    };
    mutable std::vector<Lookup> lookups_;
    mutable std::uint64_t kindTests_ = 0;
    std::uint64_t componentsVersion_ = 0;
    Transform transform_;
};

}  // namespace arl
