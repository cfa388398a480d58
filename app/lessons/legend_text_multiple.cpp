/*
 * Toggles each object in a list from its current flag: on, off becomes off, on, and an empty list
 * changes nothing.
 */
#include "app/lessons/legend_text_multiple.h"

#include "platform/core/scene_object.h"

namespace arl::app {

void legend_text_multiple::ShowLegend() {
    for (const Ref<SceneObject>& part : Legend) part->setActive(!part->activeSelf());
}

void legend_text_multiple::describe(Reflector& r) {
    r("Legend", Legend);
    r.bind("ShowLegend", [this] { ShowLegend(); });
}

}  // namespace arl::app
