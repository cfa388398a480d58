#include "platform/core/event.h"

#include "platform/core/component.h"

namespace arl {

void EventBase::addPersistent(Component& target, std::string method, Argument argument) {
    PersistentCall call;
    call.target = target;
    call.method = std::move(method);
    call.argument = std::move(argument);
    persistent_.push_back(std::move(call));
}

void EventBase::invokePersistent(const Argument& eventArgument) {
    // A binding whose target is gone is skipped, as a scene without it would be.
    const std::size_t n = persistent_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Copies: the call may change this event's bindings.
        const PersistentCall call = persistent_[i];
        const bool own = !std::holds_alternative<std::monostate>(call.argument);
        if (Component* target = call.target.tryGet())
            target->invokeMethod(call.method, own ? call.argument : eventArgument);
    }
}

}  // namespace arl
