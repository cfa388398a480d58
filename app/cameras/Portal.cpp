/*
 * Carries the main camera's pose through a pair of doorways for each portal camera. LateUpdate
 * builds the source-to-mirrored matrix once, and place then sets a camera's position, rotation and
 * projection in that order, because the projection depends on the finished pose.
 */
#include "app/cameras/Portal.h"

#include "app/cameras/MathUtil.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace arl::app {

void Portal::LateUpdate() {
    if (PortalCameras.empty()) return;
    // The half turn negates x and z in the source's space: a viewer at (1, 2, -5) becomes (-1, 2,
    // 5), so approaching one doorway maps to looking out of the other.
    const glm::mat4 halfTurn = trs(MathUtil::ZeroV3, angleAxis(180.0f, kUp), MathUtil::OneV3);
    const glm::mat4 m = halfTurn * Source->transform().worldToLocalMatrix();
    for (const Ref<Camera>& camera : PortalCameras) place(*camera, m);
}

void Portal::place(Camera& portalCamera, const glm::mat4& m) const {
    const Transform& destination = Destination->transform();
    const Transform& main = MainCamera->transform();
    Transform& t = portalCamera.transform();

    const glm::vec3 p = MathUtil::ToV3(m * MathUtil::PosToV4(main.position()));
    t.setPosition(destination.transformPoint(p));
    const glm::quat r = MathUtil::QuaternionFromMatrix(m);
    t.setRotation(destination.rotation() * r * main.rotation());

    // The destination doorway's plane, facing along its forward axis, in camera space.
    const glm::vec3 n = destination.forward();
    // Points x on the plane satisfy dot(n, x) + w = 0; a doorway at z = 10 facing +z gives (0, 0,
    // 1, -10).
    const glm::vec4 plane(n, -glm::dot(destination.position(), n));
    // Planes transform by the inverse transpose of the point matrix. The view matrix must be read
    // after the pose is set above, or the plane would belong to the previous pose.
    const glm::vec4 cameraPlane =
        glm::transpose(glm::inverse(portalCamera.worldToCameraMatrix())) * plane;
    portalCamera.setProjectionMatrix(MainCamera->calculateObliqueMatrix(cameraPlane));
}

void Portal::describe(Reflector& r) {
    r("MainCamera", MainCamera);
    r("PortalCameras", PortalCameras);
    r("Source", Source);
    r("Destination", Destination);
}

}  // namespace arl::app
