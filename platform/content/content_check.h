#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_errors.h"
#include "platform/content/content_node.h"

namespace arl {

class Component;
class ContentSource;
struct ContentTypes;

// The names of the build's scenes, in build order, for checks to look names up in.
class BuildNames {
public:
    BuildNames() = default;
    explicit BuildNames(std::vector<std::string> names);

    bool contains(std::string_view name) const { return sorted_.contains(name); }
    std::size_t size() const { return names_.size(); }
    // "; did you mean ...?" naming the build's scene nearest to `name`, or "".
    std::string didYouMean(std::string_view name) const;

private:
    std::vector<std::string> names_;
    std::set<std::string, std::less<>> sorted_;
};

// What a check rule sees of one component of a scene that read cleanly, and where it
// reports what it finds.
class CheckContext {
public:
    CheckContext(Component& component, ContentNode node, const BuildNames& build);

    Component& component() const { return component_; }
    // The component's object in its scene file.
    const ContentNode& node() const { return node_; }
    bool sceneInBuild(std::string_view name) const { return build_.contains(name); }
    // A fault at the component, or at one of its fields (at the component's line when the
    // file leaves the field out).
    void problem(std::string message) const;
    void problem(std::string_view field, std::string message) const;

private:
    Component& component_;
    ContentNode node_;
    const BuildNames& build_;
};

using CheckRule = std::function<void(CheckContext&)>;

// The checks `arlessons check` runs on every component of every scene, beyond what
// reading finds by itself (parse faults, unknown names, references that do not resolve).
class CheckRules {
public:
    void add(CheckRule rule) { rules_.push_back(std::move(rule)); }
    // For components of one class, by its name in the app (exact, not derived classes).
    void forType(std::string typeName, CheckRule rule);
    // For components of T or of any class derived from it.
    template <class T>
    void forClass(std::function<void(T&, CheckContext&)> rule) {
        add([rule = std::move(rule)](CheckContext& c) {
            if (auto* t = dynamic_cast<T*>(&c.component())) rule(*t, c);
        });
    }
    void run(CheckContext& context) const;

private:
    std::vector<CheckRule> rules_;
};

// Ready-made rules.
// The list field `shorter` holds at least as many elements as the list field `longer`
// (labels paired with the points they name).
CheckRule listsPairUp(std::string shorter, std::string longer);
// The component's object has more than one child (a carousel with a single item).
CheckRule moreThanOneChild(std::string what);

// The number of elements of a component's list field; nothing when it has no such list.
std::optional<std::size_t> listLength(Component& component, std::string_view field);

// What `arlessons check` found in a content folder.
struct CheckReport {
    ContentErrors errors;
    ContentErrors hints;  // what may be meant but is not wrong (a scene file left out of the build)
    int scenes = 0;       // scene files read
    int assets = 0;       // asset files read
};

// Reads the build, every asset file and every scene of the build (each entry that reads
// cleanly, whatever the others hold), in an engine of its own, and runs the rules on each
// scene that read cleanly. Also reports catalogue entries (any asset's scene names), and
// fields and binding arguments that name scenes (as their domains declare), whose scene
// is not in the build, and hints at scene files the build leaves out.
CheckReport checkContent(std::shared_ptr<const ContentTypes> types,
                         std::shared_ptr<const ContentSource> source);

}  // namespace arl
