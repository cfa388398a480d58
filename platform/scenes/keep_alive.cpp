/*
 * Climbs from its object to the topmost parent and hands that root to the engine.
 */
#include "platform/scenes/keep_alive.h"

#include "platform/core/scene_object.h"
#include "platform/loop/engine.h"

namespace arl {

void KeepAlive::Start() {
    SceneObject* root = &object();
    while (root->parent()) root = root->parent();
    engine().keepAlive(*root);
}

}  // namespace arl
