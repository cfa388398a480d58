/*
 * Lays out text with the system fonts and checks the order, shape and place of the glyphs. Most
 * checks go through each glyph's source, the byte offset in the UTF-8 text it was shaped from, so
 * they hold whatever the font's measurements are. Positions are compared with widths measured from
 * another layout. The last test draws into a picture and compares it with a stored one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/text/draw_text.h"
#include "platform/render/text/font_set.h"
#include "platform/render/text/text_layout.h"
#include "tests/support/golden_picture.h"

namespace arl::text {
namespace {

// Arabic "book": four letters of two bytes each, none of them forming a ligature.
const std::string kBook = "\u0643\u062a\u0627\u0628";

TextLayout lay(std::string_view utf8, LayoutOptions options = {}) {
    return layoutText(utf8, options, FontSet::system());
}

// The bytes the glyphs of `line` were shaped from, left to right as seen.
std::vector<std::uint32_t> sourcesSeen(const TextLayout& layout, int line = 0) {
    std::vector<PlacedGlyph> glyphs;
    for (const PlacedGlyph& g : layout.glyphs)
        if (g.line == line) glyphs.push_back(g);
    // Layout order need not be the order on screen, so the glyphs are sorted by pen position; the
    // stable sort keeps layout order where two pens share an x.
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const PlacedGlyph& a, const PlacedGlyph& b) { return a.pen.x < b.pen.x; });
    std::vector<std::uint32_t> out;
    for (const PlacedGlyph& g : glyphs) out.push_back(g.source);
    return out;
}

// In the first text "ab " fills bytes 0 to 2, the Arabic letters start at 3, 5, 7 and 9, and " cd"
// follows from 11. In the other two the letters start at 0, 2, 4 and 6, the space is 8, and the
// Latin letters or digits are 9 and 10.
TEST(TextLayout, ArabicRunsRightToLeftAndKeepsItsPlaceAmongLatinWords) {
    // Seen left to right: "ab", the Arabic word from its last letter to its first, "cd".
    EXPECT_EQ(sourcesSeen(lay("ab " + kBook + " cd")),
              (std::vector<std::uint32_t>{0, 1, 2, 9, 7, 5, 3, 11, 12, 13}));
    // A paragraph starting in Arabic reads from the right: the Latin word, after it in
    // the text, is seen on its left, in its own order.
    EXPECT_EQ(sourcesSeen(lay(kBook + " ab")), (std::vector<std::uint32_t>{9, 10, 8, 6, 4, 2, 0}));
    // Digits inside Arabic keep their order.
    EXPECT_EQ(sourcesSeen(lay(kBook + " 12")), (std::vector<std::uint32_t>{9, 10, 8, 6, 4, 2, 0}));
}

TEST(TextLayout, ArabicLettersTakeTheirJoinedForms) {
    const std::string beh = "\u0628";
    const TextLayout alone = lay(beh);
    // Three in a row give one letter that joins only onwards, one that joins on both sides and one
    // that joins only backwards.
    const TextLayout joined = lay(beh + beh + beh);
    ASSERT_EQ(alone.glyphs.size(), 1u);
    ASSERT_EQ(joined.glyphs.size(), 3u);
    std::vector<std::uint32_t> forms{alone.glyphs[0].glyph};
    for (const PlacedGlyph& g : joined.glyphs) forms.push_back(g.glyph);
    std::sort(forms.begin(), forms.end());
    // unique returns the end only if no two neighbours are equal, and the sort has brought equal
    // glyphs together.
    EXPECT_EQ(std::unique(forms.begin(), forms.end()), forms.end())
        << "isolated, initial, medial and final forms are four glyphs";
}

TEST(TextLayout, LinesAlignInTheirBox) {
    struct Case {
        HorizontalAlign horizontal;
        VerticalAlign vertical;
        float left;  // of the line, as a share of the room to spare
        float top;
    };
    const glm::vec2 box{300.0f, 100.0f};
    const TextLayout natural = lay("Chaleur");
    // Measured without a box, so the room to spare can be worked out apart from the alignment
    // under test: centred, the line starts at (300 - width) / 2.
    const float width = natural.lineWidths[0];
    for (const Case& c : {Case{HorizontalAlign::Left, VerticalAlign::Top, 0.0f, 0.0f},
                          Case{HorizontalAlign::Centre, VerticalAlign::Middle, 0.5f, 0.5f},
                          Case{HorizontalAlign::Right, VerticalAlign::Bottom, 1.0f, 1.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.horizontal));
        LayoutOptions options;
        options.box = box;
        options.horizontal = c.horizontal;
        options.vertical = c.vertical;
        const TextLayout layout = lay("Chaleur", options);
        EXPECT_NEAR(layout.glyphs.front().pen.x, c.left * (box.x - width), 0.01f);
        // The pen sits on the baseline, so even a line at the top of the box has its pen one
        // ascender down.
        EXPECT_NEAR(layout.glyphs.front().pen.y,
                    layout.ascender + c.top * (box.y - layout.lineHeight), 0.01f);
    }
}

TEST(TextLayout, WrapsBetweenWordsWithinTheBoxWidth) {
    const float oneTwo = lay("one two").lineWidths[0];
    LayoutOptions options;
    // One unit more than "one two" needs, so those words fit and "three" must break, whatever the
    // font's widths.
    options.box = {oneTwo + 1.0f, 0.0f};
    options.wrap = true;
    TextLayout layout = lay("one two three", options);
    ASSERT_EQ(layout.lineWidths.size(), 2u);
    EXPECT_FLOAT_EQ(layout.lineWidths[0], oneTwo) << "the space before the break takes no room";
    // "one two " takes bytes 0 to 7, spaces included, so "three" starts at byte 8.
    EXPECT_EQ(sourcesSeen(layout, 1).front(), 8u) << "the second line starts at \"three\"";

    options.box.x = 5.0f;
    layout = lay("one extraordinarily", options);
    EXPECT_EQ(layout.lineWidths.size(), 2u) << "a word wider than the box keeps a line of its own";

    options.wrap = false;
    EXPECT_EQ(lay("one two three", options).lineWidths.size(), 1u);
    // Three line feeds make four lines, counting the empty one, and they break even with wrapping
    // off.
    EXPECT_EQ(lay("one\ntwo\n\nthree", options).lineWidths.size(), 4u) << "line feeds break";
}

TEST(TextLayout, BadBytesAndMissingFontsDrawNothingWrongAndSayWhichPackageIsMissing) {
    // Byte 1 cannot occur in UTF-8, and byte 2 opens a two-byte letter that the "(" does not
    // complete. Both are dropped, but the "(" at byte 3 must not be swallowed with them.
    EXPECT_EQ(sourcesSeen(lay("a\xff\xc3(b")), (std::vector<std::uint32_t>{0, 3, 4}));

    // A font file that does not exist is reported in problems() and does not stop the set from
    // being made.
    const FontSet none({{"/nonexistent/NotoSans-Regular.ttf", "fonts-noto-core", false}});
    ASSERT_EQ(none.problems().size(), 1u);
    EXPECT_NE(none.problems()[0].find("fonts-noto-core"), std::string::npos) << none.problems()[0];
    const TextLayout layout = layoutText("text", {}, none);
    // Glyphs without a font carry a null pointer, so code that draws them must check for it.
    EXPECT_TRUE(std::all_of(layout.glyphs.begin(), layout.glyphs.end(),
                            [](const PlacedGlyph& g) { return g.font == nullptr; }));
}

TEST(DrawText, WritesArabicAndAccentedFrenchIntoAPicture) {
    Picture picture(160, 64);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            // An opaque dark ground, so that the light text stands out in the stored picture.
            p[0] = p[1] = p[2] = 24;
            p[3] = 255;
        }
    const std::string arabic = "\u0627\u0644\u062d\u0631\u0627\u0631\u0629 12";  // the heat
    const std::string french = "\u00c0 travers l\u2019\u00e9t\u00e9";
    drawText(picture, 4, 4, arabic, 20.0f, {1.0f, 0.85f, 0.3f, 1.0f});
    drawText(picture, 4, 34, french, 20.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    // Accented letters that took no room would make the line much shorter than its plain spelling;
    // the 4 allows for small differences such as the apostrophe's.
    EXPECT_GT(textWidth(french, 20.0f), textWidth("A travers l'ete", 20.0f) - 4);
    EXPECT_EQ(textWidth("", 20.0f), 0);
    testing::expectMatchesGolden(picture, "text_arabic_french");
}

}  // namespace
}  // namespace arl::text
