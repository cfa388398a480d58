#include "app/lessons/Metro_Controller.h"

#include "platform/core/scene_object.h"

namespace arl::app {

void Metro_Controller::Awake() {
    // Not an authoring-time field, so named here for the error a missing one gives.
    animator.label(this, "animator");
    animator = object().getComponent<Animator>();
}

void Metro_Controller::describe(Reflector& r) {
    r.bind("ExplodView", [this] { ExplodView(); });
}

void Metro_Controller::ExplodView() { animator->setBool("explode", !animator->getBool("explode")); }

}  // namespace arl::app
