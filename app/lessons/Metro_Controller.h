#pragma once

#include <string_view>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace arl::app {

// The metro lesson: shows the train whole or exploded through the animator on its object
// (bool parameter "explode").
class Metro_Controller : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Metro_Controller";

    void Awake() override;
    void describe(Reflector& r) override;

    // Bound to a button: whole becomes exploded, exploded becomes whole.
    void ExplodView();

private:
    Ref<Animator> animator;
};

}  // namespace arl::app
