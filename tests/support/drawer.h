/*
 * Lets a test draw into the engine's draw list through a callback of its own.
 */
#pragma once

#include <functional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/loop/engine.h"
#include "platform/render/draw_list.h"

namespace arl::testing {

// Runs `draw` after each camera renders.
class Drawer : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Drawer";
    // Set it before the first render, since calling an empty std::function throws.
    std::function<void(DrawList&)> draw;
    void OnRenderObject() override { draw(engine().draws()); }
};

}  // namespace arl::testing
