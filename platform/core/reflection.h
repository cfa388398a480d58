#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace arl {

class EngineObject;
class RefBase;
class EventBase;
class Routine;
class ListField;
class Reflector;
class RecordCheck;  // platform/content/record_reader.h

// The record an event of a record type (`Event<HitEventArgs>`) hands to the operations
// bound to it without an argument of their own. It points at the event's argument for the
// length of the invocation and is never stored: content cannot write one.
class EventRecord {
public:
    template <class T>
    static EventRecord of(const T& value) {
        return EventRecord(&value, typeid(T));
    }
    // The record when it is a T; null for a record of another type.
    template <class T>
    const T* get() const {
        return *type_ == typeid(T) ? static_cast<const T*>(value_) : nullptr;
    }
    bool operator==(const EventRecord&) const = default;

private:
    EventRecord(const void* value, const std::type_info& type) : value_(value), type_(&type) {}

    const void* value_;
    const std::type_info* type_;
};

// Event arguments that travel as an EventRecord: classes other than text.
template <class T>
concept EventRecordType = std::is_class_v<T> && !std::is_same_v<T, std::string>;

// The argument an authoring-time binding passes to the operation it calls: the binding's
// own, or the record its event carries.
using Argument = std::variant<std::monostate, bool, std::int32_t, float, std::string, EventRecord>;

// A pointer to one authoring-time field of a component.
using FieldPtr = std::variant<bool*, std::int32_t*, float*, double*, std::string*, glm::vec2*,
                              glm::vec3*, glm::vec4*, glm::quat*, RefBase*, EventBase*, ListField>;

// The pointer to a field: a list for a std::vector, else the value's address.
template <class T>
FieldPtr fieldPointer(T& value);

// A std::vector field: its length and its elements, each reached as a field of its own
// (so a list of references is a list of RefBase fields). A small handle that points at
// the vector, valid as long as the component that owns the vector.
class ListField {
public:
    template <class T>
    explicit ListField(std::vector<T>& list) : list_(&list), ops_(&kOps<T>) {
        static_assert(!std::is_same_v<T, bool>, "a list of flags is a std::vector<std::int32_t>");
    }

    std::size_t size() const { return ops_->size(list_); }
    // New elements start as the element type's default.
    void resize(std::size_t n) const { ops_->resize(list_, n); }
    FieldPtr element(std::size_t i) const { return ops_->element(list_, i); }

private:
    struct Ops {
        std::size_t (*size)(const void*);
        void (*resize)(void*, std::size_t);
        FieldPtr (*element)(void*, std::size_t);
    };
    template <class T>
    static constexpr Ops kOps = {
        [](const void* l) { return static_cast<const std::vector<T>*>(l)->size(); },
        [](void* l, std::size_t n) { static_cast<std::vector<T>*>(l)->resize(n); },
        [](void* l, std::size_t i) { return fieldPointer((*static_cast<std::vector<T>*>(l))[i]); },
    };

    void* list_;
    const Ops* ops_;
};

template <class T>
FieldPtr fieldPointer(T& value) {
    if constexpr (requires { ListField{value}; })
        return FieldPtr{ListField(value)};
    else
        return FieldPtr{&value};
}

// A record: a value with fields of its own, which it declares with describe(Reflector&),
// held inside its owner (a camera mode's speeds, a catalogue's entries). One held inside
// another names itself in faults by its kRecordName ("texture", "sub-mesh").
template <class T>
concept DescribedRecord = requires(T& record, Reflector& r) {
    record.describe(r);
};

// A small handle to one record, valid as long as its owner.
class RecordField {
public:
    template <DescribedRecord T>
    explicit RecordField(T& record)
        : record_(&record),
          describe_([](void* r, Reflector& to) { static_cast<T*>(r)->describe(to); }) {
        if constexpr (requires { T::kRecordName; }) name_ = T::kRecordName;
    }

    void describe(Reflector& r) const { describe_(record_, r); }
    // What the record is, in words ("texture"); empty for one that is never nested.
    std::string_view name() const { return name_; }

private:
    void* record_;
    void (*describe_)(void*, Reflector&);
    std::string_view name_;
};

// A std::vector of records, a list; or a std::vector<std::pair<std::string, T>>, a map
// from names to values of a field's type or to records, kept in the order it is written.
// A small handle that points at the vector, valid as long as its owner.
class EntryList {
public:
    using Entry = std::variant<FieldPtr, RecordField>;

    template <DescribedRecord T>
    explicit EntryList(std::vector<T>& list) : list_(&list), ops_(&kListOps<T>) {}
    template <class T>
    explicit EntryList(std::vector<std::pair<std::string, T>>& map)
        : list_(&map), ops_(&kMapOps<T>) {}
    // New records start as copies of `prototype`: records that need what their owner
    // has read so far (the states a transition may lead to) carry it from there.
    template <DescribedRecord T>
    EntryList(std::vector<T>& list, T prototype) : EntryList(list) {
        prototype_ = std::make_shared<const T>(std::move(prototype));
    }
    template <DescribedRecord T>
    EntryList(std::vector<std::pair<std::string, T>>& map, T prototype) : EntryList(map) {
        prototype_ = std::make_shared<const T>(std::move(prototype));
    }

    // A map is written as an object, one member per entry, named by its key.
    bool keyed() const { return ops_->key != nullptr; }
    std::size_t size() const { return ops_->size(list_); }
    // New entries start as their type's default, or as the prototype given.
    void resize(std::size_t n) const { ops_->resize(list_, n, prototype_.get()); }
    Entry entry(std::size_t i) const { return ops_->entry(list_, i); }
    // The key of a map's entry.
    std::string& key(std::size_t i) const { return ops_->key(list_, i); }

private:
    struct Ops {
        std::size_t (*size)(const void*);
        void (*resize)(void*, std::size_t, const void* prototype);
        Entry (*entry)(void*, std::size_t);
        std::string& (*key)(void*, std::size_t);
    };
    template <class T>
    static Entry entryOf(T& value) {
        if constexpr (DescribedRecord<T>)
            return RecordField(value);
        else
            return FieldPtr{&value};
    }
    template <class V, class T>
    static constexpr Ops opsOf(Entry (*entry)(void*, std::size_t),
                               std::string& (*key)(void*, std::size_t)) {
        return {[](const void* l) { return static_cast<const V*>(l)->size(); },
                [](void* l, std::size_t n, const void* prototype) {
                    V& list = *static_cast<V*>(l);
                    if (!prototype) return list.resize(n);
                    if constexpr (std::is_same_v<typename V::value_type, T>)
                        list.resize(n, *static_cast<const T*>(prototype));
                    else
                        list.resize(n, {std::string(), *static_cast<const T*>(prototype)});
                },
                entry, key};
    }
    template <class T>
    static constexpr Ops kListOps = opsOf<std::vector<T>, T>(
        [](void* l, std::size_t i) { return entryOf((*static_cast<std::vector<T>*>(l))[i]); },
        nullptr);
    template <class T>
    static constexpr Ops kMapOps = opsOf<std::vector<std::pair<std::string, T>>, T>(
        [](void* l, std::size_t i) {
            return entryOf((*static_cast<std::vector<std::pair<std::string, T>>*>(l))[i].second);
        },
        [](void* l, std::size_t i) -> std::string& {
            return (*static_cast<std::vector<std::pair<std::string, T>>*>(l))[i].first;
        });

    void* list_;
    const Ops* ops_;
    std::shared_ptr<const void> prototype_;
};

// A check across the members of a record, declared among them in its describe(): run once
// the members declared before it are read, it reports faults where they are and works out
// what depends on more than one member. False stops the reading of the record there.
using RecordCheckFunction = std::function<bool(const RecordCheck&)>;

// The values a field, or an operation's argument, may hold beyond what its type allows.
// A component declares it beside the field or the operation:
//   r("orientation", orientation, Domain::enumeration("a screen orientation", last));
//   r.bind("LoadScene", [this](const std::string& s) { LoadScene(s); }, Domain::sceneName());
// Content reading refuses a number outside a range or an enumeration; `arlessons check`
// looks the scene names and build indices up in the build, and asset paths in the content.
struct Domain {
    enum class Kind : std::uint8_t { Any, Range, Enumeration, SceneName, BuildIndex, Name, Asset };

    Kind kind = Kind::Any;
    double min = 0.0;
    double max = 0.0;
    // An enumeration's values, in words ("a screen orientation"); for a name, what it
    // names ("built-in shader").
    std::string_view what;
    // For a name: the names there are.
    std::vector<std::string_view> (*names)() = nullptr;
    // For an asset: whether an asset is of the kind wanted, the kind `what` names.
    bool (*accepts)(const EngineObject&) = nullptr;
    // The fault a value outside gives, when the domain words it itself ("a side is from
    // {min} to {max} pixels"); empty for the usual wording.
    std::string_view fault;
    // A member a record cannot leave out: a missing one is read, and faulted, as a value
    // of the wrong type.
    bool needed = false;

    static constexpr Domain between(double low, double high) {
        return of(Kind::Range, low, high, {});
    }
    static constexpr Domain notNegative() {
        return between(0.0, std::numeric_limits<double>::infinity());
    }
    // The whole numbers from 0 to `last`, the values of an enumeration.
    template <class E>
    static constexpr Domain enumeration(std::string_view what, E last) {
        return of(Kind::Enumeration, 0.0, static_cast<double>(static_cast<long long>(last)), what);
    }
    static constexpr Domain sceneName() { return of(Kind::SceneName, 0.0, 0.0, {}); }
    static constexpr Domain buildIndex() { return of(Kind::BuildIndex, 0.0, 0.0, {}); }
    // Text that is one of `names()`, each a `what`: an unknown one is a fault naming the
    // nearest ("no built-in shader \"X\"; did you mean ...").
    static constexpr Domain name(std::string_view what, std::vector<std::string_view> (*names)()) {
        Domain named = of(Kind::Name, 0.0, 0.0, what);
        named.names = names;
        return named;
    }
    // Text that is the path of an asset of the kind `what` ("TopicMenuData"), as `accepts`
    // tells: `arlessons check` looks it up in the content.
    static constexpr Domain asset(std::string_view what, bool (*accepts)(const EngineObject&)) {
        Domain kind = of(Kind::Asset, 0.0, 0.0, what);
        kind.accepts = accepts;
        return kind;
    }
    // The same values, with the fault worded as given; "{min}" and "{max}" stand for the
    // bounds.
    constexpr Domain faultReads(std::string_view text) const {
        Domain worded = *this;
        worded.fault = text;
        return worded;
    }
    constexpr Domain required() const {
        Domain needs = *this;
        needs.needed = true;
        return needs;
    }

    static constexpr Domain of(Kind kind, double min, double max, std::string_view what) {
        Domain domain;
        domain.kind = kind;
        domain.min = min;
        domain.max = max;
        domain.what = what;
        return domain;
    }

    // False only for a number outside a range or an enumeration.
    constexpr bool allows(double value) const {
        if (kind != Kind::Range && kind != Kind::Enumeration) return true;
        return value >= min && value <= max;
    }
};

// Names a run shows as a list, "[Hot, Cold]": the objects a collider touches.
struct StateNames {
    std::vector<std::string> names;
};
// Text a run shows as it is: "keyword on", or a note why there is no value, "(no material)".
struct StateText {
    std::string text;
};

// A value of a component's working state as a run reads it: a member, through the same
// pointer a field has, or a value worked out when it is read.
using StateValue = std::variant<FieldPtr, bool, std::int32_t, float, std::string, glm::vec2,
                                glm::vec3, glm::vec4, glm::mat4, StateNames, StateText>;
// Reads one member of working state; nothing when it names nothing that is there now (an
// animator parameter its controller lacks).
using StateRead = std::function<std::optional<StateValue>()>;
// Given what follows a state's name in a member ("" for the name alone, "._Color" after
// "material", "(1,0,5)" after "screenPoint"), how to read it; null when that is no member
// of this state.
using StateLookup = std::function<StateRead(std::string_view rest)>;

// The N numbers of a member's arguments, "(A,B,...)": whole numbers or finite floats as T
// is; nothing for any other text.
template <class T, int N>
std::optional<std::array<T, N>> memberArguments(std::string_view rest) {
    if (!rest.starts_with('(') || !rest.ends_with(')')) return std::nullopt;
    rest = rest.substr(1, rest.size() - 2);
    std::array<T, N> numbers{};
    for (int i = 0; i < N; ++i) {
        const auto comma = rest.find(',');
        if ((i < N - 1) == (comma == std::string_view::npos)) return std::nullopt;
        const std::string_view number = rest.substr(0, comma);
        T& n = numbers[static_cast<std::size_t>(i)];
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
        if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
        if constexpr (std::is_floating_point_v<T>)
            if (!std::isfinite(n)) return std::nullopt;
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    return numbers;
}

// Walks the fields, bindable operations and named routines a component declares, and the
// working state a run may watch. Each component declares them once, by their names in
// the app; copying templates, content files and watches all go through this. Fields are
// what content sets and copies of templates copy; state is read only, by watches, and
// content that names it is told the class has no such field.
class Reflector {
public:
    virtual ~Reflector() = default;

    virtual void field(std::string_view name, FieldPtr field) = 0;
    // A record held inside this one, and a list or a map of them or of values; only
    // records declare these.
    virtual void record(std::string_view /*name*/, const RecordField&) {}
    virtual void entries(std::string_view /*name*/, const EntryList&) {}
    // A check across the members declared before it. The members after it are declared
    // anew once it has run, so what they are may depend on what was read (a parameter's
    // default is of the parameter's type): the same members, in the same order.
    virtual void check(const RecordCheckFunction&) {}
    // The members declared after this are read once every record of the list this one is
    // in has read those before it, so they may name records further down the list (a
    // transition to a later state).
    virtual void afterSiblings() {}
    virtual void method(std::string_view /*name*/, const std::function<void(const Argument&)>&) {}
    virtual void routine(std::string_view /*name*/, const std::function<Routine()>&) {}
    // True when only fields are wanted, so declarations can skip building the callables.
    virtual bool fieldsOnly() const { return false; }
    // The domain of a field, declared right after the field.
    virtual void fieldDomain(std::string_view /*name*/, const Domain&) {}
    // Whether an operation bindings can call takes an argument, and its domain; declared
    // with every operation and routine, right after it.
    virtual void operationArgument(std::string_view /*name*/, bool /*takesOne*/, const Domain&) {}
    // True when working state is wanted; only then do state declarations build readers.
    virtual bool wantsState() const { return false; }
    // Working state under `name`; `forms` are its members as a list of known names shows
    // them ("material.PROPERTY.offset").
    virtual void stateEntry(std::string_view /*name*/, const StateLookup&,
                            const std::vector<std::string_view>& /*forms*/) {}
    // Working state held in a member: read as a field is, and carried on by copies of
    // templates as fields are.
    virtual void stateMember(std::string_view name, FieldPtr member) {
        if (wantsState()) namedState(name, [member] { return std::optional<StateValue>(member); });
    }

    template <class T>
    void operator()(std::string_view name, T& value) {
        field(name, FieldPtr{&value});
    }
    template <class T>
    void operator()(std::string_view name, std::vector<T>& list) {
        field(name, FieldPtr{ListField(list)});
    }
    template <DescribedRecord T>
    void operator()(std::string_view name, T& value) {
        static_assert(
            requires { T::kRecordName; }, "a nested record names itself: kRecordName");
        record(name, RecordField(value));
    }
    template <DescribedRecord T>
    void operator()(std::string_view name, std::vector<T>& list) {
        static_assert(
            requires { T::kRecordName; }, "a listed record names itself: kRecordName");
        entries(name, EntryList(list));
    }
    template <class T>
    void operator()(std::string_view name, std::vector<std::pair<std::string, T>>& map) {
        entries(name, EntryList(map));
    }
    // A list or a map of records whose new records start as copies of `prototype`.
    template <DescribedRecord T>
    void operator()(std::string_view name, std::vector<T>& list, T prototype) {
        entries(name, EntryList(list, std::move(prototype)));
    }
    template <DescribedRecord T>
    void operator()(std::string_view name, std::vector<std::pair<std::string, T>>& map,
                    T prototype) {
        entries(name, EntryList(map, std::move(prototype)));
    }
    template <DescribedRecord T>
    void operator()(std::string_view name, std::vector<T>& list, T prototype,
                    const Domain& domain) {
        (*this)(name, list, std::move(prototype));
        fieldDomain(name, domain);
    }
    // A field and its domain; for a list, the domain of each element, and for a vector, of
    // each component.
    template <class T>
    void operator()(std::string_view name, T& value, const Domain& domain) {
        (*this)(name, value);
        fieldDomain(name, domain);
    }

    // Declares an operation that authoring-time bindings can call. `f` takes nothing, one
    // argument of a binding's argument types, whose values `argument` tells, or the record
    // of the event it listens to (a class; bindings give it no argument of their own).
    template <class F>
    void bind(std::string_view name, F&& f, const Domain& argument = {});

    // Declares working state: a member read as it is, `r.state("isOn", isOn)`, or a getter,
    // `r.state("playing", [this] { return isPlaying(); })`, whose result is a StateValue.
    template <class T>
    requires(!std::invocable<T&>) void state(std::string_view name, T& value) {
        stateMember(name, fieldPointer(value));
    }
    template <std::invocable F>
    void state(std::string_view name, F&& getter) {
        if (wantsState())
            namedState(name, [getter] { return std::optional<StateValue>(getter()); });
    }
    // Declares state read through members that go on past `name` with arguments or more
    // names, "screenPoint(1,0,5)": `lookup` is given the rest; `forms` show the members.
    void stateWithArguments(std::string_view name, std::vector<std::string_view> forms,
                            const StateLookup& lookup) {
        if (wantsState()) stateEntry(name, lookup, forms);
    }

    // Declares a routine that can be started by its name. `f` returns the Routine.
    template <class F>
    void routineNamed(std::string_view name, F&& f) {
        if (fieldsOnly()) return;
        routine(name, std::function<Routine()>(std::forward<F>(f)));
        operationArgument(name, false, {});
    }

private:
    // State read by its name alone.
    void namedState(std::string_view name, const StateRead& read) {
        stateEntry(name,
                   [read](std::string_view rest) { return rest.empty() ? read : StateRead(); },
                   {name});
    }
};

// Conversions from a binding's argument; a missing or mismatched argument reads as the
// default value of the wanted type.
std::int32_t argumentInt(const Argument& a);
float argumentFloat(const Argument& a);
bool argumentBool(const Argument& a);
std::string argumentString(const Argument& a);
template <EventRecordType T>
T argumentRecord(const Argument& a) {
    if (const auto* record = std::get_if<EventRecord>(&a))
        if (const T* value = record->get<T>()) return *value;
    return T{};
}

namespace detail {
template <class T>
struct CallArgument;
template <class C, class R>
struct CallArgument<R (C::*)() const> {
    using type = void;
};
template <class C, class R, class A>
struct CallArgument<R (C::*)(A) const> {
    using type = std::remove_cvref_t<A>;
};
}  // namespace detail

template <class F>
void Reflector::bind(std::string_view name, F&& f, const Domain& argument) {
    if (fieldsOnly()) return;
    using A = typename detail::CallArgument<decltype(&std::remove_cvref_t<F>::operator())>::type;
    std::function<void(const Argument&)> call;
    if constexpr (std::is_void_v<A>) {
        call = [f](const Argument&) { f(); };
    } else if constexpr (std::is_same_v<A, std::int32_t>) {
        call = [f](const Argument& a) { f(argumentInt(a)); };
    } else if constexpr (std::is_same_v<A, bool>) {
        call = [f](const Argument& a) { f(argumentBool(a)); };
    } else if constexpr (std::is_same_v<A, float>) {
        call = [f](const Argument& a) { f(argumentFloat(a)); };
    } else if constexpr (std::is_same_v<A, std::string>) {
        call = [f](const Argument& a) { f(argumentString(a)); };
    } else {
        static_assert(EventRecordType<A>, "unsupported binding argument");
        call = [f](const Argument& a) { f(argumentRecord<A>(a)); };
    }
    method(name, call);
    // The record comes from the event: a binding has no argument to give.
    constexpr bool takesOne = !std::is_void_v<A> && !EventRecordType<A>;
    operationArgument(name, takesOne, argument);
}

}  // namespace arl
