/*
 * Turns UTF-8 into positioned glyphs in two passes. The first decodes the text, cuts it at line
 * feeds, and for each paragraph resolves bidi levels, splits runs, shapes them and breaks lines.
 * The second aligns the lines in the box, which has to wait until the line count and the tallest
 * font metrics of the whole text are known. Indices change meaning on the way: clusters count code
 * points within a paragraph, and become byte offsets into the text only when lines are collected.
 */
#include "platform/render/text/text_layout.h"

#include <algorithm>

#include <fribidi.h>
#include <hb.h>

#include "platform/render/text/font_set.h"

namespace arl::text {

namespace {

// Code points with the byte each starts at.
struct Decoded {
    std::vector<std::uint32_t> codepoints;
    std::vector<std::uint32_t> bytes;
};

// Malformed sequences, overlong forms and surrogates are dropped byte by byte.
Decoded decodeUtf8(std::string_view s) {
    Decoded out;
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : lead >> 5 == 0x6  ? 2
                                   : lead >> 4 == 0xe  ? 3
                                   : lead >> 3 == 0x1e ? 4
                                                       : 0;
        // The mask keeps the payload bits of the lead byte: 0x1f, 0x0f and 0x07 for lengths 2, 3
        // and 4. The bytes c3 a9 give 3, then 3 << 6 | 0x29 = 0xe9.
        std::uint32_t cp = length == 1 ? lead : lead & (0x7fu >> length);
        bool valid = length != 0 && i + length <= s.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            valid = (next & 0xc0) == 0x80;
            cp = cp << 6 | (next & 0x3f);
        }
        // The smallest code point that needs each length, indexed by length. The bytes c0 af
        // decode to 0x2f, below 0x80, and are rejected as overlong.
        constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && cp >= kLeast[length] && cp <= 0x10ffff && (cp < 0xd800 || cp > 0xdfff);
        if (!valid) {
            // Advancing by a single byte, not by the claimed length, keeps a valid character that
            // follows a truncated sequence.
            ++i;
            continue;
        }
        out.codepoints.push_back(cp);
        out.bytes.push_back(static_cast<std::uint32_t>(i));
        i += length;
    }
    return out;
}

// A stretch of one bidi level, script and font, shaped as a whole.
struct Run {
    // Half-open range. Runs are stored in text order and cover the paragraph without gaps.
    std::size_t begin = 0, end = 0;  // code points of the paragraph
    // Even levels read left to right, odd ones right to left.
    FriBidiLevel level = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
    const Font* font = nullptr;
};

struct ShapedGlyph {
    std::uint32_t glyph = 0;
    std::size_t cluster = 0;  // the paragraph's code point it starts at
    // In pixels with y growing upwards, as HarfBuzz gives it; placeLine flips it.
    glm::vec2 offset{0.0f};
    float advance = 0.0f;
};

// Characters of no script of their own (spaces, digits, marks) take their neighbour's.
std::vector<hb_script_t> scriptsOf(const std::uint32_t* cps, std::size_t n) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(n, HB_SCRIPT_COMMON);
    auto neutral = [](hb_script_t s) {
        return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
    };
    hb_script_t last = HB_SCRIPT_COMMON;
    for (std::size_t i = 0; i < n; ++i) {
        const hb_script_t own = hb_unicode_script(unicode, cps[i]);
        if (!neutral(own)) last = own;
        scripts[i] = neutral(own) ? last : own;
    }
    // Leading neutral characters have no earlier script to inherit, so they take the first real
    // one: in "12 abc" the digits and the space become Latin. Text with no real script stays
    // common throughout.
    const auto first =
        std::find_if(scripts.begin(), scripts.end(), [&](hb_script_t s) { return !neutral(s); });
    if (first != scripts.end()) std::fill(scripts.begin(), first, *first);
    return scripts;
}

// Analyses one paragraph in its constructor, in a fixed order: runs are split by level, and
// shaping needs the runs. Afterwards lines can be broken and placed without shaping again. It
// keeps a bare pointer to the caller's code points, which must outlive it.
class ParagraphLayout {
public:
    ParagraphLayout(const std::uint32_t* cps, std::size_t n, float px, const FontSet& fonts)
        : cps_(cps), n_(n), px_(px), advances_(n, 0.0f) {
        resolveLevels();
        splitRuns(fonts);
        for (std::size_t r = 0; r < runs_.size(); ++r) shape(r);
    }

    const std::vector<Run>& runs() const { return runs_; }
    // Line starts, in code points, breaking between words to keep within `width`.
    std::vector<std::size_t> lineStarts(float width) const;
    // The glyphs of [begin, end) in the order seen, pens from x = 0 on the baseline.
    std::vector<PlacedGlyph> placeLine(std::size_t begin, std::size_t end, float& width) const;
    std::size_t size() const { return n_; }

private:
    void resolveLevels();
    void splitRuns(const FontSet& fonts);
    void shape(std::size_t run);
    float widthOf(std::size_t begin, std::size_t end) const;
    std::size_t trimmed(std::size_t begin, std::size_t end) const {
        while (end > begin && cps_[end - 1] == ' ') --end;
        return end;
    }
    std::vector<std::size_t> visualRunOrder(std::size_t begin, std::size_t end) const;

    const std::uint32_t* cps_;
    std::size_t n_;
    float px_;
    std::vector<FriBidiLevel> levels_;
    std::vector<Run> runs_;
    std::vector<std::vector<ShapedGlyph>> shaped_;  // per run, in the order seen
    // Code points inside a cluster stay at zero, so summing any range in text order gives its
    // width whatever the visual order.
    std::vector<float> advances_;                   // per code point starting a cluster
};

void ParagraphLayout::resolveLevels() {
    std::vector<FriBidiCharType> types(n_);
    std::vector<FriBidiBracketType> brackets(n_);
    levels_.assign(n_, 0);
    // An empty paragraph has no levels and gets no runs, but lineStarts still reports one line for
    // it.
    if (n_ == 0) return;
    fribidi_get_bidi_types(cps_, static_cast<FriBidiStrIndex>(n_), types.data());
    fribidi_get_bracket_types(cps_, static_cast<FriBidiStrIndex>(n_), types.data(),
                              brackets.data());
    FriBidiParType base = FRIBIDI_PAR_ON;
    // Without levels (out of memory) the paragraph reads left to right.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(),
                                            static_cast<FriBidiStrIndex>(n_), &base,
                                            levels_.data()) == 0)
        levels_.assign(n_, 0);
}

void ParagraphLayout::splitRuns(const FontSet& fonts) {
    const std::vector<hb_script_t> scripts = scriptsOf(cps_, n_);
    for (std::size_t i = 0; i < n_; ++i) {
        const Font* font = fonts.fontFor(cps_[i], scripts[i] == HB_SCRIPT_ARABIC);
        // A run grows while level, script and font all stay the same, since HarfBuzz takes one of
        // each per buffer.
        if (!runs_.empty() && runs_.back().level == levels_[i] &&
            runs_.back().script == scripts[i] && runs_.back().font == font) {
            runs_.back().end = i + 1;
            continue;
        }
        runs_.push_back({i, i + 1, levels_[i], scripts[i], font});
    }
    shaped_.resize(runs_.size());
}

// The whole paragraph is given as context, so letters join across run edges.
void ParagraphLayout::shape(std::size_t r) {
    const Run& run = runs_[r];
    if (!run.font) return;
    hb_buffer_t* buffer = hb_buffer_create();
    // Clusters are numbered from the start of the array passed in, not from the run, so they index
    // the paragraph and advances_ directly.
    hb_buffer_add_utf32(buffer, cps_, static_cast<int>(n_), static_cast<unsigned>(run.begin),
                        static_cast<int>(run.end - run.begin));
    hb_buffer_set_direction(buffer, run.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, run.script);
    // Fills in only properties still unset, which here leaves the language.
    hb_buffer_guess_segment_properties(buffer);
    hb_font_t* shaper = run.font->shaper();
    // Asking for 64 units per pixel (16 pixels give 1024) makes positions come back in 64ths,
    // hence the divisions below. The scale sits on the shared font, so it is set again before each
    // shaping.
    const int scale = static_cast<int>(px_ * 64.0f);
    hb_font_set_scale(shaper, scale, scale);
    hb_shape(shaper, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned g = 0; g < count; ++g) {
        const ShapedGlyph glyph{infos[g].codepoint, infos[g].cluster,
                                glm::vec2(positions[g].x_offset, positions[g].y_offset) / 64.0f,
                                static_cast<float>(positions[g].x_advance) / 64.0f};
        shaped_[r].push_back(glyph);
        // Added, not assigned, because several glyphs can share a cluster, such as a letter and
        // its marks.
        advances_[glyph.cluster] += glyph.advance;
    }
    hb_buffer_destroy(buffer);
}

float ParagraphLayout::widthOf(std::size_t begin, std::size_t end) const {
    float width = 0.0f;
    for (std::size_t i = begin; i < end; ++i) width += advances_[i];
    return width;
}

// Greedy, at spaces: a word wider than the box keeps a line of its own.
std::vector<std::size_t> ParagraphLayout::lineStarts(float width) const {
    // Starting with one entry gives a blank paragraph its line.
    std::vector<std::size_t> starts{0};
    std::size_t i = 0;
    while (i < n_) {
        std::size_t wordEnd = i;
        while (wordEnd < n_ && cps_[wordEnd] != ' ') ++wordEnd;
        while (wordEnd < n_ && cps_[wordEnd] == ' ') ++wordEnd;
        // The first word of a line is accepted at any width; otherwise an overlong word would push
        // its own start again and leave an empty line.
        const bool firstWord = i == starts.back();
        // Trailing spaces do not count towards the width. With every character 10 wide, "aaa bbb"
        // measures 70, so a width of 65 starts a new line at index 4, while "aaa bbb " still fits
        // in 70.
        if (!firstWord && widthOf(starts.back(), trimmed(i, wordEnd)) > width) starts.push_back(i);
        i = wordEnd;
    }
    return starts;
}

// Runs of the line reversed level by level, from the highest level down to the lowest
// odd one; a run's own glyphs already come in the order seen.
std::vector<std::size_t> ParagraphLayout::visualRunOrder(std::size_t begin, std::size_t end) const {
    std::vector<std::size_t> order;
    for (std::size_t r = 0; r < runs_.size(); ++r)
        if (runs_[r].begin < end && runs_[r].end > begin) order.push_back(r);
    if (order.empty()) return order;
    // Starts above any real level, so the loop below does nothing when no run is right to left.
    FriBidiLevel highest = 0, lowestOdd = FRIBIDI_BIDI_MAX_RESOLVED_LEVELS;
    for (std::size_t r : order) {
        highest = std::max(highest, runs_[r].level);
        if (runs_[r].level % 2) lowestOdd = std::min(lowestOdd, runs_[r].level);
    }
    // Each pass reverses every unbroken stretch at or above the level. Runs A B C D E at levels 0
    // 1 2 1 0 keep C in place at level 2, then B C D turn round at level 1, giving A D C B E.
    for (int level = highest; level >= lowestOdd; --level) {
        for (auto it = order.begin(); it != order.end();) {
            auto atLeast = [&](std::size_t r) { return runs_[r].level >= level; };
            it = std::find_if(it, order.end(), atLeast);
            const auto stop = std::find_if_not(it, order.end(), atLeast);
            std::reverse(it, stop);
            it = stop;
        }
    }
    return order;
}

std::vector<PlacedGlyph> ParagraphLayout::placeLine(std::size_t begin, std::size_t end,
                                                    float& width) const {
    end = trimmed(begin, end);
    std::vector<PlacedGlyph> out;
    float x = 0.0f;
    for (std::size_t r : visualRunOrder(begin, end)) {
        for (const ShapedGlyph& g : shaped_[r]) {
            // A run can span several lines, so glyphs belonging to the others are skipped here.
            if (g.cluster < begin || g.cluster >= end) continue;
            // The pen's y grows downwards, so the offset changes sign. The advance moves only x,
            // after the glyph is placed.
            out.push_back({runs_[r].font,
                           g.glyph,
                           {x + g.offset.x, -g.offset.y},
                           static_cast<std::uint32_t>(g.cluster)});
            x += g.advance;
        }
    }
    width = x;
    return out;
}

}  // namespace

TextLayout layoutText(std::string_view utf8, const LayoutOptions& options, const FontSet& fonts) {
    const Decoded text = decodeUtf8(utf8);
    TextLayout layout;
    struct Line {
        std::vector<PlacedGlyph> glyphs;
        float width = 0.0f;
    };
    std::vector<Line> lines;
    float ascender = 0.0f, descender = 0.0f, gap = 0.0f;
    // A width no line reaches stands for no wrapping.
    const float wrapWidth = options.wrap && options.box.x > 0.0f ? options.box.x : 1e30f;
    std::size_t start = 0;
    // The comparison includes the end, so empty text gives one line and "a\n" gives two, the
    // second blank.
    while (start <= text.codepoints.size()) {
        std::size_t stop = start;
        while (stop < text.codepoints.size() && text.codepoints[stop] != '\n') ++stop;
        const ParagraphLayout paragraph(text.codepoints.data() + start, stop - start,
                                        options.pixelHeight, fonts);
        for (const Run& run : paragraph.runs()) {
            if (!run.font) continue;
            // The largest metrics over all paragraphs are kept, so every line has the same height
            // even where fonts are mixed.
            ascender = std::max(ascender, run.font->ascender());
            descender = std::max(descender, run.font->descender());
            gap = std::max(gap, run.font->lineGap());
        }
        std::vector<std::size_t> starts = paragraph.lineStarts(wrapWidth);
        // Closes the list so that neighbouring entries bound each line.
        starts.push_back(paragraph.size());
        for (std::size_t l = 0; l + 1 < starts.size(); ++l) {
            Line line;
            line.glyphs = paragraph.placeLine(starts[l], starts[l + 1], line.width);
            for (PlacedGlyph& g : line.glyphs) {
                // The glyph's source is still a paragraph index here; adding start makes it an
                // index into the whole text, whose byte offset replaces it.
                g.source = text.bytes[start + g.source];
                g.line = static_cast<int>(lines.size());
            }
            lines.push_back(std::move(line));
        }
        start = stop + 1;
    }
    if (ascender == 0.0f) ascender = 1.0f;  // no font: lines keep a height
    layout.ascender = ascender * options.pixelHeight;
    layout.lineHeight = (ascender + descender + gap) * options.pixelHeight;

    const float block = layout.lineHeight * static_cast<float>(lines.size());
    // Negative when the text is taller than the box, so middle alignment overflows equally above
    // and below. A box 100 high with two lines of 20 leaves 60, and the middle block starts at 30.
    const float spare = options.box.y - block;
    float top = options.vertical == VerticalAlign::Top      ? 0.0f
                : options.vertical == VerticalAlign::Middle ? spare / 2.0f
                                                            : spare;
    for (Line& line : lines) {
        // With a box width of 0, centred lines straddle x = 0 and right-aligned ones end there.
        const float left = options.horizontal == HorizontalAlign::Left ? 0.0f
                           : options.horizontal == HorizontalAlign::Centre
                               ? (options.box.x - line.width) / 2.0f
                               : options.box.x - line.width;
        for (PlacedGlyph& g : line.glyphs) {
            // Pens so far were relative to the line's left end and baseline; this moves them into
            // the box.
            g.pen += glm::vec2(left, top + layout.ascender);
            layout.glyphs.push_back(g);
        }
        layout.lineWidths.push_back(line.width);
        top += layout.lineHeight;
    }
    return layout;
}

}  // namespace arl::text
