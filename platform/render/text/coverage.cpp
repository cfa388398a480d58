/*
 * Turns a finished layout into a grid of 8-bit coverage values with FreeType. Each pen is split by
 * the same floor into a fraction, which shifts the outline before rendering, and a whole pixel,
 * which places the bitmap. FreeType renders into the one glyph slot of a face, so a glyph must be
 * blitted before the next one is loaded from that face. Glyphs without a font or without an
 * outline are skipped and leave their pixels as they were.
 */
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

// The glyph's outline moved by the fraction of a pixel its pen sits at, then rendered;
// false when the font has no outline for it.
bool renderGlyph(const PlacedGlyph& g, float pixelHeight, glm::vec2 pen) {
    FT_Face face = g.font->face();
    // The size is state of the shared face, so it is set for each glyph. At 72 dpi a point is a
    // pixel, and 16 pixels become 1024 in 26.6 fixed point.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelHeight * 64.0f)), 72, 72);
    if (FT_Load_Glyph(face, g.glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    const glm::vec2 fraction = pen - glm::floor(pen);
    // FreeType's y grows upwards and the pen's downwards, hence the minus: a pen at y 10.25 moves
    // the outline by -16/64, a quarter pixel down.
    FT_Outline_Translate(&face->glyph->outline, std::lround(fraction.x * 64.0f),
                         -std::lround(fraction.y * 64.0f));
    return FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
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

}  // namespace

Coverage rasterise(const TextLayout& layout, float pixelHeight, int width, int height,
                   glm::vec2 origin) {
    Coverage out{
        width, height,
        std::vector<std::uint8_t>(static_cast<std::size_t>(width) * std::max(height, 0), 0)};
    for (const PlacedGlyph& g : layout.glyphs) {
        if (!g.font) continue;
        const glm::vec2 pen = origin + g.pen;
        if (!renderGlyph(g, pixelHeight, pen)) continue;
        const FT_GlyphSlot slot = g.font->face()->glyph;
        const glm::vec2 whole = glm::floor(pen);
        // bitmap_top counts upwards from the baseline, so a baseline at row 20 with a bitmap_top
        // of 12 starts the bitmap at row 8.
        blit(slot, static_cast<int>(whole.x) + slot->bitmap_left,
             static_cast<int>(whole.y) - slot->bitmap_top, out);
    }
    return out;
}

}  // namespace arl::text
