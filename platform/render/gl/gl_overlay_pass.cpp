/*
 * Turns quads into textured triangles and draws them in list order with one small shader program.
 * draw() first sweeps out textures whose pictures are gone, then drawQuads() refills the single
 * vertex buffer and asks texture() for what each run of quads samples. That cache is keyed by
 * picture address and holds only weak references, so it never keeps a picture alive.
 */
#include "platform/render/gl/gl_overlay_pass.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_texture.h"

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

struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 colour;
};

}  // namespace

GlOverlayPass::GlOverlayPass() : program_(linkProgram(kVertex, kFragment)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    // The attribute calls below record the buffer bound at this moment in the vertex array, so it
    // must be bound first. Later refills keep the same buffer name, and the layout stays valid.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    floatAttribute(kPosition, 2, sizeof(Vertex), offsetof(Vertex, position));
    floatAttribute(kUv, 2, sizeof(Vertex), offsetof(Vertex, uv));
    floatAttribute(kColour, 4, sizeof(Vertex), offsetof(Vertex, colour));
    glBindVertexArray(0);
    // What a quad without a picture samples.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, white, GL_CLAMP_TO_EDGE);
}

GlOverlayPass::~GlOverlayPass() {
    for (const auto& entry : pictures_) glDeleteTextures(1, &entry.second.id);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

// Pictures do not change, so one is uploaded once for as long as it lives.
GLuint GlOverlayPass::texture(const std::shared_ptr<const Picture>& picture) {
    if (!picture || picture->width <= 0 || picture->height <= 0) return white_;
    // A picture not seen before gets an empty entry here, whose id of 0 leads to the upload below.
    Uploaded& up = pictures_[picture.get()];
    if (up.id != 0 && up.picture.expired()) {  // a gone picture's address, taken again
        glDeleteTextures(1, &up.id);
        up.id = 0;
    }
    if (up.id == 0) {
        up.picture = picture;
        // A picture's rows start at the bottom, as a texture's do.
        up.id =
            makeTexture(picture->width, picture->height, picture->rgba.data(), GL_CLAMP_TO_EDGE);
    }
    return up.id;
}

// A picture made later may take a gone one's address: its upload must not be reused.
void GlOverlayPass::dropGonePictures() {
    // The entry holds the only copy of the texture's id, so the texture is deleted before the
    // entry is erased.
    std::erase_if(pictures_, [](const auto& entry) {
        if (!entry.second.picture.expired()) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}

// A quad is two triangles, whichever way it winds; quads showing one picture in a row
// are drawn together.
void GlOverlayPass::draw(const DrawList& draws, int width, int height) {
    draws.overlayQuads(quads_);
    dropGonePictures();
    drawQuads(quads_, width, height);
}

void GlOverlayPass::drawQuads(const std::vector<OverlayQuad>& quads, int width, int height) {
    if (quads.empty()) return;
    std::vector<Vertex> vertices;
    vertices.reserve(quads.size() * 6);
    // Corners must run around the quad: the triangles 0-1-2 and 0-2-3 share the diagonal from 0 to
    // 2.
    for (const OverlayQuad& q : quads)
        for (std::size_t corner : {0, 1, 2, 0, 2, 3})
            vertices.push_back({q.corners[corner], q.uv[corner], q.colour});
    // Puts the origin at the bottom left with y upwards: on an 800 x 600 screen, (0, 0) maps to
    // (-1, -1) and (400, 300) to the centre.
    const glm::mat4 pixels =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    glViewport(0, 0, width, height);
    glUseProgram(program_);
    glUniformMatrix4fv(glGetUniformLocation(program_, "uPixels"), 1, GL_FALSE,
                       glm::value_ptr(pixels));
    glUniform1i(glGetUniformLocation(program_, "uPicture"), 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    blendOverOpaque();
    glBindVertexArray(vao_);
    // The vertex array does not restore this binding, and glBufferData below writes to whichever
    // buffer is bound.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // Only neighbours are merged, since gathering a picture's quads from further on would change
    // what covers what. For pictures A, A, B the first pass draws 12 vertices from 0, the second 6
    // from 12.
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
