#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/reflection.h"
#include "platform/core/signal.h"

namespace arl {

class Component;

class ComponentRef : public Ref<Component> {
public:
    using Ref<Component>::Ref;
    using Ref<Component>::operator=;
};

// A listener set at authoring time: an operation of a component, by name, with the
// argument the binding carries.
struct PersistentCall {
    ComponentRef target;
    std::string method;
    Argument argument;
};

// Common part of authoring-time events, so templates can be copied with their bindings.
class EventBase {
public:
    virtual ~EventBase() = default;
    std::vector<PersistentCall>& persistentCalls() { return persistent_; }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    void addPersistent(Component& target, std::string method, Argument argument = {});

    // For an event of a record type that declares its fields (HitEventArgs), the record it
    // was last raised with, a default one before it was first raised; else nothing.
    virtual std::optional<RecordField> record() { return std::nullopt; }
    // Whether the event was raised since it was made.
    bool raised() const { return raised_; }

protected:
    // Each binding gets its own argument; one without gets `eventArgument`.
    void invokePersistent(const Argument& eventArgument = {});

    bool raised_ = false;

private:
    std::vector<PersistentCall> persistent_;
};

namespace detail {
// The one argument of an event; nothing for an event of none or of several.
template <class... Args>
struct SoleArgument {
    using type = void;
};
template <class A>
struct SoleArgument<A> {
    using type = std::remove_cvref_t<A>;
};
}  // namespace detail

// An authoring-time event: the bindings from scene data run first, in their order, then
// the listeners added at run time, in theirs. Removing all listeners clears only the
// run-time ones; the scene's own bindings stay. Run-time listeners may have an owner, be
// one-shot or be held by a connection, as a signal's are. An event of one record type
// (a class: `Event<HitEventArgs>`) hands its record to the bindings that give no argument
// of their own, so an operation taking that record hears what the event carries.
template <class... Args>
class Event : public EventBase {
public:
    using Listener = typename Signal<Args...>::Listener;

    ListenerId addListener(Listener listener) { return runtime_.add(std::move(listener)); }
    ListenerId addListener(const EngineObject& owner, Listener listener) {
        return runtime_.add(owner, std::move(listener));
    }
    ListenerId addListenerOnce(Listener listener) { return runtime_.addOnce(std::move(listener)); }
    ListenerId addListenerOnce(const EngineObject& owner, Listener listener) {
        return runtime_.addOnce(owner, std::move(listener));
    }
    [[nodiscard]] Connection connectListener(Listener listener) {
        return runtime_.connect(std::move(listener));
    }
    bool removeListener(ListenerId id) { return runtime_.remove(id); }
    void removeAllListeners() { runtime_.removeAll(); }
    std::size_t runtimeListenerCount() const { return runtime_.count(); }

    void invoke(Args... args) {
        raised_ = true;
        if constexpr (kKeepsRecord) last_ = (args, ...);
        if constexpr (sizeof...(Args) == 1 && (EventRecordType<std::remove_cvref_t<Args>> && ...))
            invokePersistent(Argument{EventRecord::of(args...)});
        else
            invokePersistent();
        runtime_.invoke(args...);
    }

    std::optional<RecordField> record() override {
        if constexpr (kKeepsRecord)
            return RecordField(last_);
        else
            return std::nullopt;
    }

private:
    using Sole = typename detail::SoleArgument<Args...>::type;
    static constexpr bool kKeepsRecord = [] {
        if constexpr (std::is_void_v<Sole>)
            return false;
        else
            return DescribedRecord<Sole>;
    }();

    Signal<Args...> runtime_;
    // The last record raised, for watches; nothing kept for other events.
    [[no_unique_address]] std::conditional_t<kKeepsRecord, Sole, std::monostate> last_{};
};

}  // namespace arl
