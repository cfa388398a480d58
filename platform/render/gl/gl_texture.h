#pragma once

#include <epoxy/gl.h>

#include "platform/render/gl/gl_object.h"

namespace arl::gl {

// A new 2D texture, left bound, of `width` x `height` RGBA pixels with 8 bits a channel,
// rows from the bottom (null leaves them unset), its edges `wrap`ped (GL_REPEAT or
// GL_CLAMP_TO_EDGE) and sampled by `filter`.
TextureObject makeTexture(int width, int height, const void* rgba, GLint wrap,
                          GLint filter = GL_LINEAR);

// Replaces the pixels of the bound texture, as makeTexture takes them.
void uploadPixels(int width, int height, const void* rgba);

}  // namespace arl::gl
