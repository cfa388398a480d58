#include "platform/render/gl/gl_overlay_pass.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/gl_program.h"

namespace arl::gl {

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uPixels;
out vec4 vColour;
void main() {
    vColour = aColour;
    gl_Position = uPixels * vec4(aPosition, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 330 core
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

constexpr GLuint kPosition = 0, kColour = 1;

struct Vertex {
    glm::vec2 position;
    glm::vec4 colour;
};

const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

GlOverlayPass::GlOverlayPass() : program_(linkProgram(kVertex, kFragment)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          byteOffset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kColour);
    glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          byteOffset(offsetof(Vertex, colour)));
    glBindVertexArray(0);
}

GlOverlayPass::~GlOverlayPass() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

// A quad is two triangles, whichever way it winds.
void GlOverlayPass::draw(const DrawList& draws, int width, int height) {
    draws.overlayQuads(quads_);
    if (quads_.empty()) return;
    std::vector<Vertex> vertices;
    vertices.reserve(quads_.size() * 6);
    for (const OverlayQuad& q : quads_)
        for (std::size_t corner : {0, 1, 2, 0, 2, 3})
            vertices.push_back({q.corners[corner], q.colour});
    const glm::mat4 pixels =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    glViewport(0, 0, width, height);
    glUseProgram(program_);
    glUniformMatrix4fv(glGetUniformLocation(program_, "uPixels"), 1, GL_FALSE,
                       glm::value_ptr(pixels));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    blendOverOpaque();
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
}

}  // namespace arl::gl
