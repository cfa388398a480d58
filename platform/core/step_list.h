#pragma once

#include <cstddef>

#include "platform/core/component.h"
#include "platform/core/phase_list.h"

namespace arl {

// The enabled behaviours of one kind that a step of the frame advances (animators,
// particle systems), in creation order. Joining and leaving during a walk are safe, as
// in PhaseList; an empty list costs nothing to walk.
template <class T>
class StepList {
public:
    void add(T& item) { list_.add(&item, item.creationOrder()); }
    void remove(T& item) { list_.remove(&item, item.creationOrder()); }
    std::size_t size() const { return list_.size(); }

    // Each item's `advance(deltaTime)`.
    void advance(float deltaTime) {
        list_.forEach([deltaTime](Behaviour& b) { static_cast<T&>(b).advance(deltaTime); });
    }

private:
    PhaseList list_;
};

}  // namespace arl
