#pragma once

#include <vector>

#include "platform/core/engine_object.h"

namespace arl {

class Component;
class Lifecycle;
class SceneObject;

// What was destroyed during a frame, removed together at its end: each object and
// component leaves its parent's list at once and is disabled, destroyed and freed when
// the queue is flushed.
class DestroyQueue {
public:
    explicit DestroyQueue(Lifecycle& lifecycle) : lifecycle_(lifecycle) {}

    void add(SceneObject& object);
    void add(Component& component);
    // Removes everything queued, and what the destroy callbacks queue in turn.
    void flush();

private:
    Lifecycle& lifecycle_;
    std::vector<WeakHandle<SceneObject>> objects_;
    std::vector<WeakHandle<Component>> components_;
};

}  // namespace arl
