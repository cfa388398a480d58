#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace arl::app {

// Paints a 128 × 128 texture before the first frame and makes it the main texture of its
// renderer: green where the column and row numbers share no bit (a Sierpinski triangle),
// red elsewhere.
class Texturedraw : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Texturedraw";

    void Start() override;
};

}  // namespace arl::app
