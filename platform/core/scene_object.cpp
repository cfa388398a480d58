/*
 * Keeps one node of the scene tree consistent: its place among siblings, its effective active
 * flag, its scene and its components. Moves go through setParent(), which updates all the lists
 * and tells the lifecycle about a changed active flag only in a live scene. Destruction is
 * deferred: marking an object raises a flag on its parent or scene, and the next read of that list
 * drops it. Lookups by kind are cached in lookups_, which has to be corrected whenever components
 * come or go.
 */
#include "platform/core/scene_object.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/lifecycle.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

namespace arl {

namespace {

// Tells every reference a component declares, as a field or as working state, which
// component and member it belongs to, so a failed use can say where it came from.
class RefLabeller final : public Reflector {
public:
    explicit RefLabeller(const Component& owner) : owner_(owner) {}
    void field(std::string_view name, FieldPtr field) override {
        if (auto* ref = std::get_if<RefBase*>(&field)) (*ref)->label(&owner_, name);
    }
    void stateMember(std::string_view name, FieldPtr member) override { field(name, member); }
    bool fieldsOnly() const override { return true; }

private:
    const Component& owner_;
};

// "Canvas/Panel/Title": the names from the scene's root down to `object`.
std::string pathOf(const SceneObject& object) {
    if (!object.parent()) return object.name();
    return pathOf(*object.parent()) + "/" + object.name();
}

}  // namespace

SceneObject::SceneObject(Scene& scene, std::string name)
    : name_(std::move(name)), scene_(&scene), transform_(this) {}

SceneObject::~SceneObject() = default;

Engine& SceneObject::engine() const { return scene_->engine(); }

SceneObject& SceneObject::child(std::size_t index) const {
    const auto& list = children();
    if (index >= list.size())
        throw std::out_of_range(
            fmt::format("\"{}\" has no child at index {} (it has {})", name_, index, list.size()));
    return *list[index];
}

void SceneObject::failRequire(std::string_view kind, const Component* asker) const {
    std::string message =
        fmt::format("MissingReferenceError: \"{}\" carries no {}", pathOf(*this), kind);
    if (asker)
        message +=
            fmt::format(" (needed by {} on \"{}\")", asker->typeName(), asker->object().name());
    throw MissingReferenceError(message);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent the effective flag stays false, so nothing is announced; the new
    // activeSelf_ takes effect once the parent becomes active.
    if (!refreshActiveInHierarchy() || !scene_->isLive()) return;
    if (activeInHierarchy_)
        scene_->lifecycle().objectActivated(*this);
    else
        scene_->lifecycle().objectDeactivated(*this);
}

bool SceneObject::refreshActiveInHierarchy() {
    // Reads the parent's flag, so the parent must be refreshed first. When the result is unchanged
    // the walk stops, since nothing below can change through this object.
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return false;
    activeInHierarchy_ = now;
    for (auto* c : children()) c->refreshActiveInHierarchy();
    // Children waiting to be destroyed are still placed here, so their flags must follow too.
    for (auto* c : pendingChildren_) c->refreshActiveInHierarchy();
    return true;
}

bool SceneObject::isDescendantOf(const SceneObject& other) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

bool SceneObject::setParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return true;
    if (parent == this || destroyPending_) return false;
    if (parent && (parent->isDescendantOf(*this) || parent->destroyPending_)) return false;
    // The last step that can refuse; it comes before any list is touched, so a false result leaves
    // the hierarchy as it was.
    if (!transform_.attachTo(parent ? &parent->transform_ : nullptr, worldPositionStays))
        return false;

    if (parent_)
        std::erase(parent_->children_, this);
    else
        scene_->removeRoot(this);
    // The old scene no longer lists this object as a root, so changing scene_ leaves no stale
    // entry behind. With a null parent the object stays in its current scene.
    if (parent && &parent->scene() != scene_) moveToScene(parent->scene());
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene_->addRoot(this);

    const bool wasActive = activeInHierarchy_;
    refreshActiveInHierarchy();
    if (scene_->isLive() && wasActive != activeInHierarchy_) {
        if (activeInHierarchy_)
            scene_->lifecycle().objectActivated(*this);
        else
            scene_->lifecycle().objectDeactivated(*this);
    }
    return true;
}

// The calls to rootObjects() and children() are made for their side effect: they drop doomed
// entries before the raw list is handed out for editing.
std::vector<SceneObject*>& SceneObject::siblingList() const {
    if (!parent_) {
        scene_->rootObjects();
        return scene_->roots_;
    }
    parent_->children();
    return parent_->children_;
}

int SceneObject::siblingIndex() const {
    const auto& list = siblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneObject::setSiblingIndex(int index) {
    auto& list = siblingList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The index applies to the list without this object: moving A to 1 in A, B, C gives B, A, C,
    // while 2 equals the remaining size and appends.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        list.push_back(this);
    else
        list.insert(list.begin() + index, this);
}

// Takes the first child with a matching name at each level and does not back up: if two children
// are called "Panel", only the first is searched for "Title". An empty path gives null.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto* c : at->children())
            if (c->name() == head) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<SceneObject*>(at);
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component,
                                     std::string_view typeName, Component::Factory factory) {
    Component& ref = *component;
    adopt(std::move(component), typeName, factory);
    return ref;
}

void SceneObject::adopt(std::unique_ptr<Component> component, std::string_view typeName,
                        Component::Factory factory) {
    Component& c = *component;
    c.object_ = this;
    c.typeName_ = typeName;
    c.factory_ = factory;
    RefLabeller labeller(c);
    c.describe(labeller);
    components_.push_back(std::move(component));
    // Only a kind nothing was found for can be found now: it comes last.
    for (Lookup& l : lookups_) {
        if (l.found) continue;
        ++kindTests_;
        if (l.test(c)) l.found = &c;
    }
    ++componentsVersion_;
    // Announced last, so code run from here can already find the component by kind.
    if (scene_->isLive()) scene_->lifecycle().componentAdded(c);
}

Component* SceneObject::findComponent(KindTest test) const {
    for (const Lookup& l : lookups_)
        if (l.test == test) return l.found;
    Component* found = nullptr;
    for (const auto& c : components_) {
        ++kindTests_;
        if (!c->isDestroyPending() && test(*c)) {
            found = c.get();
            break;
        }
    }
    // A miss is stored too, as null, so asking again costs no tests; adopt() fills it in when a
    // match arrives.
    lookups_.push_back({test, found});
    return found;
}

// The lookup is erased rather than set to null, because null means that no component matches,
// while a later one in the list still might.
void SceneObject::forgetComponent(const Component& component) {
    std::erase_if(lookups_, [&](const Lookup& l) { return l.found == &component; });
}

void SceneObject::detachFromParentList() {
    if (parent_) {
        parent_->childrenDoomed_ = true;
        parent_->pendingChildren_.push_back(this);
    } else {
        scene_->rootDoomed();
    }
}

void SceneObject::dropDoomedChildren() const {
    std::erase_if(children_, [](const SceneObject* c) { return c->destroyPending_; });
    childrenDoomed_ = false;
}

void SceneObject::dropFreedChildren() {
    auto freed = [](const SceneObject* c) { return c->freeing_; };
    // A doomed child may still be in children_ if nobody has read the list since. Both predicates
    // read the child, so this must run before its memory is freed.
    std::erase_if(children_, freed);
    std::erase_if(pendingChildren_, freed);
    freedChildrenQueued_ = false;
}

void SceneObject::markDestroyPending() {
    if (destroyPending_) return;
    destroyPending_ = true;
    detachFromParentList();
}

bool SceneObject::beginDestroy() {
    if (destroyPending_ || freeing_) return false;
    markDestroyPending();
    return true;
}

void SceneObject::removeDyingComponents() {
    // Lookups go first: the test reads dying_ through the found pointer, which would dangle once
    // the components are erased. Null lookups stay, as a removal cannot create a match.
    std::erase_if(lookups_, [](const Lookup& l) { return l.found && l.found->dying_; });
    if (std::erase_if(components_, [](const auto& c) { return c->dying_; }) > 0)
        ++componentsVersion_;
}

void SceneObject::moveToScene(Scene& scene) {
    if (scene_ == &scene) return;
    // Ownership passes from the old scene to the new one, then the whole subtree follows,
    // including children waiting to be destroyed, so parent and child share a scene.
    if (auto owned = scene_->release(this)) scene.take(std::move(owned));
    scene_ = &scene;
    for (auto* c : children()) c->moveToScene(scene);
    for (auto* c : pendingChildren_) c->moveToScene(scene);
}

}  // namespace arl
