/*
 * Requests one asynchronous instance of the referenced template at startup, with identity
 * rotation, and keeps no handle to the result.
 */
#include "app/devscenes/BuildAssetBundlesExample.h"

#include "platform/loop/engine.h"

namespace arl::app {

void BuildAssetBundlesExample::Start() {
    explosion.instantiateAsync(engine(), glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                               nullptr);
}

void BuildAssetBundlesExample::describe(Reflector& r) { r("explosion", explosion); }

}  // namespace arl::app
