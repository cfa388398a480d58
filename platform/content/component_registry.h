#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace arl {

// The component classes content can name: each class by its name in the app
// (kTypeName), with a factory. Content files create components through it and set
// their fields by the names the classes declare in describe().
class ComponentRegistry {
public:
    template <ComponentType T>
    void add() {
        factories_[T::kTypeName] = []() -> std::unique_ptr<Component> {
            return std::make_unique<T>();
        };
    }

    bool contains(std::string_view name) const { return factories_.contains(name); }
    // A new component of the class `name`, not yet on any object; null for an unknown name.
    std::unique_ptr<Component> create(std::string_view name) const;
    // Adds a new component of the class `name` to `object`; null for an unknown name.
    Component* addTo(SceneObject& object, std::string_view name) const;
    // The known class nearest to `name`, for "did you mean"; "" when none is close.
    std::string nearest(std::string_view name) const;
    std::vector<std::string_view> names() const;

    // The names of the fields a class declares, in declaration order.
    std::vector<std::string_view> fieldNames(std::string_view name) const;

private:
    std::map<std::string_view, Component::Factory, std::less<>> factories_;
};

// The names of the fields, and of the operations and routines, a component declares.
std::vector<std::string_view> declaredFields(Component& component);
std::vector<std::string_view> declaredOperations(Component& component);

// A field a component declares, with the values it may hold.
struct DeclaredField {
    std::string_view name;
    FieldPtr field;
    Domain domain;
};
std::vector<DeclaredField> declaredFieldsWithDomains(Component& component);

// How to read the field or the working state a component declares under `member`
// ("isOn", "material._Color"), the first of them in declaration order; null when it
// declares none. A member may also name a field of the record an event field was last
// raised with ("m_MyEvent.damage"). Watches and tests read fields and state alike
// through this.
StateRead declaredMember(Component& component, std::string_view member);
// What a member may name: the fields' names and the forms of the state, in declaration
// order ("scroll_pos", "material.PROPERTY.offset").
std::vector<std::string_view> declaredMembers(Component& component);

// What an operation bindings can call takes; nothing when the component has no such
// operation or routine.
struct OperationArgument {
    bool takesOne = false;
    Domain domain;
};
std::optional<OperationArgument> operationArgument(Component& component,
                                                   std::string_view operation);

}  // namespace arl
