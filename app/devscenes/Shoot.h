#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace arl::app {

// Click to shoot: when the primary button (or a finger) is released, a ray from the main
// camera through the pointer, `shootDistance` long, leaves a copy of `bulletHole` where it
// hits, nudged by a fixed offset in world axes and turned so its up axis lies along the
// surface's normal. A miss leaves nothing.
class Shoot : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Shoot";

    Ref<SceneObject> bulletHole;
    float shootDistance = 0.0f;

    void Update() override;
    void describe(Reflector& r) override;
};

}  // namespace arl::app
