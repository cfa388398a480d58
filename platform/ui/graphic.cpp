/*
 * Works out whether a graphic is drawn, and how strongly, from its own state and from the canvases
 * and canvas groups at and above its object.
 */
#include "platform/ui/graphic.h"

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace arl {

float Graphic::drawnAlpha() const { return color_.w * CanvasGroup::alphaOf(object()); }

bool Graphic::isDrawn() const {
    if (!isActiveAndEnabled()) return false;
    bool onCanvas = false;
    for (const SceneObject* o = &object(); o; o = o->parent()) {
        if (auto* c = o->getComponent<Canvas>()) {
            // A disabled canvas higher up hides the graphic too, so the walk goes on past the
            // nearest one.
            if (!c->enabled()) return false;
            onCanvas = true;
        }
    }
    return onCanvas;
}

RectTransform* Graphic::rectTransform() const { return object().getComponent<RectTransform>(); }

void Graphic::describe(Reflector& r) {
    r("color", color_);
    r("raycastTarget", raycastTarget_);
}

}  // namespace arl
