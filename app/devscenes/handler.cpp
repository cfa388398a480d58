/*
 * Turns a hit record into one log line, using only its death flag; describe publishes the
 * operation under the name that bindings use.
 */
#include "app/devscenes/handler.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/log_format.h"
#include "platform/loop/engine.h"

namespace arl::app {

void handler::HandleDeath(const HitEventArgs& args) {
    engine().log().write(*this, fmt::format("player die :( {}", logValue(args.IsDead)));
}

void handler::describe(Reflector& r) {
    r.bind("HandleDeath", [this](const HitEventArgs& args) { HandleDeath(args); });
}

}  // namespace arl::app
