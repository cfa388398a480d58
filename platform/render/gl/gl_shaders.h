#pragma once

#include <cstddef>
#include <string>

#include <epoxy/gl.h>

namespace arl {
class Material;
}

namespace arl::gl {

// Where the shaders read each vertex attribute.
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kLocalToWorld = 3, kLineColour = 1;

// The surface shaders, each a program that draws meshes: the lit one first, then the
// built-in lesson shaders. Each takes every surface uniform; those it does not use are
// ignored.
constexpr std::size_t kSurfaceShaderCount = 5;
// The surface shader a material is drawn with: the built-in shader its shader names, or
// the lit one for any other shader, or none.
std::size_t surfaceShaderOf(const Material* material);
// Every surface shader's vertex stage: position, normal and texture coordinates, placed
// by a matrix per instance.
const char* surfaceVertexSource();
std::string surfaceFragmentSource(std::size_t shader);
// Whether it hides back faces; a dissolving surface shows its inside.
bool hidesBackFaces(std::size_t shader);

// The program of lines and particles, coloured by vertex.
extern const char* const kLineVertex;
extern const char* const kLineFragment;

}  // namespace arl::gl
