/*
 * Opens font files once for both FreeType and HarfBuzz and picks a font for each character. A file
 * that fails to open becomes a line in the problem list instead of an error, so text is still
 * drawn with the fonts that did load. Order matters throughout: earlier files win when several
 * fonts have a character, and the faces have to be released before the library that made them.
 */
#include "platform/render/text/font_set.h"

#include <cstdio>

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

namespace arl::text {

Font::Font(FT_LibraryRec_* library, const std::filesystem::path& file) {
    if (FT_New_Face(library, file.c_str(), 0, &face_) != 0) {
        face_ = nullptr;
        return;
    }
    // HarfBuzz objects are reference counted: the font keeps the face and the face keeps the blob,
    // so the local references can be dropped below.
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    hb_face_t* face = hb_face_create(blob, 0);
    shaper_ = hb_font_create(face);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    const float em = static_cast<float>(face_->units_per_EM);
    ascender_ = static_cast<float>(face_->ascender) / em;
    // FreeType gives the descender as a negative number below the baseline. With 1000 units per
    // em, ascender 900, descender -200 and height 1200, the three metrics are 0.9, 0.2 and 0.1.
    descender_ = static_cast<float>(-face_->descender) / em;
    lineGap_ = static_cast<float>(face_->height) / em - ascender_ - descender_;
}

Font::~Font() {
    if (shaper_) hb_font_destroy(shaper_);
    if (face_) FT_Done_Face(face_);
}

bool Font::hasGlyph(char32_t codepoint) const {
    return face_ && FT_Get_Char_Index(face_, codepoint) != 0;
}

FontSet::FontSet(const std::vector<FontFile>& files) {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        problems_.push_back("text cannot be drawn: the font library does not start");
        return;
    }
    for (const FontFile& file : files) {
        auto font = std::make_unique<Font>(library_, file.path);
        if (!font->loaded()) {
            problems_.push_back(fmt::format("font {} is missing or unreadable: install package {}",
                                            file.path.string(), file.package));
            continue;
        }
        fonts_.push_back(std::move(font));
        // Pushed together with the font so that both vectors share indices; skipped files enter
        // neither.
        arabic_.push_back(file.arabic);
    }
}

FontSet::~FontSet() {
    // FT_Done_FreeType also frees the faces still open, so the fonts must release theirs first or
    // they would be freed twice.
    fonts_.clear();
    if (library_) FT_Done_FreeType(library_);
}

namespace {

std::vector<FontFile> systemFonts() {
    const std::filesystem::path noto = "/usr/share/fonts/truetype/noto";
    const std::filesystem::path dejavu = "/usr/share/fonts/truetype/dejavu";
    return {
        {noto / "NotoSans-Regular.ttf", "fonts-noto-core", false},
        {noto / "NotoSansArabic-Regular.ttf", "fonts-noto-core", true},
        {dejavu / "DejaVuSans.ttf", "fonts-dejavu-core", false},
    };
}

}  // namespace

FontSet& FontSet::system() {
    static FontSet fonts(systemFonts());
    static const bool told = [] {
        for (const std::string& problem : fonts.problems())
            std::fprintf(stderr, "%s\n", problem.c_str());
        return true;
    }();
    (void)told;
    return fonts;
}

const Font* FontSet::fontFor(char32_t codepoint, bool arabic) const {
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (arabic_[i] == arabic && fonts_[i]->hasGlyph(codepoint)) return fonts_[i].get();
    for (const auto& font : fonts_)
        if (font->hasGlyph(codepoint)) return font.get();
    // A character no font has still gets the first font, so its run can be shaped.
    return fonts_.empty() ? nullptr : fonts_.front().get();
}

}  // namespace arl::text
