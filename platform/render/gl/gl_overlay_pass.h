#pragma once

#include <vector>

#include <epoxy/gl.h>

#include "platform/render/draw_list.h"

namespace arl::gl {

// Draws the screen overlay over what the cameras drew: in pixels, blended by alpha and
// neither hidden nor hiding by depth. It needs a current context for as long as it lives.
class GlOverlayPass {
public:
    GlOverlayPass();
    ~GlOverlayPass();
    GlOverlayPass(const GlOverlayPass&) = delete;
    GlOverlayPass& operator=(const GlOverlayPass&) = delete;

    // Draws `draws`' overlay into the bound framebuffer of `width` x `height` pixels.
    void draw(const DrawList& draws, int width, int height);

private:
    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::vector<OverlayQuad> quads_;  // kept for its room
};

}  // namespace arl::gl
