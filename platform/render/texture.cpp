/*
 * Keeps a CPU copy of a texture's pixels as RGBA bytes, converting to and from floats at its
 * edges. Writes allocate the copy when first needed and mark it as changed; apply() clears that
 * mark and raises the counter.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace arl {

namespace {

std::uint8_t toByte(float channel) {
    if (!(channel > 0.0f)) return 0;  // NaN too
    if (channel >= 1.0f) return 255;
    // Rounds to the nearest step: 0.5 gives 127.5, stored as 128.
    return static_cast<std::uint8_t>(std::lround(channel * 255.0f));
}

float fromByte(std::uint8_t byte) { return static_cast<float>(byte) / 255.0f; }

// Returns the side so that the check can run inside the constructor's initialiser list, where
// name_ is already set for the message.
int checkedSide(int side, std::string_view what, const std::string& name) {
    if (side < 1 || side > Texture::kMaxSize)
        throw std::invalid_argument(fmt::format("texture '{}': {} {} is not from 1 to {}", name,
                                                what, side, Texture::kMaxSize));
    return side;
}

}  // namespace

Texture::Texture(int width, int height, std::string name)
    : name_(std::move(name)),
      width_(checkedSide(width, "width", name_)),
      height_(checkedSide(height, "height", name_)) {}

std::size_t Texture::offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)) *
           4;
}

void Texture::setPixel(int x, int y, const glm::vec4& rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // The offset of the row past the last is the whole size in bytes: 24 for a 2 by 3 texture.
    if (rgba_.empty()) rgba_.assign(offset(0, height_), 0);
    const std::size_t at = offset(x, y);
    for (int c = 0; c < 4; ++c) rgba_[at + static_cast<std::size_t>(c)] = toByte(rgba[c]);
    unapplied_ = true;
}

glm::vec4 Texture::getPixel(int x, int y) const {
    if (rgba_.empty()) return glm::vec4(0.0f);
    // Clamping both coordinates keeps the four byte reads inside the copy.
    const std::size_t at = offset(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
    return {fromByte(rgba_[at]), fromByte(rgba_[at + 1]), fromByte(rgba_[at + 2]),
            fromByte(rgba_[at + 3])};
}

void Texture::apply() {
    ++applyCount_;
    unapplied_ = false;
}

}  // namespace arl
