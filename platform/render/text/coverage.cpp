#include "platform/render/text/coverage.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <glm/common.hpp>

#include "platform/render/text/font_set.h"

namespace arl::text {

namespace {

// The most pixels a glyph's own bitmap may have. A larger glyph, of a font size far beyond
// any screen, is drawn straight into the coverage, clipped to it, so only what is drawn
// costs memory.
constexpr long kMaxGlyphBitmapPixels = 2048L * 2048L;

// The glyph's outline loaded at `pixelHeight` and moved by the fraction of a pixel its pen
// sits at; false when the font has no outline for it at that size.
bool loadGlyph(const PlacedGlyph& g, float pixelHeight, glm::vec2 pen) {
    FT_Face face = g.font->face();
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelHeight * 64.0f)), 72,
                         72) != 0)
        return false;
    if (FT_Load_Glyph(face, g.glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    const glm::vec2 fraction = pen - glm::floor(pen);
    FT_Outline_Translate(&face->glyph->outline, std::lround(fraction.x * 64.0f),
                         -std::lround(fraction.y * 64.0f));
    return true;
}

// How many pixels the bitmap of the loaded outline would have.
long bitmapPixels(const FT_Outline& outline) {
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    const long width = ((box.xMax + 63) >> 6) - (box.xMin >> 6);
    const long height = ((box.yMax + 63) >> 6) - (box.yMin >> 6);
    return width * height;
}

void blit(const FT_GlyphSlot slot, int left, int top, Coverage& into) {
    const FT_Bitmap& bitmap = slot->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = top + static_cast<int>(row);
        if (y < 0 || y >= into.height) continue;
        const unsigned char* source =
            bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const int x = left + static_cast<int>(column);
            if (x < 0 || x >= into.width) continue;
            std::uint8_t& value = into.values[static_cast<std::size_t>(y) * into.width + x];
            value = std::max(value, static_cast<std::uint8_t>(source[column]));
        }
    }
}

// The rasteriser's runs of one row, its y counting up from the coverage's bottom row.
void takeSpans(int y, int count, const FT_Span* spans, void* user) {
    Coverage& into = *static_cast<Coverage*>(user);
    const int row = into.height - 1 - y;
    if (row < 0 || row >= into.height) return;
    for (int k = 0; k < count; ++k)
        for (int x = std::max(0, static_cast<int>(spans[k].x));
             x < std::min(into.width, spans[k].x + static_cast<int>(spans[k].len)); ++x) {
            std::uint8_t& value = into.values[static_cast<std::size_t>(row) * into.width + x];
            value = std::max(value, spans[k].coverage);
        }
}

// Draws the loaded outline, its pen at whole pixel (`left`, `baseline`) of the coverage,
// into the coverage alone: moved so that the coverage's bottom-left corner is the origin,
// and clipped to it.
void drawClipped(FT_GlyphSlot slot, long left, long baseline, Coverage& into) {
    FT_Outline_Translate(&slot->outline, left * 64, (into.height - baseline) * 64);
    FT_Raster_Params params{};
    params.source = &slot->outline;
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = &takeSpans;
    params.user = &into;
    params.clip_box = {0, 0, into.width, into.height};
    FT_Outline_Render(slot->library, &slot->outline, &params);
}

}  // namespace

Coverage rasterise(const TextLayout& layout, float pixelHeight, int width, int height,
                   glm::vec2 origin) {
    Coverage out{
        width, height,
        std::vector<std::uint8_t>(static_cast<std::size_t>(width) * std::max(height, 0), 0)};
    for (const PlacedGlyph& g : layout.glyphs) {
        if (!g.font) continue;
        const glm::vec2 pen = origin + g.pen;
        if (!loadGlyph(g, pixelHeight, pen)) continue;
        const FT_GlyphSlot slot = g.font->face()->glyph;
        const glm::vec2 whole = glm::floor(pen);
        if (bitmapPixels(slot->outline) > kMaxGlyphBitmapPixels) {
            drawClipped(slot, static_cast<long>(whole.x), static_cast<long>(whole.y), out);
            continue;
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) continue;
        blit(slot, static_cast<int>(whole.x) + slot->bitmap_left,
             static_cast<int>(whole.y) - slot->bitmap_top, out);
    }
    return out;
}

}  // namespace arl::text
