#pragma once

#include <string>
#include <string_view>

namespace arl {
class ComponentRegistry;
class Engine;
class SceneObject;
}  // namespace arl

namespace arl::cli {

struct ScriptAction;

// A component a script line names, `PATH:Class`, or one field of it,
// `PATH:Class.field`; PATH is found as watches find it, inactive objects included.
struct ComponentTarget {
    std::string path;
    std::string component;
    std::string field;  // empty for the component itself

    // Reads `text`, either form; throws BadLine when it is neither.
    static ComponentTarget read(std::string_view text);
    // `PATH:Class.field VALUE`: the target is the line up to the first space after its
    // first ':', the value the rest, as written.
    static ComponentTarget readWithValue(std::string_view text, std::string& value);
};

// What script lines that switch a component or set one of its fields check against the
// content's classes, and what they do when they take effect. The checks throw BadLine;
// the effects return why the event was skipped, or "" when it took effect.

// The class is known and can be switched off and on.
void checkSwitchable(const ScriptAction& action, const ComponentRegistry& registry);
// The class is known, has the field and `action.value` reads into it as content reads it.
void checkFieldValue(const ScriptAction& action, const ComponentRegistry& registry);

std::string switchComponent(Engine& engine, const ScriptAction& action, bool enabled);
std::string setComponentField(Engine& engine, const ScriptAction& action);

// The object the action's component is on, for the run's report; null when it is gone.
SceneObject* targetObject(Engine& engine, const ScriptAction& action);

}  // namespace arl::cli
