/*
 * Builds shader programs, turning a failed compile or link into an exception that carries the
 * driver's log, and sets the blending that drawing code shares.
 */
#include "platform/render/gl/gl_program.h"

#include <stdexcept>

#include <fmt/format.h>

namespace arl::gl {

namespace {

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    // The driver cuts a longer log to fit and ends it with a null.
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(fmt::format("a renderer shader does not compile: {}", log));
}

}  // namespace

GLuint linkProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion, so it lasts until the program itself is
    // deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    throw std::runtime_error(fmt::format("a renderer shader does not link: {}", log));
}

void blendOverOpaque() {
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that an opaque target stays at 1: a source alpha of 0.25
    // gives 0.25 + 0.75 = 1, where GL_SRC_ALPHA would give 0.0625 + 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace arl::gl
