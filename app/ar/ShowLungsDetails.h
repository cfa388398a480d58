#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/render/renderer.h"

namespace arl::app {

// While a virtual button is held, the lungs model fades from opaque to half-transparent;
// when it is released it fades back. The model keeps its authored colour until the
// first press.
class ShowLungsDetails : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "ShowLungsDetails";

    Ref<SceneObject> lungs;
    // The virtual button is held.
    bool isDown = false;

    void Awake() override;
    void Update() override;
    void describe(Reflector& r) override;

    // Reached through authoring-time wiring from a virtual button's press and release.
    void HandleVirtualButtonPressed();
    void HandleVirtualButtonReleased();

private:
    void fade(float from, float to);

    Ref<MeshRenderer> meshRenderer;
    // The fade parameter, counted up per frame.
    float Interpolation_time = 0.0f;
    // 0 only marks a restarted fade; the next frame recomputes it before anything draws.
    float alpha = 1.0f;
};

}  // namespace arl::app
