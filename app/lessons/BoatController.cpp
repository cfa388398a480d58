#include "app/lessons/BoatController.h"

#include "platform/core/scene_object.h"

namespace arl::app {

void BoatController::Awake() {
    // Not an authoring-time field, so named here for the error a missing one gives.
    animator.label(this, "animator");
    animator = object().getComponent<Animator>();
}

void BoatController::describe(Reflector& r) {
    r("without_friction", without_friction);
    r.bind("withFriction", [this] { withFriction(); });
    r.bind("withoutFriction", [this] { withoutFriction(); });
    r.bind("AnimationWithFrictionEnd", [this] { AnimationWithFrictionEnd(); });
}

void BoatController::withFriction() { animator->setBool("friction", true); }

void BoatController::withoutFriction() { animator->setBool("friction", false); }

void BoatController::AnimationWithFrictionEnd() { without_friction->setInteractable(true); }

}  // namespace arl::app
