#pragma once

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace arl::app {

// Legend parts the learner shows and hides with a button bound to ShowLegend.
class legend_text_multiple : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "legend_text_multiple";

    std::vector<Ref<SceneObject>> Legend;

    // Flips each part's own active flag on its own, so parts that differ keep differing.
    void ShowLegend();
    void describe(Reflector& r) override;
};

}  // namespace arl::app
