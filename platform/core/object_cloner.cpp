/*
 * Copies an object with its components and children in two passes. The first creates the copies
 * and records which original each one stands for; the second copies field values. By then the map
 * is complete, so a reference to a copied object or component is redirected to its copy wherever
 * it sits in the tree, and other references keep their target. The root is activated last.
 */
#include "platform/core/object_cloner.h"

#include <unordered_map>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace arl {

namespace {

using CopyMap = std::unordered_map<const EngineObject*, EngineObject*>;

// The fields, and the working state held in members, which a copy carries on.
class FieldCollector final : public Reflector {
public:
    void field(std::string_view, FieldPtr field) override { fields.push_back(field); }
    void stateMember(std::string_view, FieldPtr member) override { fields.push_back(member); }
    bool fieldsOnly() const override { return true; }
    std::vector<FieldPtr> fields;
};

// A target that is not in the map, null included, comes back unchanged.
EngineObject* mapped(const CopyMap& copies, EngineObject* target) {
    auto it = copies.find(target);
    return it == copies.end() ? target : it->second;
}

void copyField(const FieldPtr& from, const FieldPtr& to, const CopyMap& copies) {
    // std::get below throws if the two variants hold different alternatives.
    if (from.index() != to.index()) return;
    std::visit(
        [&](auto source) {
            using P = decltype(source);
            if constexpr (std::is_same_v<P, ListField>) {
                const ListField& dest = std::get<ListField>(to);
                // With three source elements and one in the copy, the copy grows to three before
                // they are copied one by one, so references inside lists are remapped too.
                dest.resize(source.size());
                for (std::size_t i = 0; i < source.size(); ++i)
                    copyField(source.element(i), dest.element(i), copies);
            } else if constexpr (std::is_same_v<P, RefBase*>) {
                std::get<P>(to)->assign(mapped(copies, source->target()));
            } else if constexpr (std::is_same_v<P, EventBase*>) {
                auto& calls = std::get<P>(to)->persistentCalls();
                // Only the authoring-time bindings are copied, then retargeted; listeners added at
                // run time stay with the original.
                calls = source->persistentCalls();
                for (auto& call : calls) call.target.assign(mapped(copies, call.target.target()));
            } else {
                *std::get<P>(to) = *source;
            }
        },
        from);
}

struct PendingCopy {
    Component* source;
    Component* copy;
};

SceneObject& copyHierarchy(const SceneObject& original, Scene& scene, SceneObject* parent,
                           CopyMap& copies, std::vector<PendingCopy>& components) {
    SceneObject& copy = scene.createObject(original.name(), parent);
    copies[&original] = &copy;
    copy.setTag(original.tag());
    copy.transform().setLocalPosition(original.transform().localPosition());
    copy.transform().setLocalRotation(original.transform().localRotation());
    copy.transform().setLocalScale(original.transform().localScale());
    // The root of the copy stays inactive until it is complete, so nothing wakes half
    // made; below it each object keeps its own flag.
    copy.setActive(parent ? original.activeSelf() : false);
    for (const auto& c : original.components()) {
        // A skipped component gets no map entry, so references to it from the copy still point at
        // the original's.
        if (c->isDestroyPending() || !c->factory()) continue;
        Component& made = copy.addComponent(c->factory()(), c->typeName(), c->factory());
        copies[c.get()] = &made;
        components.push_back({c.get(), &made});
    }
    for (SceneObject* child : original.children())
        copyHierarchy(*child, scene, &copy, copies, components);
    return copy;
}

}  // namespace

SceneObject& ObjectCloner::clone(const SceneObject& original, Scene& scene, SceneObject* parent,
                                 const Placement* placement) {
    CopyMap copies;
    std::vector<PendingCopy> components;
    SceneObject& root = copyHierarchy(original, scene, nullptr, copies, components);

    for (const auto& [source, copy] : components) {
        FieldCollector from, to;
        source->describe(from);
        copy->describe(to);
        // Fields pair up by the order describe reports them, and the shorter list sets the limit:
        // with five and three, the first three are copied.
        for (std::size_t i = 0; i < from.fields.size() && i < to.fields.size(); ++i)
            copyField(from.fields[i], to.fields[i], copies);
    }

    if (parent) root.setParent(parent, false);
    // Applied after parenting, so the placement is set under the final parent.
    if (placement) {
        root.transform().setPosition(placement->position);
        root.transform().setRotation(placement->rotation);
    }
    root.setActive(original.activeSelf());
    return root;
}

}  // namespace arl
