#pragma once

#include <string_view>

#include <glm/vec4.hpp>

#include "platform/render/picture.h"

namespace arl {

// Labels written into a picture on the CPU, with the system fonts (Noto Sans, Noto Sans
// Arabic, DejaVu Sans): shaped, in bidi order, one line per line feed, never wrapped.
// The fonts are shared by the process: call these from one thread at a time.
//
// Draws `utf8` with its em `pixelHeight` pixels high, its first line's top-left corner at
// (`x`, `y`) counted from the picture's top-left corner (y grows downwards, unlike the
// picture's own rows), blended over the picture by `colour`'s alpha times the glyphs'
// coverage. What falls outside the picture is cut off.
void drawText(Picture& into, int x, int y, std::string_view utf8, float pixelHeight,
              const glm::vec4& colour);

// How many pixels wide drawText draws `utf8`: its widest line, rounded up.
int textWidth(std::string_view utf8, float pixelHeight);

// How many pixels high one line of text of em `pixelHeight` is, rounded up.
int textLineHeight(float pixelHeight);

}  // namespace arl
