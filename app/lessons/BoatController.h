#pragma once

#include <string_view>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"

namespace arl::app {

// The boat lesson: plays the pull with or without friction through the animator on its
// object (bool parameter "friction"). The friction animation's end event makes the
// without-friction button interactable.
class BoatController : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "BoatController";

    Ref<Button> without_friction;

    void Awake() override;
    void describe(Reflector& r) override;

    // Bound to buttons.
    void withFriction();
    void withoutFriction();
    // Bound to the event at the end of the friction animation.
    void AnimationWithFrictionEnd();

private:
    Ref<Animator> animator;
};

}  // namespace arl::app
