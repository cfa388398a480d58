#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace arl {

// Keeps the root of its object, and everything below it, alive across scene loads: from
// its first frame on, the hierarchy belongs to no scene a single-mode load replaces (an
// AR camera and its image targets outlive the loads of their targets' scenes).
class KeepAlive final : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "KeepAlive";

    // Not at creation: moving a root out of its scene while that scene wakes its objects
    // would pull it from under the wake-up.
    void Start() override;
};

}  // namespace arl
