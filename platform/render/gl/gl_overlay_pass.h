#pragma once

#include <vector>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/gl/gl_object.h"

namespace arl::gl {

class RenderStateSetter;
class UploadCache;

// Draws quads over what the cameras drew (the screen overlay, a camera's background): in
// pixels, blended by alpha and neither hidden nor hiding by depth, each quad its picture
// tinted by its colour or its colour alone. It needs a current context for as long as it
// lives; its pictures are uploaded through the renderer's cache.
class GlOverlayPass {
public:
    GlOverlayPass(UploadCache& uploads, RenderStateSetter& state);

    // Draws `quads`, in pixels of a picture of `pixels` drawn into the bound framebuffer's
    // rectangle `viewport` (x, y, width, height). A quad is two triangles, whichever way it
    // winds; quads showing one picture in a row are drawn together.
    void drawQuads(const std::vector<OverlayQuad>& quads, glm::ivec2 pixels, glm::ivec4 viewport);

private:
    GLuint texture(const std::shared_ptr<const Picture>& picture);

    UploadCache& uploads_;
    RenderStateSetter& state_;
    ProgramObject program_;
    GLint pixelsAt_ = -1;
    VertexArray vertexArray_;
    Buffer buffer_;
    TextureObject white_;  // what a quad without a picture samples
};

}  // namespace arl::gl
