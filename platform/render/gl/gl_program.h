#pragma once

#include <cstddef>

#include <epoxy/gl.h>

#include "platform/render/gl/gl_object.h"

namespace arl::gl {

// A shader program from its two stages' sources. Throws std::runtime_error, with the
// driver's log, when a stage does not compile or the program does not link.
ProgramObject linkProgram(const char* vertexSource, const char* fragmentSource);

// Where a linked program reads the uniform `name` (-1 when it has none), read once when
// the program is linked rather than at each draw.
inline GLint uniformLocation(const ProgramObject& program, const char* name) {
    return glGetUniformLocation(program.id(), name);
}

// An offset into the bound buffer, as the vertex-attribute and drawing calls take it.
inline const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Reads the vertex attribute at `location` of the bound vertex array as `components`
// floats, `offset` bytes into each vertex of `stride` bytes in the bound buffer.
inline void floatAttribute(GLuint location, GLint components, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, byteOffset(offset));
}

}  // namespace arl::gl
