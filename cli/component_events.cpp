/*
 * Turns the text of a script line into a component or field, and either tests it against the
 * content's classes or applies it to the running scene. The checks work on a new component made
 * from the registry, so they need no scene; the effects look the object up by path when they run.
 * Both kinds share the field lookup and the value reader, so a value is read the same way in each.
 * Checks report by throwing, effects by returning a reason.
 */
#include "cli/component_events.h"

#include <fmt/format.h>

#include "cli/input_script.h"
#include "cli/scene_paths.h"
#include "cli/script_words.h"
#include "platform/content/component_registry.h"
#include "platform/content/content_errors.h"
#include "platform/content/content_node.h"
#include "platform/content/record_reader.h"
#include "platform/loop/engine.h"

namespace arl::cli {

namespace {

// A script sets values only: what a reference or an event names is the scene's to say.
class ValuesOnly final : public FieldTargets {
public:
    // Reached when a script sets a reference field, or a value that holds one: the fault goes to
    // the node's error list, which readValue then returns as its message.
    void reference(RefBase&, const ContentNode& node, const DeclaredField& field) override {
        node.error(
            fmt::format("a script sets no reference: {} refers to objects or assets", field.name));
    }
    void event(EventBase&, const ContentNode& node) override {
        node.error("a script sets no event's bindings");
    }
};

// The field `target.field` of `component`, a target.component; nothing, with `why`
// saying so, when it declares none.
std::optional<DeclaredField> fieldOf(Component& component, const ComponentTarget& target,
                                     std::string& why) {
    const std::string_view name = target.field;
    std::vector<std::string_view> known;
    for (DeclaredField& f : declaredFieldsWithDomains(component)) {
        // An early return is harmless to the hint: `known` is used only when the loop has run to
        // its end and holds the name of each declared field.
        if (f.name == name) return f;
        known.push_back(f.name);
    }
    why = fmt::format("{} has no field \"{}\"{}", target.component, name, didYouMean(name, known));
    return std::nullopt;
}

// Reads `text`, a value as a content file writes it, into `field` as content reads it:
// "" when it was read, else the first fault. A field keeps its value when the text is
// not one of its values.
std::string readValue(const DeclaredField& field, std::string_view text) {
    ContentErrors errors;
    // Text that does not parse gives no file, and its fault is already in `errors`, so both kinds
    // of failure come out through the return below.
    if (auto file = ContentFile::parse("value", text, errors)) {
        ValuesOnly targets;
        readField(file->root(), field, field.field, targets);
    }
    return errors.empty() ? std::string() : errors.list().front().message;
}

// A new component of the action's class, to check the line against; throws BadLine for
// a class the content does not know.
std::unique_ptr<Component> madeFor(const ComponentTarget& target,
                                   const ComponentRegistry& registry) {
    auto made = registry.create(target.component);
    if (!made)
        throw BadLine(fmt::format("unknown component \"{}\"{}", target.component,
                                  didYouMean(target.component, registry.names())));
    return made;
}

// The component the action names, now; null, with `why` saying what is missing.
Component* targetComponent(Engine& engine, const ComponentTarget& target, std::string& why) {
    SceneObject* object = engine.find(target.path, false);
    if (!object) {
        why = fmt::format("no object at '{}'", target.path);
        return nullptr;
    }
    Component* component = componentNamed(*object, target.component);
    if (!component) why = fmt::format("'{}' has no {}", target.path, target.component);
    return component;
}

}  // namespace

// Splits at the last ':' and then at the first '.' after it, so a path may hold dots and colons:
// "A.1:B:Lock.speed" gives path "A.1:B", component "Lock" and field "speed".
ComponentTarget ComponentTarget::read(std::string_view text) {
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size())
        throw BadLine(fmt::format("expected PATH:Class, found '{}'", text));
    ComponentTarget target;
    target.path = std::string(text.substr(0, colon));
    const std::string_view tail = text.substr(colon + 1);
    const auto dot = tail.find('.');
    target.component = std::string(tail.substr(0, dot));
    if (dot != std::string_view::npos) target.field = std::string(tail.substr(dot + 1));
    // "Door:.speed" has no class and "Door:Lock." has a dot but no field; both are refused.
    // "Door:Lock" has no dot and is accepted with an empty field.
    if (target.component.empty() || (dot != std::string_view::npos && target.field.empty()))
        throw BadLine(fmt::format("expected PATH:Class.field, found '{}'", text));
    return target;
}

ComponentTarget ComponentTarget::readWithValue(std::string_view text, std::string& value) {
    const auto colon = text.find(':');
    // The search for the space starts at the ':' because object names in a path may hold spaces.
    // In "Big Door:Lock.speed 2 5" the ':' is at 8 and the space at 19, so the value is "2 5".
    // Without a ':' the first word alone goes to read, which refuses it.
    const auto space = text.find_first_of(" \t", colon == std::string_view::npos ? 0 : colon);
    const std::string_view target = text.substr(0, space);
    ComponentTarget read = ComponentTarget::read(target);
    if (read.field.empty())
        throw BadLine(fmt::format("expected PATH:Class.field, found '{}'", target));
    const auto start = space == std::string_view::npos ? std::string_view::npos
                                                       : text.find_first_not_of(" \t", space);
    // Reached both when no space follows the target and when only spaces and tabs do.
    if (start == std::string_view::npos)
        throw BadLine(fmt::format("expected a value for {}", target));
    value = std::string(text.substr(start));
    return read;
}

void checkSwitchable(const ScriptAction& action, const ComponentRegistry& registry) {
    const ComponentTarget target = ComponentTarget::read(action.name);
    if (!dynamic_cast<Behaviour*>(madeFor(target, registry).get()))
        throw BadLine(fmt::format("{} cannot be disabled", target.component));
}

void checkFieldValue(const ScriptAction& action, const ComponentRegistry& registry) {
    const ComponentTarget target = ComponentTarget::read(action.name);
    // `made` has to outlive `field`, which leads into it. The value is really written, but into
    // this component, which is dropped on return.
    const auto made = madeFor(target, registry);
    std::string why;
    const auto field = fieldOf(*made, target, why);
    // readValue gives "" on success and fieldOf fills `why` when it finds nothing, so a non-empty
    // `why` covers both failures.
    if (field) why = readValue(*field, action.value);
    if (!why.empty()) throw BadLine(fmt::format("{}: {}", action.name, why));
}

std::string switchComponent(Engine& engine, const ScriptAction& action, bool enabled) {
    std::string why;
    Component* component = targetComponent(engine, ComponentTarget::read(action.name), why);
    if (!component) return why;
    auto* behaviour = dynamic_cast<Behaviour*>(component);
    // Tested again here although checkSwitchable tests the same thing, since a script can be
    // parsed without a registry and then its lines go unchecked.
    if (!behaviour) return fmt::format("{} cannot be disabled", component->typeName());
    behaviour->setEnabled(enabled);
    return {};
}

std::string setComponentField(Engine& engine, const ScriptAction& action) {
    const ComponentTarget target = ComponentTarget::read(action.name);
    std::string why;
    Component* component = targetComponent(engine, target, why);
    if (!component) return why;
    const auto field = fieldOf(*component, target, why);
    // A value that does not read is returned as the reason the event was skipped.
    return field ? readValue(*field, action.value) : why;
}

// Looks the path up afresh and ignores the class, so it can give an object even when the component
// itself is missing.
SceneObject* targetObject(Engine& engine, const ScriptAction& action) {
    return engine.find(ComponentTarget::read(action.name).path, false);
}

}  // namespace arl::cli
