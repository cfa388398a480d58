#include "app/lessons/PhoneCall.h"

#include "platform/device/application.h"
#include "platform/loop/engine.h"

namespace arl::app {

void PhoneCall::onPointerDown(PointerEventData& /*data*/) {
    // The number goes out as it stands: no separator, no encoding.
    engine().application().openURL("tel://" + phoneNumber);
}

void PhoneCall::describe(Reflector& r) { r("phoneNumber", phoneNumber); }

}  // namespace arl::app
