#pragma once

#include <cstddef>

#include <epoxy/gl.h>

namespace arl::gl {

// A shader program from its two stages' sources. Throws std::runtime_error, with the
// driver's log, when a stage does not compile or the program does not link.
GLuint linkProgram(const char* vertexSource, const char* fragmentSource);

// An offset into the bound vertex buffer, as the vertex-attribute calls take it.
inline const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Everything drawn blends by its alpha over what is there, in the order drawn; the
// screen itself stays opaque, so a translucent surface never shows through the picture.
void blendOverOpaque();

}  // namespace arl::gl
