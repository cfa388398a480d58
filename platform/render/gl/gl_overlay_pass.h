#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/draw_list.h"

namespace arl::gl {

// Draws the screen overlay over what the cameras drew: in pixels, blended by alpha and
// neither hidden nor hiding by depth, each quad its picture tinted by its colour or its
// colour alone. It needs a current context for as long as it lives, and keeps pictures
// uploaded while they live.
class GlOverlayPass {
public:
    GlOverlayPass();
    ~GlOverlayPass();
    GlOverlayPass(const GlOverlayPass&) = delete;
    GlOverlayPass& operator=(const GlOverlayPass&) = delete;

    // Draws `draws`' overlay into the bound framebuffer of `width` x `height` pixels.
    void draw(const DrawList& draws, int width, int height);
    // Draws `quads`, in pixels of the bound framebuffer of `width` x `height`, as the
    // overlay's own are drawn.
    void drawQuads(const std::vector<OverlayQuad>& quads, int width, int height);

private:
    struct Uploaded {
        std::weak_ptr<const Picture> picture;
        GLuint id = 0;
    };
    GLuint texture(const std::shared_ptr<const Picture>& picture);
    void dropGonePictures();

    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    GLuint white_ = 0;
    std::unordered_map<const Picture*, Uploaded> pictures_;
    std::vector<OverlayQuad> quads_;  // kept for its room
};

}  // namespace arl::gl
