#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/lifecycle.h"
#include "platform/core/scene_object.h"

namespace arl {

// What a walk over an object's behaviours learnt of one callback: that none of them has
// it, as of the object's components then. It holds until a component joins or leaves.
class CallbackAbsence {
public:
    bool holdsFor(const SceneObject& object) const {
        return absentAfter_ == object.componentsVersion() + 1;
    }
    void learn(const SceneObject& object) { absentAfter_ = object.componentsVersion() + 1; }

private:
    std::uint64_t absentAfter_ = 0;  // the version it holds for, plus one; 0 for none yet
};

// Calls `call(behaviour)`, guarded under `name`, on each behaviour of `object` that is
// active, enabled, not waiting to be destroyed and not known to lack `callback`, in the
// order of the components. By index: the behaviours a call adds are called too. The walk
// stops as soon as `goOn()` is false. A walk to the end that finds no behaviour that may
// have the callback is remembered in `absence`, and the walks after it return at once
// while the object's components stay the same. True when a behaviour that has the
// callback was called.
template <class Call, class GoOn>
bool callBehaviours(Lifecycle& lifecycle, SceneObject& object, ObjectCallback callback,
                    std::string_view name, CallbackAbsence& absence, Call&& call, GoOn&& goOn) {
    if (absence.holdsFor(object)) return false;
    const auto& components = object.components();
    bool called = false;
    bool anyMayHaveIt = false;
    std::size_t i = 0;
    for (; i < components.size() && goOn(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components[i].get());
        if (!b) continue;
        if (!b->isDestroyPending() && b->isActiveAndEnabled() && b->has(callback)) {
            lifecycle.guarded(*b, name, [&] { call(*b); });
            called |= b->has(callback);
        }
        anyMayHaveIt |= b->has(callback);
    }
    if (i == components.size() && !anyMayHaveIt) absence.learn(object);
    return called;
}

}  // namespace arl
