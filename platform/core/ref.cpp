/*
 * Sets a reference's target after a kind check, and turns the use of a missing target into an
 * exception naming the field and its owner.
 */
#include "platform/core/ref.h"

#include <fmt/format.h>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace arl {

bool RefBase::assign(EngineObject* object) {
    if (!object) {
        reset();
        return true;
    }
    if (!accepts(*object)) return false;
    target_ = WeakHandle<EngineObject>(*object);
    return true;
}

void RefBase::fail() const {
    // Expired tells a target that was destroyed from one never assigned.
    const char* state =
        target_.expired() ? "points at an object that has been destroyed" : "is not set";
    std::string where;
    // An unlabelled reference has no owner to name, so that part stays empty.
    if (owner_)
        where = fmt::format(" of {} on \"{}\"", owner_->typeName(), owner_->object().name());
    std::string name = field_.empty() ? std::string("reference") : fmt::format("'{}'", field_);
    throw MissingReferenceError(
        fmt::format("MissingReferenceError: the {} {}{} {}", targetKind(), name, where, state));
}

}  // namespace arl
