/*
 * Compiles two shader stages and links them into a program. Every GL object is put in an owner as
 * soon as it is made, so a throw at any step deletes what was made before it. Failures carry the
 * driver's log in the exception's message.
 */
#include "platform/render/gl/gl_program.h"

#include <stdexcept>

#include <fmt/format.h>

namespace arl::gl {

namespace {

ShaderObject compile(GLenum kind, const char* source) {
    ShaderObject shader(glCreateShader(kind));
    glShaderSource(shader.id(), 1, &source, nullptr);
    glCompileShader(shader.id());
    GLint ok = 0;
    glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    // A longer log is cut to 1023 characters; GL ends it with a null within the size it is given.
    char log[1024] = {};
    glGetShaderInfoLog(shader.id(), sizeof log, nullptr, log);
    throw std::runtime_error(fmt::format("a renderer shader does not compile: {}", log));
}

}  // namespace

ProgramObject linkProgram(const char* vertexSource, const char* fragmentSource) {
    // Declared outside the block so that it outlives the stage owners. GL keeps a deleted shader
    // for as long as it is attached, so the link status can still be read after the block.
    ProgramObject program;
    {
        // The stages go once linked; the program keeps what it needs of them.
        const ShaderObject vertex = compile(GL_VERTEX_SHADER, vertexSource);
        const ShaderObject fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
        program = ProgramObject(glCreateProgram());
        glAttachShader(program.id(), vertex.id());
        glAttachShader(program.id(), fragment.id());
        glLinkProgram(program.id());
    }
    GLint ok = 0;
    glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
    if (ok) return program;
    char log[1024] = {};
    glGetProgramInfoLog(program.id(), sizeof log, nullptr, log);
    throw std::runtime_error(fmt::format("a renderer shader does not link: {}", log));
}

}  // namespace arl::gl
