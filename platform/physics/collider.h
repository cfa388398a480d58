#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace arl {

// A shape that takes part in physics while it is enabled. For now only its enabled flag
// exists: AR targets switch the colliders of their content on and off with it.
class Collider : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Collider";
};

}  // namespace arl
