#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace arl::text {

class Font;
class FontSet;

enum class HorizontalAlign { Left, Centre, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct LayoutOptions {
    float pixelHeight = 16.0f;  // the em, in pixels
    // The box the text is laid out in; lines longer than its width wrap between words
    // when `wrap` is set. A width of zero or less never wraps.
    glm::vec2 box{0.0f, 0.0f};
    bool wrap = false;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
};

// A glyph where it is drawn: its pen position on the baseline, in pixels from the box's
// top-left corner with y growing downwards.
struct PlacedGlyph {
    const Font* font = nullptr;
    std::uint32_t glyph = 0;
    glm::vec2 pen{0.0f};
    std::uint32_t source = 0;  // the byte in the text it was shaped from
    int line = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // line by line, left to right as seen
    std::vector<float> lineWidths;
    float lineHeight = 0.0f;
    float ascender = 0.0f;  // from a line's top to its baseline
};

// Lays `utf8` out: paragraphs at line feeds, each in its own base direction (that of its
// first strong character, left to right without one), runs ordered by the bidi
// algorithm and shaped per script in the font for it. Invalid UTF-8 bytes are dropped.
TextLayout layoutText(std::string_view utf8, const LayoutOptions& options, const FontSet& fonts);

}  // namespace arl::text
