#include "app/lessons/DissolveObject.h"

#include <cmath>

#include <glm/ext/scalar_constants.hpp>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/render/renderer.h"

namespace arl::app {

void DissolveObject::Awake() {
    // Not an authoring-time field, so named here for the error a missing one gives.
    material.label(this, "material");
    material = object().require<Renderer>(*this).material();
}

// The plane follows the object: its world height is read every frame.
void DissolveObject::Update() {
    const float t = static_cast<float>(engine().time().time);
    const float wave = std::sin(t * glm::pi<float>() * 0.25f);
    SetHeight(transform().position().y + wave * (objectHeight * 0.5f));
}

void DissolveObject::SetHeight(float height) {
    material->setFloat("_CutoffHeight", height);
    material->setFloat("_NoiseStrength", noiseStrength);
}

void DissolveObject::describe(Reflector& r) {
    r("noiseStrength", noiseStrength);
    r("objectHeight", objectHeight);
}

}  // namespace arl::app
