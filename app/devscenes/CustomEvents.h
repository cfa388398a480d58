#pragma once

#include "app/devscenes/HitEventArgs.h"
#include "platform/core/event.h"

namespace arl::app {

// An authoring-time event carrying a hit record: its scene bindings name an operation
// taking HitEventArgs (`handler.HandleDeath`) and hear the record it is raised with.
class CustomEvents : public Event<HitEventArgs> {};

}  // namespace arl::app
