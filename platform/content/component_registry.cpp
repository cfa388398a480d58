/*
 * Creates components by class name and answers questions about what a component declares. Each
 * query builds a small Reflector, passes it to the component's describe(), or to reflect() where
 * working state counts as well, and returns what the reflector gathered. Nothing is cached, so a
 * query walks the declarations anew each time. Names come back as views and fields as pointers
 * into the component, so a field or reader obtained here must not be used after its component is
 * gone.
 */
#include "platform/content/component_registry.h"

#include "platform/content/content_errors.h"
#include "platform/core/event.h"

namespace arl {

namespace {

// One class serves both name queries: the flag picks fields, or methods and routines together.
// Each callback tests the flag itself, so the result is right even if describe() declares more
// than fieldsOnly() asks for.
class NameCollector final : public Reflector {
public:
    explicit NameCollector(bool operations) : operations_(operations) {}
    void field(std::string_view name, FieldPtr) override {
        if (!operations_) names.push_back(name);
    }
    void method(std::string_view name, const std::function<void(const Argument&)>&) override {
        if (operations_) names.push_back(name);
    }
    void routine(std::string_view name, const std::function<Routine()>&) override {
        if (operations_) names.push_back(name);
    }
    bool fieldsOnly() const override { return !operations_; }

    std::vector<std::string_view> names;

private:
    bool operations_;
};

class FieldCollector final : public Reflector {
public:
    void field(std::string_view name, FieldPtr field) override {
        fields.push_back({name, field, {}});
    }
    void fieldDomain(std::string_view name, const Domain& domain) override {
        // A domain attaches only to the field declared just before it, so a class has to declare
        // the two back to back. A domain arriving under another name is dropped, and a field
        // without one keeps the default Domain.
        if (!fields.empty() && fields.back().name == name) fields.back().domain = domain;
    }
    bool fieldsOnly() const override { return true; }

    std::vector<DeclaredField> fields;
};

// Finds one field of a record by its name.
class RecordFieldFinder final : public Reflector {
public:
    explicit RecordFieldFinder(std::string_view name) : name_(name) {}
    void field(std::string_view name, FieldPtr field) override {
        if (!found && name == name_) found = field;
    }
    bool fieldsOnly() const override { return true; }

    std::optional<FieldPtr> found;

private:
    std::string_view name_;
};

// How to read the field `name` of the record `event` was last raised with; null when the
// event carries no such field.
StateRead raisedRecordField(EventBase& event, std::string_view name) {
    const std::optional<RecordField> record = event.record();
    if (!record) return {};
    RecordFieldFinder finder(name);
    record->describe(finder);
    if (!finder.found) return {};
    // The field is located once, but raised() is asked on each read, so a reader made before the
    // first raise starts giving values later. It holds the event by reference and a pointer into
    // its record, and both must stay in place.
    return [&event, field = *finder.found]() -> std::optional<StateValue> {
        if (!event.raised()) return StateText{"(not raised yet)"};
        return field;
    };
}

class MemberFinder final : public Reflector {
public:
    explicit MemberFinder(std::string_view member) : member_(member) {}
    // For "m_MyEvent.damage" and an event field "m_MyEvent", character 9 is the dot and the record
    // is searched for "damage". The plain name "m_MyEvent" yields the event field itself. When the
    // record has no such field, `read` stays null and later declarations still get their chance.
    void field(std::string_view name, FieldPtr field) override {
        if (read) return;
        if (name == member_) {
            read = [field] { return std::optional<StateValue>(field); };
        } else if (auto* const* event = std::get_if<EventBase*>(&field);
                   event && member_.size() > name.size() && member_.starts_with(name) &&
                   member_[name.size()] == '.') {
            // "m_MyEvent.damage": a field of the record the event last carried.
            read = raisedRecordField(**event, member_.substr(name.size() + 1));
        }
    }
    void stateEntry(std::string_view name, const StateLookup& lookup,
                    const std::vector<std::string_view>&) override {
        // An entry's name is a prefix, and lookup() gets the rest: an entry "material." turns
        // "material._Color" into "_Color". A null answer leaves the search open for later entries.
        if (!read && member_.starts_with(name)) read = lookup(member_.substr(name.size()));
    }
    bool fieldsOnly() const override { return true; }
    bool wantsState() const override { return true; }

    StateRead read;

private:
    std::string_view member_;
};

class MemberNames final : public Reflector {
public:
    void field(std::string_view name, FieldPtr) override { names.push_back(name); }
    // Lists the forms rather than the entry's name, since the name is only the prefix MemberFinder
    // matches on. One entry can add several names.
    void stateEntry(std::string_view, const StateLookup&,
                    const std::vector<std::string_view>& forms) override {
        names.insert(names.end(), forms.begin(), forms.end());
    }
    bool fieldsOnly() const override { return true; }
    bool wantsState() const override { return true; }

    std::vector<std::string_view> names;
};

class ArgumentFinder final : public Reflector {
public:
    explicit ArgumentFinder(std::string_view operation) : operation_(operation) {}
    void field(std::string_view, FieldPtr) override {}
    void operationArgument(std::string_view name, bool takesOne, const Domain& domain) override {
        if (name == operation_ && !found) found = OperationArgument{takesOne, domain};
    }

    std::optional<OperationArgument> found;

private:
    std::string_view operation_;
};

}  // namespace

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

Component* ComponentRegistry::addTo(SceneObject& object, std::string_view name) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    // Passes on the map's own key instead of `name`, which may view text that lasts no longer than
    // the call.
    return &object.addComponent(it->second(), it->first, it->second);
}

std::string ComponentRegistry::nearest(std::string_view name) const {
    return nearestName(name, names());
}

std::vector<std::string_view> ComponentRegistry::names() const {
    std::vector<std::string_view> out;
    for (const auto& [name, factory] : factories_) out.push_back(name);
    return out;
}

// Declarations can only be read from an instance, so a throwaway component is made. The names
// outlive it, so describe() must pass text that does too, such as literals. An unknown class gives
// the same empty list as a class without fields.
std::vector<std::string_view> ComponentRegistry::fieldNames(std::string_view name) const {
    auto component = create(name);
    return component ? declaredFields(*component) : std::vector<std::string_view>{};
}

std::vector<std::string_view> declaredFields(Component& component) {
    NameCollector collector(false);
    component.describe(collector);
    return collector.names;
}

std::vector<std::string_view> declaredOperations(Component& component) {
    NameCollector collector(true);
    component.describe(collector);
    return collector.names;
}

std::vector<DeclaredField> declaredFieldsWithDomains(Component& component) {
    FieldCollector collector;
    component.describe(collector);
    // The move is spelled out because a member of a local object would otherwise be copied on
    // return.
    return std::move(collector.fields);
}

StateRead declaredMember(Component& component, std::string_view member) {
    MemberFinder finder(member);
    component.reflect(finder);
    return std::move(finder.read);
}

std::vector<std::string_view> declaredMembers(Component& component) {
    MemberNames collector;
    component.reflect(collector);
    return std::move(collector.names);
}

// An empty result means there is no such operation; a result with takesOne false means it exists
// but takes no argument. Callers need to tell the two apart.
std::optional<OperationArgument> operationArgument(Component& component,
                                                   std::string_view operation) {
    ArgumentFinder finder(operation);
    component.describe(finder);
    return finder.found;
}

}  // namespace arl
