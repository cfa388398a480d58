#pragma once

#include <string>

#include <epoxy/gl.h>

namespace arl {
struct SurfaceShader;
}

namespace arl::gl {

// Where the shaders read each vertex attribute.
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kLocalToWorld = 3, kLineColour = 1;

// Every surface shader's vertex stage: position, normal and texture coordinates, placed
// by a matrix per instance.
const char* surfaceVertexSource();
// A surface shader's fragment stage: the part every surface shader shares (the surface
// colour and the one light), then the shader's own main.
std::string surfaceFragmentSource(const SurfaceShader& shader);

// The program of lines and particles, coloured by vertex.
extern const char* const kLineVertex;
extern const char* const kLineFragment;

}  // namespace arl::gl
