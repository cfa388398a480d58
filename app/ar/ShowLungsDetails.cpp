#include "app/ar/ShowLungsDetails.h"

#include <algorithm>

#include <glm/vec4.hpp>

#include "platform/core/time.h"
#include "platform/loop/engine.h"

namespace arl::app {

namespace {
constexpr float kOpaque = 1.0f;
constexpr float kSeeThrough = 0.5f;
// Added to the frame time each frame, so a fade is short and partly frame-bound.
constexpr float kStepPerFrame = 0.01f;
}  // namespace

void ShowLungsDetails::Awake() {
    // Not an authoring-time field, so named here for the error a missing one gives.
    meshRenderer.label(this, "meshRenderer");
    meshRenderer = lungs->getComponent<MeshRenderer>();
}

void ShowLungsDetails::describe(Reflector& r) {
    r("lungs", lungs);
    r("isDown", isDown);
    r.bind("HandleVirtualButtonPressed", [this] { HandleVirtualButtonPressed(); });
    r.bind("HandleVirtualButtonReleased", [this] { HandleVirtualButtonReleased(); });
}

void ShowLungsDetails::HandleVirtualButtonPressed() {
    Interpolation_time = 0.0f;
    alpha = 0.0f;
    isDown = true;
}

void ShowLungsDetails::HandleVirtualButtonReleased() {
    isDown = false;
    Interpolation_time = 0.0f;
    alpha = 0.0f;
}

void ShowLungsDetails::Update() {
    // Exact comparisons: once the parameter passes 1 the alpha is exactly the end value.
    if (isDown) {
        if (alpha != kSeeThrough) fade(kOpaque, kSeeThrough);
    } else {
        if (alpha != kOpaque) fade(kSeeThrough, kOpaque);
    }
}

void ShowLungsDetails::fade(float from, float to) {
    const float t = std::clamp(Interpolation_time, 0.0f, 1.0f);
    alpha = from + (to - from) * t;
    meshRenderer->material().setColor("_Color", glm::vec4(1.0f, 1.0f, 1.0f, alpha));
    Interpolation_time += engine().time().deltaTime + kStepPerFrame;
}

}  // namespace arl::app
