/*
 * Registers the button with the tracker while it is enabled and falls back to the object's name
 * when no button name was authored.
 */
#include "platform/ar/virtual_button.h"

#include "platform/ar/ar_tracker.h"
#include "platform/core/scene_object.h"
#include "platform/loop/engine.h"

namespace arl {

const std::string& VirtualButton::buttonName() const {
    return buttonName_.empty() ? object().name() : buttonName_;
}

void VirtualButton::OnEnable() { engine().tracker().addButton(*this); }

void VirtualButton::OnDisable() { engine().tracker().removeButton(*this); }

void VirtualButton::describe(Reflector& r) { r("buttonName", buttonName_); }

}  // namespace arl
