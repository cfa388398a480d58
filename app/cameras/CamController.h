#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/cameras/CommonCamera.h"
#include "app/cameras/DesktopCamera.h"
#include "app/cameras/MobileCamera.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"

namespace arl::app {

// The flying viewer camera of the free-view scenes. Every frame it asks the camera mode
// of the device kind for a motion and applies it to its own object (turn in place, move
// along its axes), and steps through its cameras when the user asks: the main camera,
// then each portal camera, then the main camera again.
class CamController : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "CamController";

    Ref<arl::Camera> MainCamera;
    std::vector<Ref<arl::Camera>> PortalCameras;
    Ref<app::DesktopCamera> DesktopCamera;
    Ref<app::MobileCamera> MobileCamera;

    // Where the object was at the start of this frame's move, before the translation.
    glm::vec3 PreviousPosition{0.0f};

    // The mode of the device kind, asked afresh on every call; other kinds never move.
    CameraMotion CalculateNextTransform();
    bool CycleCamera();

    std::int32_t cameraIndex() const { return CameraIndex; }

    void Start() override;
    void Update() override;
    void describe(Reflector& r) override;

private:
    void cycle();

    std::int32_t CameraIndex = 0;
    // The main camera, then the portal cameras, as they were before the first frame.
    std::vector<Ref<arl::Camera>> AllCameras;
};

}  // namespace arl::app
