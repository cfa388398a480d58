/*
 * Toggles an object by reading back its own active flag, so no separate shown state is kept.
 */
#include "app/lessons/legend_text.h"

#include "platform/core/scene_object.h"

namespace arl::app {

void legend_text::ShowLegend() { Legend->setActive(!Legend->activeSelf()); }

void legend_text::describe(Reflector& r) {
    r("Legend", Legend);
    r.bind("ShowLegend", [this] { ShowLegend(); });
}

}  // namespace arl::app
