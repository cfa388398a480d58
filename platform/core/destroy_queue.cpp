/*
 * Gathers objects and components to destroy and passes them to the lifecycle in batches. A target
 * whose beginDestroy returns false is not queued. Because the queue holds weak handles, flush can
 * drop targets that were freed in the meantime.
 */
#include "platform/core/destroy_queue.h"

#include <utility>

#include "platform/core/lifecycle.h"
#include "platform/core/scene_object.h"

namespace arl {

void DestroyQueue::add(SceneObject& object) {
    if (!object.beginDestroy()) return;
    objects_.emplace_back(object);
}

void DestroyQueue::add(Component& component) {
    if (!component.beginDestroy()) return;
    component.object().forgetComponent(component);
    components_.emplace_back(component);
}

void DestroyQueue::flush() {
    // Destroy callbacks may destroy more; keep going until nothing is left.
    while (!objects_.empty() || !components_.empty()) {
        std::vector<SceneObject*> objects;
        std::vector<Component*> components;
        // Emptying the member first means that whatever the callbacks add lands in a fresh list,
        // for the next pass.
        for (const auto& handle : std::exchange(objects_, {}))
            if (SceneObject* o = handle.get(); o && !o->isBeingFreed()) objects.push_back(o);
        for (const auto& handle : std::exchange(components_, {}))
            if (Component* c = handle.get(); c && !c->isBeingFreed()) components.push_back(c);
        lifecycle_.destroyNow(std::move(objects), std::move(components));
    }
}

}  // namespace arl
