/*
 * Turns a camera's fields and its object's transform into matrices, and those into mappings
 * between world points, screen pixels and rays. The pixel rectangle is the base: the aspect comes
 * from it, the projection from the aspect unless code set one, and worldToScreenPoint and
 * screenPointToRay run through the same rectangle and matrices in opposite directions. Nothing is
 * cached, so a result holds only until the fields, the transform or the screen size change. The
 * camera enters the engine's draw list when enabled and leaves it when disabled.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/device/application.h"
#include "platform/loop/engine.h"
#include "platform/render/draw_list.h"
#include "platform/scenes/scene_manager.h"

namespace arl {

namespace {

Camera* mainCameraBelow(const SceneObject& object) {
    // An inactive object ends the search of its whole branch. A tagged object whose camera is
    // missing or disabled does not: its children are still looked through.
    if (!object.activeInHierarchy()) return nullptr;
    if (object.compareTag(Camera::kMainCameraTag))
        if (auto* camera = object.getComponent<Camera>(); camera && camera->enabled())
            return camera;
    for (const SceneObject* child : object.children())
        if (Camera* found = mainCameraBelow(*child)) return found;
    return nullptr;
}

Camera* mainCameraIn(const Scene& scene) {
    for (const SceneObject* root : scene.rootObjects())
        if (Camera* found = mainCameraBelow(*root)) return found;
    return nullptr;
}

// Zero stays zero, so a plane facing straight along z is matched with the middle of the far face
// instead of one of its corners.
float sign(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }

}  // namespace

Camera* Camera::main(Engine& engine) {
    for (const Scene* scene : engine.scenes().loadedScenes())
        if (Camera* found = mainCameraIn(*scene)) return found;
    return mainCameraIn(engine.scenes().keepAliveScene());
}

void Camera::OnEnable() { engine().draws().addCamera(*this); }

void Camera::OnDisable() { engine().draws().removeCamera(*this); }

glm::vec4 Camera::pixelRect() const {
    const Application& app = engine().application();
    const RenderTexture* target = targetTexture();
    const glm::vec2 screen = target ? glm::vec2(static_cast<float>(target->width()),
                                                static_cast<float>(target->height()))
                                    : glm::vec2(static_cast<float>(app.screenWidth()),
                                                static_cast<float>(app.screenHeight()));
    // On a 1920 by 1080 screen a rect of (0.5, 0, 0.5, 1) gives (960, 0, 960, 1080).
    return {rect.x * screen.x, rect.y * screen.y, rect.z * screen.x, rect.w * screen.y};
}

float Camera::aspect() const {
    const glm::vec4 r = pixelRect();
    // A rectangle without height gives 1 instead of a division by zero.
    return r.w > 0.0f ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::projectionMatrix() const {
    if (customProjection_) return *customProjection_;
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // The object looks along its local +z, but glm::perspective expects a view along -z. The flip
    // stands on the left so that it acts after world-to-local: a point 5 units ahead ends at z =
    // -5.
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flipZ * transform().worldToLocalMatrix();
}

glm::mat4 Camera::calculateObliqueMatrix(glm::vec4 plane) const {
    // The clip-space corner opposite the plane, taken back to camera space, scales the
    // plane so that it becomes the near plane while the far plane stays as close to the
    // original as it can.
    glm::mat4 m = projectionMatrix();
    const glm::vec4 corner = glm::inverse(m) * glm::vec4(sign(plane.x), sign(plane.y), 1.0f, 1.0f);
    // Scaled so that dot(c, corner) is 2. The corner's clip w is 1, so its new clip z is 2 - 1 =
    // 1, still on the far plane, while points on the plane get z = -w, the near plane.
    const glm::vec4 c = plane * (2.0f / glm::dot(plane, corner));
    // Row 2 of the column-major matrix becomes c minus row 3.
    for (int col = 0; col < 4; ++col) m[col][2] = c[col] - m[col][3];
    return m;
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // Under the perspective projection w is 0 for a point level with the camera; it is put at the
    // rectangle's middle.
    const glm::vec2 ndc = clip.w != 0.0f ? glm::vec2(clip) / clip.w : glm::vec2(0.0f);
    const glm::vec4 r = pixelRect();
    // An ndc x of 0.5 in a rectangle 800 wide starting at 0 lands on pixel 600.
    return {r.x + (ndc.x + 1.0f) * 0.5f * r.z, r.y + (ndc.y + 1.0f) * 0.5f * r.w, -view.z};
}

glm::vec3 Camera::screenToViewportPoint(glm::vec3 screen) const {
    const glm::vec4 r = pixelRect();
    return {screen.x / r.z, screen.y / r.w, screen.z};
}

Ray Camera::screenPointToRay(glm::vec2 screen) const {
    const glm::vec4 r = pixelRect();
    const glm::vec2 ndc{(screen.x - r.x) / r.z * 2.0f - 1.0f, (screen.y - r.y) / r.w * 2.0f - 1.0f};
    const glm::mat4 toWorld = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    const auto unproject = [&toWorld](glm::vec2 xy, float z) {
        const glm::vec4 p = toWorld * glm::vec4(xy, z, 1.0f);
        // The inverse projection leaves a w other than 1, so the point must be divided by it to be
        // a world position.
        return glm::vec3(p) / p.w;
    };
    const glm::vec3 nearPoint = unproject(ndc, -1.0f);
    // Taking the direction from two unprojected points, not from the field of view, keeps the ray
    // right for a set projection too.
    return {nearPoint, glm::normalize(unproject(ndc, 1.0f) - nearPoint)};
}

void Camera::describe(Reflector& r) {
    r("fieldOfView", fieldOfView);
    r("nearClipPlane", nearClipPlane);
    r("farClipPlane", farClipPlane);
    r("rect", rect);
    r("depth", depth);
    r("targetTexture", targetTexture_);
    r.state("projectionMatrix", [this] { return projectionMatrix(); });
    r.state("worldToCameraMatrix", [this] { return worldToCameraMatrix(); });
    // Where a world point lands on the screen: "screenPoint(1,0,5)".
    r.stateWithArguments(
        "screenPoint", {"screenPoint(X,Y,Z)"}, [this](std::string_view rest) -> StateRead {
            const auto p = memberArguments<float, 3>(rest);
            if (!p) return {};
            const glm::vec3 world((*p)[0], (*p)[1], (*p)[2]);
            // The point is captured by value, as the parsed arguments end with this call; the
            // matrices are read anew when the returned function runs.
            return [this, world] { return std::optional<StateValue>(worldToScreenPoint(world)); };
        });
}

}  // namespace arl
