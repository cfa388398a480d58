#pragma once

#include "platform/core/scene.h"
#include "platform/loop/engine.h"
#include "platform/scenes/scene_manager.h"

namespace arl {

// Calls `f` on each live scene in the order the user interface meets them: the loaded
// scenes in load order, then the scene kept alive across loads.
template <class F>
void forEachLiveScene(Engine& engine, F&& f) {
    for (Scene* s : engine.scenes().loadedScenes())
        if (s->isLive()) f(*s);
    Scene& kept = engine.scenes().keepAliveScene();
    if (kept.isLive()) f(kept);
}

}  // namespace arl
