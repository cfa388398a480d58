/*
 * Flies the viewer object with the camera mode that fits the device. Each Update first handles a
 * requested camera switch, then takes one motion from the mode and applies it to the transform.
 * Start has to fill AllCameras before any switch, because CameraIndex points into that list.
 */
#include "app/cameras/CamController.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/input/input.h"
#include "platform/loop/engine.h"

namespace arl::app {

void CamController::Start() {
    AllCameras.reserve(PortalCameras.size() + 1);
    // The main camera goes in first to match the initial CameraIndex of 0; no enabled flag is
    // changed here.
    AllCameras.push_back(MainCamera);
    AllCameras.insert(AllCameras.end(), PortalCameras.begin(), PortalCameras.end());
}

void CamController::Update() {
    if (CycleCamera()) cycle();
    Transform& t = transform();
    PreviousPosition = t.position();
    const CameraMotion motion = CalculateNextTransform();
    t.setPosition(t.position() + motion.translation);
    // The turn multiplies from the left, so it acts in the parent's axes. The mode was given the
    // object's axes as they stood before this turn.
    t.setLocalRotation(motion.rotation * t.localRotation());
}

void CamController::cycle() {
    AllCameras[static_cast<std::size_t>(CameraIndex)]->setEnabled(false);
    // With two portal cameras, index 2 gives (2 + 1) % 3 = 0, the main camera again. The main
    // entry keeps the divisor at least 1.
    CameraIndex = (CameraIndex + 1) % static_cast<std::int32_t>(AllCameras.size());
    AllCameras[static_cast<std::size_t>(CameraIndex)]->setEnabled(true);
}

CameraMotion CamController::CalculateNextTransform() {
    const Transform& t = transform();
    Input& input = engine().input();
    const float dt = engine().time().deltaTime;
    switch (engine().application().deviceKind()) {
        case DeviceKind::Handheld:
            return MobileCamera->CalculateNextTransform(input, dt, t.right(), t.up(), t.forward());
        case DeviceKind::Desktop:
            return DesktopCamera->CalculateNextTransform(input, dt, t.right(), t.up(), t.forward());
        default: return {};
    }
}

bool CamController::CycleCamera() {
    switch (engine().application().deviceKind()) {
        case DeviceKind::Handheld: return MobileCamera->CycleCamera(engine().input());
        case DeviceKind::Desktop: return DesktopCamera->CycleCamera(engine().input());
        default: return false;
    }
}

void CamController::describe(Reflector& r) {
    r("MainCamera", MainCamera);
    r("PortalCameras", PortalCameras);
    r("DesktopCamera", DesktopCamera);
    r("MobileCamera", MobileCamera);
    r.state("PreviousPosition", PreviousPosition);
    r.state("CameraIndex", CameraIndex);
    // The touch mode's forward-flight latch, which the mode asset holds for every
    // controller that shares it.
    r.state("MobileCamera.Moving", [this]() -> StateValue {
        // The member hides the type of the same name, hence the app:: qualifier.
        if (const app::MobileCamera* mobile = MobileCamera.tryGet()) return mobile->Moving;
        return StateText{"(no MobileCamera)"};
    });
}

}  // namespace arl::app
