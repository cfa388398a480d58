#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "platform/render/picture.h"

namespace arl {
class DrawList;
}

namespace arl::gl {

// Draws a frame's draw lists with OpenGL 3.3 into a framebuffer of its own and reads the
// picture back. It needs a current context (GlContext, or a window's) for as long as it
// lives, and keeps textures uploaded from frame to frame.
//
// Each camera draws in its pixel rectangle, in the order it rendered (those with a
// render texture first, into it), after clearing depth there: its background picture if
// it has one (covering the rectangle, cut to keep its proportions), its renderers with their
// materials' shaders, the frame's instanced draws, the live particles, the immediate
// lines it drew after rendering, and the debug lines. One directional light shines down
// from above, a little from the right and the viewer's side, with an ambient part. The
// screen overlay goes over them all.
class GlFrameRenderer {
public:
    // Throws std::runtime_error, with the driver's log, when a shader does not build.
    GlFrameRenderer();
    ~GlFrameRenderer();
    GlFrameRenderer(const GlFrameRenderer&) = delete;
    GlFrameRenderer& operator=(const GlFrameRenderer&) = delete;

    // The picture of `draws` on a screen of `width` x `height` pixels, first filled with
    // `background`.
    Picture render(const DrawList& draws, int width, int height, const glm::vec4& background);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace arl::gl
