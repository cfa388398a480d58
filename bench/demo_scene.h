#pragma once

#include <string>

#include "platform/loop/engine.h"
#include "platform/render/frame_description.h"

namespace bench {

// The demo content's build with one scene open at a screen size, run a second so it has
// settled. The benchmarks that run the demo scenes share it.
struct DemoScene {
    static constexpr float kFrameTime = 1.0f / 60;

    DemoScene(const std::string& name, int screenWidth, int screenHeight);
    void frame() { engine.step(kFrameTime); }
    // What the last frame draws, as the renderer is given it.
    const arl::FrameDescription& describe();

    arl::Engine engine;
    arl::FrameDescription description;
    int width, height;
    bool opened = false;
};

}  // namespace bench
