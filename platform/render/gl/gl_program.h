#pragma once

#include <epoxy/gl.h>

namespace arl::gl {

// A shader program from its two stages' sources. Throws std::runtime_error, with the
// driver's log, when a stage does not compile or the program does not link.
GLuint linkProgram(const char* vertexSource, const char* fragmentSource);

// Everything drawn blends by its alpha over what is there, in the order drawn; the
// screen itself stays opaque, so a translucent surface never shows through the picture.
void blendOverOpaque();

}  // namespace arl::gl
