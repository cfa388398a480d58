#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace arl::app {

// A legend the learner shows and hides with a button bound to ShowLegend.
class legend_text : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "legend_text";

    Ref<SceneObject> Legend;

    // Flips the legend's own active flag, whatever its parents' state.
    void ShowLegend();
    void describe(Reflector& r) override;
};

}  // namespace arl::app
