#pragma once

#include <cstdint>
#include <utility>

#include <epoxy/gl.h>

namespace arl::gl {

// The kinds of OpenGL object the renderer owns.
enum class ObjectKind : std::uint8_t {
    Buffer,
    VertexArray,
    Texture,
    Framebuffer,
    Renderbuffer,
    Shader,
    Program,
};

// Deletes the object `id` of `kind` (0 is none): the one place GL objects go.
void deleteObject(ObjectKind kind, GLuint id);

// Owns one OpenGL object, deleting it when it goes; moved, never copied. It needs the
// context it was made in to be current when it goes.
template <ObjectKind Kind>
class Object {
public:
    Object() = default;
    explicit Object(GLuint id) : id_(id) {}
    ~Object() { deleteObject(Kind, id_); }
    Object(Object&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    Object& operator=(Object&& other) noexcept {
        if (this != &other) {
            deleteObject(Kind, id_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    GLuint id_ = 0;
};

using Buffer = Object<ObjectKind::Buffer>;
using VertexArray = Object<ObjectKind::VertexArray>;
using TextureObject = Object<ObjectKind::Texture>;
using Framebuffer = Object<ObjectKind::Framebuffer>;
using Renderbuffer = Object<ObjectKind::Renderbuffer>;
using ShaderObject = Object<ObjectKind::Shader>;
using ProgramObject = Object<ObjectKind::Program>;

// New objects of each kind that has a generating call.
Buffer makeBuffer();
VertexArray makeVertexArray();
TextureObject makeTextureObject();
Framebuffer makeFramebuffer();
Renderbuffer makeRenderbuffer();

}  // namespace arl::gl
