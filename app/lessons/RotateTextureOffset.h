#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/renderer.h"

namespace arl::app {

// Scrolls the main texture of its renderer along the texture's horizontal axis (a starry
// backdrop drifting by). The offset grows without bound: the texture repeats.
class RotateTextureOffset : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "RotateTextureOffset";

    // Texture widths per second.
    float scrollSpeed = 0.1f;

    void Start() override;
    void Update() override;
    void describe(Reflector& r) override;

private:
    Ref<Renderer> rend;
};

}  // namespace arl::app
