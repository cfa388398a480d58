#include "platform/render/text/draw_text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/text/coverage.h"
#include "platform/render/text/font_set.h"

namespace arl {

namespace {

std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// `colour` at `alpha` over the pixel, which keeps what shows through of its own alpha.
void blendOver(std::uint8_t* pixel, const glm::vec4& colour, float alpha) {
    const float below = static_cast<float>(pixel[3]) / 255.0f;
    const float outAlpha = alpha + below * (1.0f - alpha);
    if (outAlpha <= 0.0f) return;
    for (int k = 0; k < 3; ++k) {
        const float was = static_cast<float>(pixel[k]) / 255.0f;
        pixel[k] = channel((colour[k] * alpha + was * below * (1.0f - alpha)) / outAlpha);
    }
    pixel[3] = channel(outAlpha);
}

text::TextLayout layoutLabel(std::string_view utf8, float pixelHeight) {
    text::LayoutOptions options;
    options.pixelHeight = pixelHeight;
    return text::layoutText(utf8, options, text::FontSet::system());
}

float widestLine(const text::TextLayout& layout) {
    float widest = 0.0f;
    for (float width : layout.lineWidths) widest = std::max(widest, width);
    return widest;
}

}  // namespace

void drawText(Picture& into, int x, int y, std::string_view utf8, float pixelHeight,
              const glm::vec4& colour) {
    const text::TextLayout layout = layoutLabel(utf8, pixelHeight);
    // Only the text's own box is drawn, so a label costs its size, not the picture's;
    // a margin of an em round it holds glyphs that reach left of their pen or below
    // their line.
    const int margin = static_cast<int>(std::ceil(pixelHeight));
    const auto lines = static_cast<float>(std::max<std::size_t>(layout.lineWidths.size(), 1));
    const text::Coverage coverage = text::rasterise(
        layout, pixelHeight, static_cast<int>(std::ceil(widestLine(layout))) + 2 * margin,
        static_cast<int>(std::ceil(layout.lineHeight * lines)) + 2 * margin,
        glm::vec2(margin, margin));
    for (int row = 0; row < coverage.height; ++row) {
        const int top = y - margin + row;  // counted from the picture's top
        if (top < 0 || top >= into.height) continue;
        for (int column = 0; column < coverage.width; ++column) {
            const int left = x - margin + column;
            if (left < 0 || left >= into.width) continue;
            if (const std::uint8_t c = coverage.at(column, row))
                blendOver(into.pixel(left, into.height - 1 - top), colour,
                          colour.w * static_cast<float>(c) / 255.0f);
        }
    }
}

int textWidth(std::string_view utf8, float pixelHeight) {
    return static_cast<int>(std::ceil(widestLine(layoutLabel(utf8, pixelHeight))));
}

int textLineHeight(float pixelHeight) {
    return static_cast<int>(std::ceil(layoutLabel("", pixelHeight).lineHeight));
}

}  // namespace arl
