/*
 * Creates and deletes OpenGL object names for the owning handles. The make functions share one
 * template that asks GL for a single name and wraps it straight away in its owner. The owner's
 * destructor and move assignment come back to deleteObject, which picks the GL call by kind.
 */
#include "platform/render/gl/gl_object.h"

namespace arl::gl {

void deleteObject(ObjectKind kind, GLuint id) {
    // Empty and moved-from owners hold 0 and stop here, so letting one go makes no GL call.
    if (id == 0) return;
    switch (kind) {
        case ObjectKind::Buffer: glDeleteBuffers(1, &id); break;
        case ObjectKind::VertexArray: glDeleteVertexArrays(1, &id); break;
        case ObjectKind::Texture: glDeleteTextures(1, &id); break;
        case ObjectKind::Framebuffer: glDeleteFramebuffers(1, &id); break;
        case ObjectKind::Renderbuffer: glDeleteRenderbuffers(1, &id); break;
        case ObjectKind::Shader: glDeleteShader(id); break;
        case ObjectKind::Program: glDeleteProgram(id); break;
    }
}

namespace {

template <class Owner>
Owner generated(void (*generate)(GLsizei, GLuint*)) {
    GLuint id = 0;
    generate(1, &id);
    return Owner(id);
}

}  // namespace

Buffer makeBuffer() { return generated<Buffer>(glGenBuffers); }
VertexArray makeVertexArray() { return generated<VertexArray>(glGenVertexArrays); }
TextureObject makeTextureObject() { return generated<TextureObject>(glGenTextures); }
Framebuffer makeFramebuffer() { return generated<Framebuffer>(glGenFramebuffers); }
Renderbuffer makeRenderbuffer() { return generated<Renderbuffer>(glGenRenderbuffers); }

}  // namespace arl::gl
