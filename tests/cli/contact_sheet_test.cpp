#include <gtest/gtest.h>

#include "cli/contact_sheet.h"

namespace arl::cli {
namespace {

Picture filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = p.pixel(x, y);
            px[0] = r, px[1] = g, px[2] = b, px[3] = 255;
        }
    return p;
}

TEST(Shrink, EachPixelIsTheMeanOfThePixelsItCovers) {
    Picture source = filled(4, 4, 0, 0, 0);
    for (int y = 0; y < 4; ++y) source.pixel(1, y)[0] = 255;  // a line one pixel wide
    source.pixel(3, 3)[1] = 200;
    const Picture small = shrink(source, 2, 2);
    EXPECT_EQ(small.pixel(0, 0)[0], 128) << "the line fades to half, not away";
    EXPECT_EQ(small.pixel(1, 0)[0], 0);
    EXPECT_EQ(small.pixel(1, 1)[1], 50);
    EXPECT_EQ(small.pixel(0, 1)[3], 255);
    // Shrinking by a fraction still covers every source pixel once or more.
    EXPECT_EQ(shrink(filled(5, 3, 9, 9, 9), 2, 2).pixel(1, 1)[0], 9);
}

TEST(ContactSheetLayout, ScreensGoInRowsFromTheTopLeftInTheOrderTaken) {
    ContactSheet sheet;
    // Portrait screens shrink to 180 x 360, in cells of 192 x 402: four go in three columns.
    const std::uint8_t shades[] = {50, 100, 150, 250};
    for (int i = 0; i < 4; ++i) sheet.add(filled(540, 1080, shades[i], 0, 0), i * 60 + 1, i);
    const Picture p = sheet.compose();
    ASSERT_EQ(p.width, 3 * 192 + 12);
    ASSERT_EQ(p.height, 2 * 402 + 12);
    const int top = p.height - 12 - 1;  // the first row's top pixel row
    EXPECT_EQ(p.pixel(12, top)[0], 50) << "first: top left";
    EXPECT_EQ(p.pixel(12 + 2 * 192, top)[0], 150) << "third: the row's right end";
    EXPECT_EQ(p.pixel(12, top - 402)[0], 250) << "fourth: the next row";
    EXPECT_EQ(p.pixel(12 + 192, top - 402)[0], 40) << "no fifth: the ground";
    // Under each screen its frame and time, in light letters on the ground.
    const auto lettersUnder = [&](int left, int screenTop) {
        int light = 0;
        for (int y = screenTop - 360 - 30; y < screenTop - 360; ++y)
            for (int x = left; x < left + 180; ++x) light += p.pixel(x, y)[1] > 150 ? 1 : 0;
        return light;
    };
    EXPECT_GT(lettersUnder(12, top + 1), 50);
    EXPECT_GT(lettersUnder(12, top + 1 - 402), 50);
    EXPECT_EQ(lettersUnder(12 + 192, top + 1 - 402), 0);
}

TEST(ContactSheetLayout, AFullSheetCountsTheScreensItCannotShow) {
    ContactSheet sheet;
    for (int i = 0; i < ContactSheet::kMaxScreens; ++i)
        EXPECT_TRUE(sheet.add(filled(2, 1, 0, 0, 0), i, i));
    EXPECT_FALSE(sheet.add(filled(2, 1, 0, 0, 0), 999, 999));
    EXPECT_EQ(sheet.shown(), ContactSheet::kMaxScreens);
    EXPECT_EQ(sheet.offered(), ContactSheet::kMaxScreens + 1);
}

}  // namespace
}  // namespace arl::cli
