#include "platform/ui/canvas.h"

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

void Canvas::fitToScreen() {
    if (!isRootCanvas()) return;
    const Application& app = engine().application();
    const glm::vec2 screen(static_cast<float>(app.screenWidth()),
                           static_cast<float>(app.screenHeight()));
    RectTransform& rt = RectTransform::of(object());
    Transform& t = transform();
    t.setRotation(glm::identity<glm::quat>());
    // Scale 1 in the world, so that one world unit is one pixel.
    const glm::vec3 lossy = t.lossyScale();
    const glm::vec3 local = t.localScale();
    auto unit = [](float l, float w) { return w != 0.0f ? l / w : 1.0f; };
    t.setLocalScale({unit(local.x, lossy.x), unit(local.y, lossy.y), unit(local.z, lossy.z)});
    rt.setPivot({0.5f, 0.5f});
    if (rt.size() != screen) rt.setSize(screen);
    t.setPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
}

void Canvas::OnEnable() { fitToScreen(); }

void Canvas::describe(Reflector& r) { r("sortingOrder", sortingOrder_); }

}  // namespace arl
