/*
 * Couples an AR camera component to the engine's tracker. Enabling gives the device its still
 * picture and registers the camera, each update polls the tracker and then shows the device's
 * frame as the background, and disabling unregisters the camera and clears the background. The
 * poll has to come before the background is set, since the device has a frame only once the
 * tracker has started it.
 */
#include "platform/ar/ar_camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ar/ar_tracker.h"
#include "platform/core/scene_object.h"
#include "platform/loop/engine.h"
#include "platform/render/camera.h"

namespace arl {

namespace {

// The part of the sprite's picture its rect cuts out; the picture itself when the rect
// is all of it.
std::shared_ptr<const Picture> cutOut(const Sprite& sprite) {
    const std::shared_ptr<const Picture>& whole = sprite.picture();
    const glm::vec4& r = sprite.rect();
    // The rect holds x, y, width and height, rounded and clamped to the picture: in a picture 100
    // pixels wide, x 90 and width 30 leave a width of 10, so the row copies stay inside it.
    const int x = std::clamp(static_cast<int>(std::lround(r.x)), 0, whole->width);
    const int y = std::clamp(static_cast<int>(std::lround(r.y)), 0, whole->height);
    const int w = std::clamp(static_cast<int>(std::lround(r.z)), 0, whole->width - x);
    const int h = std::clamp(static_cast<int>(std::lround(r.w)), 0, whole->height - y);
    if (w == whole->width && h == whole->height) return whole;
    if (w == 0 || h == 0) return nullptr;
    auto part = std::make_shared<Picture>(w, h);
    for (int row = 0; row < h; ++row)
        std::memcpy(part->pixel(0, row), whole->pixel(x, y + row), static_cast<std::size_t>(w) * 4);
    return part;
}

}  // namespace

void ArCamera::OnEnable() {
    const Sprite* sprite = still.tryGet();
    engine().tracker().camera().setStill(sprite && sprite->picture() ? cutOut(*sprite) : nullptr);
    engine().tracker().cameraEnabled(*this);
}

void ArCamera::OnDisable() {
    engine().tracker().cameraDisabled(*this);
    if (auto* camera = object().getComponent<Camera>()) camera->setBackground(nullptr);
}

void ArCamera::Update() {
    engine().tracker().frame(*this);
    if (auto* camera = object().getComponent<Camera>())
        camera->setBackground(engine().tracker().camera().frame());
}

void ArCamera::OnApplicationPause(bool paused) {
    engine().tracker().applicationPaused(*this, paused);
}

void ArCamera::describe(Reflector& r) { r("still", still); }

}  // namespace arl
