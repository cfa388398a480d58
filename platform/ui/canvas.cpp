/*
 * Fits a root canvas to the screen when it is enabled or its reference size changes while it is
 * active. Fitting sets a uniform world scale first, then a rect size that fills the screen at that
 * scale. A canvas with another canvas above it is left as it is.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/scene_object.h"
#include "platform/device/application.h"
#include "platform/loop/engine.h"
#include "platform/ui/rect_transform.h"

namespace arl {

bool Canvas::isRootCanvas() const {
    for (const SceneObject* o = object().parent(); o; o = o->parent())
        if (o->getComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::of(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

namespace {

glm::vec2 screenSize(const Application& app) {
    return {static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())};
}

}  // namespace

void Canvas::setReferenceSize(glm::vec2 size) {
    if (size.x < 0.0f || size.y < 0.0f)
        throw std::invalid_argument("a canvas's reference size cannot be negative");
    referenceSize_ = size;
    // Otherwise the new size takes effect in OnEnable.
    if (isActiveAndEnabled()) fitToScreen();
}

float Canvas::screenScale() const {
    if (referenceSize_.x <= 0.0f || referenceSize_.y <= 0.0f) return 1.0f;
    const glm::vec2 screen = screenSize(engine().application());
    // The tighter axis decides: a 1920x1080 reference on a 1280x1024 screen gives min(0.667,
    // 0.948) = 0.667, and fitToScreen then makes the rect 1920x1536.
    return std::min(screen.x / referenceSize_.x, screen.y / referenceSize_.y);
}

void Canvas::fitToScreen() {
    if (!isRootCanvas()) return;
    const glm::vec2 screen = screenSize(engine().application());
    const float scale = screenScale();
    RectTransform& rt = RectTransform::of(object());
    Transform& t = transform();
    t.setRotation(glm::identity<glm::quat>());
    // The screen scale in the world, so that world units stay pixels.
    const glm::vec3 lossy = t.lossyScale();
    const glm::vec3 local = t.localScale();
    // Dividing local by world scale cancels the parents' scale: local 2, world 4 and scale 1.5
    // give 0.75, which the parents' 2 turns into 1.5. A zero world scale cannot be divided by, so
    // the scale is used directly.
    auto unit = [scale](float l, float w) { return w != 0.0f ? l / w * scale : scale; };
    t.setLocalScale({unit(local.x, lossy.x), unit(local.y, lossy.y), unit(local.z, lossy.z)});
    rt.setPivot({0.5f, 0.5f});
    if (const glm::vec2 size = screen / scale; rt.size() != size) rt.setSize(size);
    // With a centred pivot, this makes the rect span from 0 to the screen size.
    t.setPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
}

void Canvas::OnEnable() { fitToScreen(); }

void Canvas::describe(Reflector& r) {
    r("sortingOrder", sortingOrder_);
    r("referenceSize", referenceSize_, Domain::notNegative());
}

}  // namespace arl
