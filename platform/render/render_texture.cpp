/*
 * Checks both sides while the arguments for the Texture base are being evaluated, so a bad size
 * throws before any of the texture is built: 2048 passes, 0 and 2049 do not.
 */
#include "platform/render/render_texture.h"

#include <stdexcept>

#include <fmt/format.h>

namespace arl {

namespace {

int checkedSide(int side, std::string_view what, const std::string& name) {
    if (side < 1 || side > RenderTexture::kMaxSize)
        throw std::invalid_argument(fmt::format("render texture '{}': {} {} is not from 1 to {}",
                                                name, what, side, RenderTexture::kMaxSize));
    return side;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, const std::string& name)
    : Texture(checkedSide(width, "width", name), checkedSide(height, "height", name), name) {}

}  // namespace arl
