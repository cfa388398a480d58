/*
 * Builds scene objects and components from parsed content nodes, checking them as it goes.
 * SceneReader first walks the object tree, making objects, transforms and components and queueing
 * a Pending entry for each component, then walks that queue and sets the fields. readField() calls
 * back into the reader for references and events, which look objects up by path in an index built
 * from the finished tree. Most faults are noted on the node concerned and reading goes on, so one
 * run can report many; the growth of the file's error list decides the result.
 */
#include "platform/content/scene_reader.h"

#include <map>
#include <utility>

#include <fmt/format.h>

#include "platform/content/record_reader.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace arl {

namespace {

// Members of a component's object that readComponent() handles itself. setFields() offers them as
// suggestions for a misspelt key and skips them by literal name, so a key added here needs adding
// to that skip as well.
constexpr std::string_view kComponentKeys[] = {"type", "enabled"};

// Serves one read: the roots, the queue and the path index fill up as it goes and are not cleared,
// so a second read needs a new reader.
class SceneReader final : public FieldTargets {
public:
    SceneReader(ContentFolder& folder, const ContentFile& file, Scene& scene, SceneSites* sites)
        : folder_(folder), file_(file), scene_(scene), sites_(sites) {}

    // Compares error counts from before and after, so faults already in the file's list do not
    // fail this read. A scene without "objects" is valid and makes nothing. On false, the objects
    // made so far stay in the scene.
    bool read() {
        const std::size_t before = file_.errors().size();
        const ContentNode root = file_.root();
        if (!root.expectObject()) return false;
        root.rejectUnknownMembers({"objects"}, "a scene", "member");
        const ContentNode objects = root["objects"];
        if (objects.exists() && objects.expectArray())
            for (std::size_t i = 0; i < objects.size(); ++i) readObject(objects[i], nullptr);
        // Starts once the whole tree exists, so a field of the first object can refer to the last
        // one.
        for (const Pending& p : pending_) setFields(p);
        return file_.errors().size() == before;
    }

    // Here `node` is itself the object, so it becomes the one root and paths begin with its name.
    // `roots_` stays empty when the node is not an object, hence the test before front().
    SceneObject* readTree(const ContentNode& node) {
        const std::size_t before = file_.errors().size();
        readObject(node, nullptr);
        for (const Pending& p : pending_) setFields(p);
        return file_.errors().size() == before && !roots_.empty() ? roots_.front() : nullptr;
    }

private:
    // Kept small, as a scene has many: the node is found again by its index.
    struct Pending {
        Component* component;
        ContentNode::Index node;
        // True for an object's "rect" entry, which has no "type" or "enabled" to skip but takes
        // "anchoredPosition" besides the declared fields.
        bool isRect;
    };

    const ComponentRegistry& registry() const { return folder_.types().components; }

    // Pass one: the object, its transform, its components (fields still unset), its children.
    void readObject(const ContentNode& node, SceneObject* parent) {
        if (!node.expectObject()) return;
        node.rejectUnknownMembers(
            {"name", "active", "tag", "transform", "rect", "components", "children"}, "an object",
            "member");
        // A missing name is a fault, yet the object is still made with an empty one, so that its
        // components and children are checked in the same run.
        std::string name;
        if (const ContentNode n = node["name"]; !n.exists())
            node.error("an object needs a \"name\"");
        else
            name = n.readString().value_or("");
        SceneObject& object = scene_.createObject(name, parent);
        // Children are not listed here: indexPaths() reaches them through their parents.
        if (!parent) roots_.push_back(&object);

        if (const ContentNode active = node["active"]; active.exists())
            if (auto a = active.readBool()) object.setActive(*a);
        if (const ContentNode tag = node["tag"]; tag.exists())
            if (auto t = tag.readString()) object.setTag(std::move(*t));
        if (const ContentNode t = node["transform"]; t.exists()) readTransform(t, object);
        // Read before "components", so a rectangle found here did not come from that list.
        if (const ContentNode r = node["rect"]; r.exists() && r.expectObject()) {
            if (object.getComponent<RectTransform>()) {
                r.error("the object has a rectangle already");
            } else {
                pending_.push_back({&object.addComponent<RectTransform>(), r.value(), true});
                site(pending_.back());
            }
        }
        if (const ContentNode list = node["components"]; list.exists() && list.expectArray())
            for (std::size_t i = 0; i < list.size(); ++i) readComponent(list[i], object);
        if (const ContentNode list = node["children"]; list.exists() && list.expectArray())
            for (std::size_t i = 0; i < list.size(); ++i) readObject(list[i], &object);
    }

    // Applied at once rather than queued, since these values refer to no other object. Local
    // transforms are therefore in place before any component's fields are set. A part left out or
    // unreadable keeps its current value.
    void readTransform(const ContentNode& node, SceneObject& object) {
        if (!node.expectObject()) return;
        node.rejectUnknownMembers({"position", "rotation", "scale"}, "a transform", "member");
        Transform& t = object.transform();
        if (const ContentNode n = node["position"]; n.exists())
            if (auto v = n.readVec3()) t.setLocalPosition(*v);
        if (const ContentNode n = node["rotation"]; n.exists())
            if (auto q = n.readQuat()) t.setLocalRotation(*q);
        if (const ContentNode n = node["scale"]; n.exists())
            if (auto v = n.readVec3()) t.setLocalScale(*v);
    }

    // Makes the component and queues it. Unknown members are not looked for here, as setFields()
    // does that against the declared fields. Without a usable type nothing is queued, so that
    // component's other members go unchecked.
    void readComponent(const ContentNode& node, SceneObject& object) {
        if (!node.expectObject()) return;
        const ContentNode type = node["type"];
        if (!type.exists()) {
            node.error("a component needs a \"type\"");
            return;
        }
        const auto name = type.readString();
        if (!name) return;
        Component* component = registry().addTo(object, *name);
        if (!component) {
            type.error(fmt::format("unknown component \"{}\"{}", *name,
                                   didYouMean(*name, registry().names())));
            return;
        }
        if (const ContentNode enabled = node["enabled"]; enabled.exists()) {
            // The enabled flag belongs to Behaviour, so a component of another kind faults even
            // for "enabled": true. It is still queued afterwards, and its fields are read.
            auto* behaviour = dynamic_cast<Behaviour*>(component);
            if (!behaviour)
                enabled.error(fmt::format("{} cannot be disabled", *name));
            else if (auto e = enabled.readBool())
                behaviour->setEnabled(*e);
        }
        pending_.push_back({component, node.value(), false});
        site(pending_.back());
    }

    // Records which node a component came from, for a caller that asked for it; `sites_` is null
    // when none did.
    void site(const Pending& p) {
        if (sites_) sites_->components.push_back({p.component, p.node});
    }

    // Pass two: every field the file sets, now that every object exists.
    void setFields(const Pending& p) {
        // Walks the members in the file, not the declared fields, so a field the file leaves out
        // keeps the value the component was built with.
        Component& component = *p.component;
        const ContentNode node = file_.at(p.node);
        const std::vector<DeclaredField> declared = declaredFieldsWithDomains(component);
        std::vector<std::string_view> known;
        if (!p.isRect) known.assign(std::begin(kComponentKeys), std::end(kComponentKeys));
        if (p.isRect) known.push_back("anchoredPosition");
        for (const DeclaredField& f : declared) known.push_back(f.name);

        for (std::size_t i = 0; i < node.size(); ++i) {
            const ContentNode value = node.memberAt(i);
            const std::string_view key = value.key();
            if (!p.isRect && (key == "type" || key == "enabled")) continue;
            if (p.isRect && key == "anchoredPosition") continue;
            const DeclaredField* field = nullptr;
            // There is no break, so if two declared fields share a name the last one is set.
            for (const DeclaredField& f : declared)
                if (f.name == key) field = &f;
            if (!field) {
                value.error(fmt::format("{} has no field \"{}\"{}", component.typeName(), key,
                                        didYouMean(key, known)));
                continue;
            }
            // Must be set before readField(), which calls back into reference() with the field but
            // not the component it belongs to.
            owner_ = &component;
            readField(value, *field, field->field, *this);
        }
        // Goes through the setter after the loop, so the rectangle's other fields are already set
        // wherever the file puts this member. The cast holds because `isRect` is true just for
        // entries made with addComponent<RectTransform>().
        if (p.isRect)
            if (const ContentNode n = node["anchoredPosition"]; n.exists())
                if (auto v = n.readVec2())
                    static_cast<RectTransform&>(component).setAnchoredPosition(*v);
    }

    // A reference: set, and labelled with its owner and field for faults at run time.
    void reference(RefBase& ref, const ContentNode& node, const DeclaredField& field) override {
        // The label is put on even when the reference is null or faulty, so a later fault on an
        // empty reference can still name its owner and field.
        setReference(ref, node);
        ref.label(owner_, field.name);
    }
    void event(EventBase& event, const ContentNode& node) override { setEvent(event, node); }

    // Finds an object by its full path from a root, or places a fault and returns null. The index
    // is built on the first call and not refreshed, so this must not be called before pass one has
    // ended.
    SceneObject* objectAt(const ContentNode& node, const std::string& path) {
        if (byPath_.empty()) indexPaths(roots_, "");
        auto it = byPath_.find(path);
        if (it != byPath_.end()) return it->second;
        std::vector<std::string_view> paths;
        for (const auto& [known, object] : byPath_) paths.push_back(known);
        node.error(fmt::format("no object \"{}\" in the scene{}", path, didYouMean(path, paths)));
        return nullptr;
    }

    // Objects in the file's order, so the first of each path is the one kept.
    void indexPaths(const std::vector<SceneObject*>& objects, const std::string& parentPath) {
        for (SceneObject* object : objects) {
            std::string path =
                parentPath.empty() ? object->name() : parentPath + "/" + object->name();
            // emplace() leaves an existing entry alone. With two roots named "Enemy", "Enemy"
            // means the first; if just the second has a child "Gun", "Enemy/Gun" still finds it,
            // because the children of both are indexed under the same path.
            byPath_.emplace(path, object);
            indexPaths(object->children(), path);
        }
    }

    // A named component class on `object`, with a fault when the name or the component
    // is not there.
    bool knownComponent(const ContentNode& node, const std::string& name) {
        if (registry().contains(name)) return true;
        node.error(
            fmt::format("unknown component \"{}\"{}", name, didYouMean(name, registry().names())));
        return false;
    }

    // A reference: null, a path ("Canvas/Mask": an object of this scene, or for classes
    // of assets an asset path), or {"object": path, "component": class} /
    // {"asset": path}.
    void setReference(RefBase& ref, const ContentNode& node) {
        // Cleared first, so each early return below leaves the reference empty rather than holding
        // an earlier target.
        ref.reset();
        if (node.isNull()) return;
        // Decides what a bare string means: an asset path when the field's target kind is an asset
        // class, otherwise an object path. The object form states it outright, and "asset" wins if
        // "object" is there too.
        const bool toAsset = folder_.types().assets.contains(ref.targetKind());
        std::string objectPath, componentName, assetPath;
        if (node.isString()) {
            (toAsset ? assetPath : objectPath) = *node.readString();
        } else if (node.isObject()) {
            node.rejectUnknownMembers({"object", "component", "asset"}, "a reference", "member");
            if (node["asset"].exists()) {
                assetPath = node["asset"].readString().value_or("");
                if (assetPath.empty()) return;
            } else if (!node["object"].exists()) {
                node.error("a reference needs an \"object\" or an \"asset\"");
                return;
            } else {
                auto o = node["object"].readString();
                if (!o) return;
                objectPath = *o;
                if (node["component"].exists()) {
                    auto c = node["component"].readString();
                    // Checked against the registry before the object is searched, so a misspelt
                    // class gets a suggestion instead of a message that the object lacks it.
                    if (!c || !knownComponent(node["component"], *c)) return;
                    componentName = *c;
                }
            }
        } else {
            node.error("expected a path, a reference object or null");
            return;
        }
        if (!assetPath.empty()) {
            setAssetReference(ref, node, assetPath);
            return;
        }
        SceneObject* object = objectAt(node, objectPath);
        if (!object) return;
        // With no component named, the object itself is tried first, then its components in order.
        // So "Enemy" given to a field that takes some component class resolves to the first
        // component on Enemy that the field accepts.
        if (componentName.empty() && ref.accepts(*object)) {
            ref.assign(object);
            return;
        }
        for (const auto& c : object->components()) {
            // Compares the exact type name: naming a base class does not match a component of a
            // derived class with its own name. The match must also be one the field accepts.
            if (!componentName.empty() && c->typeName() != componentName) continue;
            if (ref.accepts(*c)) {
                ref.assign(c.get());
                return;
            }
        }
        node.error(componentName.empty()
                       ? fmt::format("\"{}\" has no {}", objectPath, ref.targetKind())
                       : fmt::format("\"{}\" has no {} that is {}", objectPath, componentName,
                                     withArticle(ref.targetKind())));
    }

    // Passes the reference's own test along as `accepts`. On null the reference stays empty, as
    // setReference() has reset it.
    void setAssetReference(RefBase& ref, const ContentNode& node, const std::string& path) {
        auto accepts = [&](const EngineObject& o) { return ref.accepts(o); };
        if (EngineObject* asset = folder_.assetFor(node, path, ref.targetKind(), accepts))
            ref.assign(asset);
    }

    // An authoring-time event: a list of calls
    // {"target": path, "component": class, "method": name, "argument": value}.
    void setEvent(EventBase& event, const ContentNode& node) {
        // The file's list replaces the calls the event already had, and does not add to them. A
        // faulty call is skipped and the ones after it are still read.
        event.persistentCalls().clear();
        if (!node.expectArray()) return;
        for (std::size_t i = 0; i < node.size(); ++i) {
            const ContentNode call = node[i];
            if (!call.expectObject()) continue;
            call.rejectUnknownMembers({"target", "component", "method", "argument"}, "a call",
                                      "member");
            if (!call["target"].exists() || !call["method"].exists()) {
                call.error("a call needs a \"target\" and a \"method\"");
                continue;
            }
            const auto targetPath = call["target"].readString();
            const auto method = call["method"].readString();
            Argument argument;
            // The target, method and argument have all been read by the time any is tested, so one
            // call can report faults in more than one of them.
            if (!readArgument(call["argument"], argument) || !targetPath || !method) continue;
            SceneObject* object = objectAt(call["target"], *targetPath);
            if (!object) continue;
            Component* target = callTarget(call, *object, *method);
            if (target && takesWhatIsGiven(call, *target, *method))
                event.addPersistent(*target, *method, argument);
        }
    }

    // Picks the component to call: the first on the object that has the method, limited to the
    // named class if there is one. Operations of the components passed over are gathered for the
    // suggestion.
    Component* callTarget(const ContentNode& call, SceneObject& object, const std::string& method) {
        const ContentNode componentNode = call["component"];
        std::string componentName;
        if (componentNode.exists()) {
            auto c = componentNode.readString();
            if (!c || !knownComponent(componentNode, *c)) return nullptr;
            componentName = *c;
        }
        std::vector<std::string_view> operations;
        bool typeFound = false;
        for (const auto& c : object.components()) {
            if (!componentName.empty() && c->typeName() != componentName) continue;
            typeFound = true;
            if (c->hasMethod(method)) return c.get();
            for (std::string_view op : declaredOperations(*c)) operations.push_back(op);
        }
        // `typeFound` separates an object lacking the named class from one whose component lacks
        // the operation. The target is read again without a check because setEvent() comes here
        // only after reading it successfully.
        if (!typeFound && !componentName.empty()) {
            componentNode.error(
                fmt::format("\"{}\" has no {}", *call["target"].readString(), componentName));
        } else {
            const std::string what =
                componentName.empty()
                    ? fmt::format("no component on \"{}\" has an operation \"{}\"", object.name(),
                                  method)
                    : fmt::format("{} has no operation \"{}\"", componentName, method);
            call["method"].error(what + didYouMean(method, operations));
        }
        return nullptr;
    }

    // False, with a fault, for an argument given to an operation that takes none.
    static bool takesWhatIsGiven(const ContentNode& call, Component& target,
                                 const std::string& method) {
        const ContentNode argument = call["argument"];
        // A null argument passes even for an operation that takes one, and so does an operation
        // whose argument is not known. An argument of 3 for an operation known to take none is a
        // fault, and setEvent() then drops the call.
        if (argument.isNull()) return true;
        const auto takes = operationArgument(target, method);
        if (!takes || takes->takesOne) return true;
        argument.error(fmt::format("{} takes no argument", method));
        return false;
    }

    // Null leaves `out` as the caller made it. Integers are tested before numbers in general, so 3
    // is kept as an integer and 2.5 as a float. Those two reads are checked because they can fail
    // even when the type fits.
    static bool readArgument(const ContentNode& node, Argument& out) {
        if (node.isNull()) return true;
        if (node.isBool()) {
            out = *node.readBool();
        } else if (node.isInteger()) {
            auto i = node.readInt();
            if (!i) return false;
            out = *i;
        } else if (node.isNumber()) {
            auto f = node.readFloat();
            if (!f) return false;
            out = *f;
        } else if (node.isString()) {
            out = *node.readString();
        } else {
            node.error("an argument is true, false, a number or a string");
            return false;
        }
        return true;
    }

    ContentFolder& folder_;
    const ContentFile& file_;
    Scene& scene_;
    SceneSites* sites_;
    std::vector<SceneObject*> roots_;
    // Made when a reference first needs it: the first object of each path.
    std::map<std::string, SceneObject*> byPath_;
    // In file order, an object's own components before its children's. Pass two loops over it
    // directly, so nothing called from setFields() may add to it.
    std::vector<Pending> pending_;
    // The component whose fields are being read.
    const Component* owner_ = nullptr;
};

}  // namespace

// `file` must not be null, as it is dereferenced unchecked. The reader holds references to its
// arguments and lives just for this call.
bool readSceneObjects(ContentFolder& folder, const std::shared_ptr<const ContentFile>& file,
                      Scene& scene, SceneSites* sites) {
    return SceneReader(folder, *file, scene, sites).read();
}

// Takes the file from the node itself, since queued entries keep a bare index that is looked up
// again in that file. No sites are recorded.
SceneObject* readObjectTree(ContentFolder& folder, const ContentNode& node, Scene& scene) {
    return SceneReader(folder, node.file(), scene, nullptr).readTree(node);
}

}  // namespace arl
