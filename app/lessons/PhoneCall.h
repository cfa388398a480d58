#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/pointer_handler.h"

namespace arl::app {

// An element that opens the phone's dialler on the contact number. It acts as the
// pointer goes down, without waiting for the release and without asking to confirm.
class PhoneCall : public Behaviour, public PointerDownHandler {
public:
    static constexpr std::string_view kTypeName = "PhoneCall";

    // The contact number, digits only: a setting of the deployment.
    std::string phoneNumber;

    void onPointerDown(PointerEventData& data) override;
    void describe(Reflector& r) override;
};

}  // namespace arl::app
