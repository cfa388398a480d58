#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace arl::app {

// Press-and-drag camera: the primary button turns, the secondary pans, the middle zooms.
// Each moves the camera every frame by the pointer's offset from where its button went
// down, so holding the pointer away from that point keeps the camera going.
class MoveCamera : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "MoveCamera";

    float turnSpeed = 4.0f;  // degrees per viewport unit of offset, per frame
    float panSpeed = 4.0f;   // local units per viewport unit of offset, per frame
    float zoomSpeed = 4.0f;  // world units per viewport unit of vertical offset, per frame

    void Update() override;
    void describe(Reflector& r) override;

private:
    void pressAndRelease();
    // The pointer's offset from mouseOrigin, in the main camera's viewport units.
    glm::vec3 viewportOffset() const;

    glm::vec3 mouseOrigin{0.0f};
    bool isPanning = false;
    bool isRotating = false;
    bool isZooming = false;
};

}  // namespace arl::app
