#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/gl/gl_upload_cache.h"
#include "platform/render/picture.h"

namespace arl {
struct FrameDescription;
}

namespace arl::gl {

// Where a frame is drawn on a framebuffer (by default the context's own surface): its screen
// scaled into the rectangle `shown` (x, y, width, height, from the bottom left), the rest of
// the framebuffer filled with `border`.
struct SurfacePlacement {
    unsigned framebuffer = 0;
    glm::ivec4 shown{0, 0, 1, 1};
    glm::vec4 border{0.0f, 0.0f, 0.0f, 1.0f};
};

// Draws a frame's description with OpenGL 3.3, into a framebuffer of its own to read the
// picture back, or straight onto the current context's own surface (a window's). It needs
// a current context (GlContext, or a window's) for as long as it lives, and keeps meshes,
// textures and pictures uploaded from frame to frame while they live and do not change.
//
// Each camera draws in its pixel rectangle, in the order it rendered (those with a
// render texture first, into it), after clearing depth there: its background picture if
// it has one, its surfaces with their shaders, its particles and its lines. One
// directional light shines down from above, a little from the right and the viewer's
// side, with an ambient part. The screen overlay goes over them all.
class GlFrameRenderer {
public:
    // Throws std::runtime_error, with the driver's log, when a shader does not build.
    GlFrameRenderer();
    ~GlFrameRenderer();
    GlFrameRenderer(const GlFrameRenderer&) = delete;
    GlFrameRenderer& operator=(const GlFrameRenderer&) = delete;

    // Draws `frame` on its screen, first filled with `background`, into the renderer's
    // own framebuffer, and reads its picture back.
    Picture render(const FrameDescription& frame, const glm::vec4& background);
    // Draws `frame` straight onto the placement's framebuffer, placed there: each
    // camera's pixel rectangle and the overlay scaled into `placement.shown`, so only the
    // pixels shown are drawn (render textures keep their own size). A window shows its
    // frames so; at the screen's own size and no offset it draws what render() reads back.
    void drawOnSurface(const FrameDescription& frame, const glm::vec4& background,
                       const SurfacePlacement& placement);
    // The uploads made since the renderer was made.
    const UploadCounts& uploads() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace arl::gl
