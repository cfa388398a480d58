#pragma once

#include <string_view>

#include "app/devscenes/CustomEvents.h"
#include "platform/core/component.h"

namespace arl::app {

// Raises its hit event, with 50 damage and no death, in every frame in which any key or
// mouse button (a touch too) went down: once a frame however many did.
class Print : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Print";

    // Part of the component, so it is never missing: with no bindings it is empty.
    CustomEvents m_MyEvent;

    void Update() override;
    void describe(Reflector& r) override;
};

}  // namespace arl::app
