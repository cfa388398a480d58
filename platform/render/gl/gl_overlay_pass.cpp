/*
 * Turns a list of overlay quads into one stream of triangles and draws it in the order given. The
 * constructor links the program, records the vertex layout in a vertex array and makes a white
 * texel. Each drawQuads call then refills the vertex buffer, sets viewport, program and render
 * state, and walks the quads in runs that share a picture. Textures come through the upload cache,
 * so an upload can happen in the middle of a draw.
 */
#include "platform/render/gl/gl_overlay_pass.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_render_state.h"
#include "platform/render/gl/gl_texture.h"
#include "platform/render/gl/gl_upload_cache.h"

namespace arl::gl {

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uPixels;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = uPixels * vec4(aPosition, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uPicture;
out vec4 fragColour;
void main() { fragColour = texture(uPicture, vUv) * vColour; }
)";

constexpr GLuint kPosition = 0, kUv = 1, kColour = 2;

// Drawn over what is there, in the order given; depth neither hides nor is written.
constexpr RenderState kOverlayState{.depthTest = false, .cullBackFaces = false, .blend = true};

struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 colour;
};

}  // namespace

GlOverlayPass::GlOverlayPass(UploadCache& uploads, RenderStateSetter& state)
    : uploads_(uploads),
      state_(state),
      program_(linkProgram(kVertex, kFragment)),
      pixelsAt_(uniformLocation(program_, "uPixels")),
      vertexArray_(makeVertexArray()),
      buffer_(makeBuffer()) {
    glUseProgram(program_.id());
    // The sampler's unit is kept in the program, so setting it once is enough; drawQuads binds its
    // pictures to the same unit 0.
    glUniform1i(uniformLocation(program_, "uPicture"), 0);
    glBindVertexArray(vertexArray_.id());
    // Each attribute pointer captures the buffer bound here. The array-buffer binding itself is
    // not part of the vertex array, which is why drawQuads binds the buffer again before filling
    // it.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    floatAttribute(kPosition, 2, sizeof(Vertex), offsetof(Vertex, position));
    floatAttribute(kUv, 2, sizeof(Vertex), offsetof(Vertex, uv));
    floatAttribute(kColour, 4, sizeof(Vertex), offsetof(Vertex, colour));
    glBindVertexArray(0);
    // Sampling white multiplies the vertex colour by one, so a quad without a picture uses the
    // same shader and shows its plain colour.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, white, GL_CLAMP_TO_EDGE);
}

GLuint GlOverlayPass::texture(const std::shared_ptr<const Picture>& picture) {
    if (!picture || picture->width <= 0 || picture->height <= 0) return white_.id();
    return uploads_.picture(picture);
}

void GlOverlayPass::drawQuads(const std::vector<OverlayQuad>& quads, glm::ivec2 pixels,
                              glm::ivec4 viewport) {
    if (quads.empty()) return;
    std::vector<Vertex> vertices;
    vertices.reserve(quads.size() * 6);
    // Corners 0, 1, 2 and 0, 2, 3 share the diagonal 0-2. Every quad takes exactly six vertices,
    // so quad n starts at vertex 6n, which the draw calls below count on.
    for (const OverlayQuad& q : quads)
        for (std::size_t corner : {0, 1, 2, 0, 2, 3})
            vertices.push_back({q.corners[corner], q.uv[corner], q.colour});
    // Pixel (0, 0) goes to the bottom left: with 800 pixels across, x = 400 lands at clip 0. The
    // viewport may differ in size from `pixels`; the picture is then scaled to it.
    const glm::mat4 toClip = glm::ortho(0.0f, static_cast<float>(pixels.x), 0.0f,
                                        static_cast<float>(pixels.y), -1.0f, 1.0f);
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    glUseProgram(program_.id());
    glUniformMatrix4fv(pixelsAt_, 1, GL_FALSE, glm::value_ptr(toClip));
    // depthWrite keeps its default of true in this state, but GL writes no depth while the depth
    // test is off.
    state_.apply(kOverlayState);
    glBindVertexArray(vertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STREAM_DRAW);
    // Chosen before the loop because an upload made by texture() also binds to the active unit.
    glActiveTexture(GL_TEXTURE0);
    // Pictures A, A, B give two draws: 12 vertices from 0, then 6 from 12. A, B, A gives three,
    // since merging the two A quads would change what is blended over what.
    for (std::size_t first = 0; first < quads.size();) {
        std::size_t last = first + 1;
        while (last < quads.size() && quads[last].picture == quads[first].picture) ++last;
        glBindTexture(GL_TEXTURE_2D, texture(quads[first].picture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6),
                     static_cast<GLsizei>((last - first) * 6));
        first = last;
    }
    glBindVertexArray(0);
}

}  // namespace arl::gl
