#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace arl::app {

// A hint hand that slides back and forth once the screen has had time to turn to
// landscape; Disable dismisses it for good.
class HelperHandDummy : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "HelperHandDummy";

    void Start() override;
    void describe(Reflector& r) override;

    // Stops the slide and destroys the hand.
    void Disable();

private:
    Routine WaitForScreenRotation();

    // The length of the slide, in the parent's local units, and its axes.
    float offset = 0.0f;
    bool X = false;
    bool Y = false;
};

}  // namespace arl::app
