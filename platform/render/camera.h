#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/picture.h"
#include "platform/render/render_texture.h"

namespace arl {

class Engine;

// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// A perspective view from its object along the object's forward axis. Camera space looks
// along -z: world-to-camera = diag(1, 1, -1, 1) * world-to-local. Clip z runs from -1
// (near) to 1 (far). Screen points are pixels from the bottom left of the screen; the
// camera covers the part of the screen its `rect` gives, in fractions of the screen; a
// camera with a target texture draws into that texture instead, and its rect, pixels and
// aspect are the texture's.
//
// Headless, an enabled camera draws nothing on a screen: it records what it would draw in
// the engine's draw list and answers where things are on it.
class Camera : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Camera";
    // The tag that makes a camera the engine's main camera (see main()).
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // x, y, width, height in fractions of the screen: the whole screen by default.
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Draw order: cameras with a target texture draw first, then those on the screen; in
    // each group the lower depth draws first, and equal depths keep creation order.
    float depth = 0.0f;

    // The texture this camera draws into, or null for the screen.
    RenderTexture* targetTexture() const { return targetTexture_.tryGet(); }
    void setTargetTexture(RenderTexture* texture) { targetTexture_ = texture; }

    // A picture drawn behind everything the camera sees, filling its rectangle and cut
    // to keep its proportions (an AR camera's view of the world); none by default.
    const std::shared_ptr<const Picture>& background() const { return background_; }
    void setBackground(std::shared_ptr<const Picture> picture) { background_ = std::move(picture); }

    // The engine's main camera: the first enabled camera on an active object tagged
    // "MainCamera", looking through the loaded scenes in load order, then the objects
    // kept alive, each depth first in sibling order. Null when there is none.
    static Camera* main(Engine& engine);

    // x, y, width, height in pixels of the screen as it is now (of the target texture,
    // for a camera with one).
    glm::vec4 pixelRect() const;
    float aspect() const;

    // The projection from the field of view, clip planes and aspect, unless code set one:
    // a set projection stays until resetProjectionMatrix().
    glm::mat4 projectionMatrix() const;
    void setProjectionMatrix(const glm::mat4& projection) { customProjection_ = projection; }
    void resetProjectionMatrix() { customProjection_.reset(); }
    bool hasCustomProjection() const { return customProjection_.has_value(); }

    glm::mat4 worldToCameraMatrix() const;
    // This camera's projection with its near plane replaced by `cameraSpacePlane`
    // (a, b, c, d with a x + b y + c z + d = 0 in camera space); what lies on the
    // plane's negative side is clipped.
    glm::mat4 calculateObliqueMatrix(glm::vec4 cameraSpacePlane) const;

    // Pixels from the bottom left of the screen; z is the distance in front of the camera
    // in world units (negative behind it).
    glm::vec3 worldToScreenPoint(glm::vec3 world) const;
    // Divides by the camera's pixel width and height; z stays.
    glm::vec3 screenToViewportPoint(glm::vec3 screen) const;
    // From the near plane through the screen point, into the scene.
    Ray screenPointToRay(glm::vec2 screen) const;

    // An enabled camera renders once a frame (the engine's draw list).
    void OnEnable() override;
    void OnDisable() override;
    void describe(Reflector& r) override;

private:
    std::optional<glm::mat4> customProjection_;
    Ref<RenderTexture> targetTexture_;
    std::shared_ptr<const Picture> background_;
};

}  // namespace arl
