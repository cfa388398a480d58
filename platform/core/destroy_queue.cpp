#include "platform/core/destroy_queue.h"

#include <utility>

#include "platform/core/lifecycle.h"
#include "platform/core/scene_object.h"

namespace arl {

void DestroyQueue::add(SceneObject& object) {
    if (!object.beginDestroy()) return;
    objects_.push_back({&object, object.liveness()});
}

void DestroyQueue::add(Component& component) {
    if (!component.beginDestroy()) return;
    components_.push_back({&component, component.liveness()});
}

void DestroyQueue::flush() {
    // Destroy callbacks may destroy more; keep going until nothing is left.
    while (!objects_.empty() || !components_.empty()) {
        std::vector<SceneObject*> objects;
        std::vector<Component*> components;
        for (auto& d : std::exchange(objects_, {}))
            if (d.liveness->alive && !d.target->isBeingFreed()) objects.push_back(d.target);
        for (auto& d : std::exchange(components_, {}))
            if (d.liveness->alive && !d.target->isBeingFreed()) components.push_back(d.target);
        lifecycle_.destroyNow(std::move(objects), std::move(components));
    }
}

}  // namespace arl
