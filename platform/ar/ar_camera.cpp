#include "platform/ar/ar_camera.h"

#include "platform/ar/ar_tracker.h"
#include "platform/loop/engine.h"

namespace arl {

void ArCamera::OnEnable() { engine().tracker().cameraEnabled(*this); }

void ArCamera::OnDisable() { engine().tracker().cameraDisabled(*this); }

void ArCamera::Update() { engine().tracker().frame(*this); }

void ArCamera::OnApplicationPause(bool paused) {
    engine().tracker().applicationPaused(*this, paused);
}

}  // namespace arl
