#pragma once

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"

namespace arl::app {

// A view from one doorway into another. After every frame's updates each portal camera
// takes the main camera's pose relative to `Source`, turned half around, relative to
// `Destination`, and a projection whose near plane is the destination doorway's plane.
class Portal : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Portal";

    Ref<Camera> MainCamera;
    std::vector<Ref<Camera>> PortalCameras;
    Ref<SceneObject> Source;
    Ref<SceneObject> Destination;

    void LateUpdate() override;
    void describe(Reflector& r) override;

private:
    void place(Camera& portalCamera, const glm::mat4& sourceToMirrored) const;
};

}  // namespace arl::app
