#pragma once

#include <string_view>

#include "app/devscenes/HitEventArgs.h"
#include "platform/core/component.h"

namespace arl::app {

// Logs a hit's death flag; bound in the scene as a listener of a CustomEvents event.
class handler : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "handler";

    void HandleDeath(const HitEventArgs& args);

    void describe(Reflector& r) override;
};

}  // namespace arl::app
