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

}  // namespace

void drawText(Picture& into, int x, int y, std::string_view utf8, float pixelHeight,
              const glm::vec4& colour) {
    const text::TextLayout layout = layoutLabel(utf8, pixelHeight);
    // Drawn over the whole picture's height and width from the corner: glyphs may reach
    // left of their pen and below their line.
    const text::Coverage coverage =
        text::rasterise(layout, pixelHeight, into.width, into.height, glm::vec2(x, y));
    for (int row = 0; row < coverage.height; ++row)
        for (int column = 0; column < coverage.width; ++column)
            if (const std::uint8_t c = coverage.at(column, row))
                blendOver(into.pixel(column, into.height - 1 - row), colour,
                          colour.w * static_cast<float>(c) / 255.0f);
}

int textWidth(std::string_view utf8, float pixelHeight) {
    const text::TextLayout layout = layoutLabel(utf8, pixelHeight);
    float widest = 0.0f;
    for (float width : layout.lineWidths) widest = std::max(widest, width);
    return static_cast<int>(std::ceil(widest));
}

int textLineHeight(float pixelHeight) {
    return static_cast<int>(std::ceil(layoutLabel("", pixelHeight).lineHeight));
}

}  // namespace arl
