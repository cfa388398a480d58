/*
 * Each frame sets the main texture's offset from engine time, through the Renderer that Start
 * looks up on the same object.
 */
#include "app/lessons/RotateTextureOffset.h"

#include <glm/vec2.hpp>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"

namespace arl::app {

void RotateTextureOffset::Start() { rend = object().getComponent<Renderer>(); }

void RotateTextureOffset::Update() {
    // Taken from total time, not summed per frame: at speed 0.1, 25 seconds give 2.5.
    const float offset = static_cast<float>(engine().time().time) * scrollSpeed;
    rend->material().setTextureOffset(Material::kMainTexture, glm::vec2(offset, 0.0f));
}

void RotateTextureOffset::describe(Reflector& r) {
    r("rend", rend);
    r("scrollSpeed", scrollSpeed);
}

}  // namespace arl::app
