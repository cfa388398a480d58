#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The font libraries' handles, so that users of the fonts need not see their headers.
struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;

namespace arl::text {

// One font file, opened for outlines (FreeType) and for shaping (HarfBuzz). Its shaping
// scale is one unit per 1/64 of a pixel at one pixel a em; layouts scale it up.
class Font {
public:
    Font(FT_LibraryRec_* library, const std::filesystem::path& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool loaded() const { return face_ != nullptr; }
    bool hasGlyph(char32_t codepoint) const;
    FT_FaceRec_* face() const { return face_; }
    hb_font_t* shaper() const { return shaper_; }
    // Above and below the baseline and the gap between lines, in em.
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }
    float lineGap() const { return lineGap_; }

private:
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* shaper_ = nullptr;
    float ascender_ = 0.0f, descender_ = 0.0f, lineGap_ = 0.0f;
};

// Where a font is looked for and which Debian package installs it.
struct FontFile {
    std::filesystem::path path;
    std::string package;
    bool arabic = false;  // preferred for Arabic script
};

// The fonts text is drawn with: Arabic script takes the first Arabic font, the rest the
// first other one, and a character neither has takes the first font that has it.
class FontSet {
public:
    explicit FontSet(const std::vector<FontFile>& files);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Noto Sans, Noto Sans Arabic and DejaVu Sans from their Debian packages, opened on
    // first use; what is missing is told once on standard error.
    static FontSet& system();

    // The font for `codepoint` in a run of Arabic script or of another; null when no font
    // is loaded.
    const Font* fontFor(char32_t codepoint, bool arabicScript) const;
    // One line per font file that could not be opened, naming its package.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    FT_LibraryRec_* library_ = nullptr;
    std::vector<std::unique_ptr<Font>> fonts_;
    std::vector<bool> arabic_;
    std::vector<std::string> problems_;
};

}  // namespace arl::text
