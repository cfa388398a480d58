/*
 * Looks the camera up afresh on each call, so callers follow a change of main camera, and throws
 * MissingReferenceError rather than returning null.
 */
#include "app/devscenes/main_camera.h"

#include <fmt/format.h>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"

namespace arl::app {

Camera& mainCamera(const Component& asker) {
    if (Camera* camera = Camera::main(asker.engine())) return *camera;
    throw MissingReferenceError(fmt::format(
        "{} on \"{}\" needs a main camera: an enabled Camera on an active object tagged \"{}\"",
        asker.typeName(), asker.object().name(), Camera::kMainCameraTag));
}

}  // namespace arl::app
