#pragma once

#include "platform/core/reflection.h"

namespace arl::app {

// What a hit did: the damage dealt and whether it was the last one. Raised through
// CustomEvents to the operations bound to the event.
struct HitEventArgs {
    HitEventArgs() = default;
    HitEventArgs(float dealt, bool isDead) : damage(dealt), IsDead(isDead) {}

    float damage = 0.0f;
    bool IsDead = false;

    // Its fields, which a run may watch on the event that raised it.
    void describe(Reflector& r) {
        r("damage", damage);
        r("IsDead", IsDead);
    }
};

}  // namespace arl::app
