/*
 * Declares a component without state of its own, whose single action is reached through a named
 * binding.
 */
#pragma once

#include "platform/core/component.h"

namespace arl::app {

// A one-button quit.
class ExitApp : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "ExitApp";

    void OnClickExitApp();
    void describe(Reflector& r) override;
};

}  // namespace arl::app
