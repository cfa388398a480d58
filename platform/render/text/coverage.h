#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/text/text_layout.h"

namespace arl::text {

// How much of each pixel the glyphs cover, 0 to 255, top row first.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values;

    std::uint8_t at(int x, int y) const {
        return values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// The layout's glyphs drawn into a `width` x `height` coverage, the layout's box corner at
// `origin` (pixels from the top-left, y down). Glyphs are drawn unhinted at their
// fractional positions; where glyphs overlap (joined letters) the larger coverage wins.
Coverage rasterise(const TextLayout& layout, float pixelHeight, int width, int height,
                   glm::vec2 origin = {0.0f, 0.0f});

}  // namespace arl::text
