/*
 * Creates 2D textures and fills their single level of RGBA pixels.
 */
#include "platform/render/gl/gl_texture.h"

namespace arl::gl {

TextureObject makeTexture(int width, int height, const void* rgba, GLint wrap, GLint filter) {
    TextureObject texture = makeTextureObject();
    glBindTexture(GL_TEXTURE_2D, texture.id());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Only level 0 is ever uploaded, so `filter` must be one that uses no mipmaps; GL's default
    // minifying filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    uploadPixels(width, height, rgba);
    return texture;
}

void uploadPixels(int width, int height, const void* rgba) {
    // Rows are read as tightly packed. This setting belongs to the context and stays after the
    // call.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

}  // namespace arl::gl
