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

// Draws a frame's description with OpenGL 3.3 into a framebuffer of its own and reads the
// picture back. It needs a current context (GlContext, or a window's) for as long as it
// lives, and keeps meshes, textures and pictures uploaded from frame to frame while they
// live and do not change.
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
    // framebuffer.
    void draw(const FrameDescription& frame, const glm::vec4& background);
    // Draws `frame` and reads its picture back.
    Picture render(const FrameDescription& frame, const glm::vec4& background);
    // Copies the last frame drawn into the rectangle `into` (x, y, width, height, from the
    // bottom left) of the current context's own surface of `surface` pixels, scaled to
    // fit; the rest of the surface is filled with `border`. A window shows its frames so.
    void present(const glm::ivec4& into, const glm::ivec2& surface, const glm::vec4& border);
    // The uploads made since the renderer was made.
    const UploadCounts& uploads() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace arl::gl
