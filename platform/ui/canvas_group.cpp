/*
 * Answers what the canvas groups at and above an object allow for it. One upward walk hands each
 * enabled group to a visitor: the two yes-or-no questions stop at the first refusal, while the
 * alpha multiplies on to the end.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"

namespace arl {

namespace {

// Walks the enabled groups from `object` upwards; `visit` returns false to stop.
template <class F>
void forEachGroup(const SceneObject& object, F&& visit) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (const auto& c : o->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || g->isDestroyPending() || !g->enabled()) continue;
            if (!visit(*g)) return;
            // Only noted here, so that the object's other groups still count whatever order its
            // components are in.
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::setAlpha(float alpha) {
    // std::clamp lets not-a-number through, and it would then spoil the product in alphaOf().
    alpha_ = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

bool CanvasGroup::allowsInteraction(const SceneObject& object) {
    bool allowed = true;
    forEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable(); });
    return allowed;
}

bool CanvasGroup::allowsRaycasts(const SceneObject& object) {
    bool allowed = true;
    forEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts(); });
    return allowed;
}

float CanvasGroup::alphaOf(const SceneObject& object) {
    float alpha = 1.0f;
    // Groups of 0.5 and 0.4 give 0.2.
    forEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

void CanvasGroup::describe(Reflector& r) {
    r("alpha", alpha_, Domain::between(0.0, 1.0));
    r("interactable", interactable_);
    r("blocksRaycasts", blocksRaycasts_);
    r("ignoreParentGroups", ignoreParentGroups_);
}

}  // namespace arl
