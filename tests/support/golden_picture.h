#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/render/picture.h"

namespace arl::testing {

// Where one picture differs from another by more than `tolerance` in a channel: the
// count, and a picture that is white there and black elsewhere.
struct PictureDifference {
    int pixels = 0;
    Picture picture;
};

inline PictureDifference comparePictures(const Picture& actual, const Picture& expected,
                                         int tolerance) {
    PictureDifference d{0, Picture(actual.width, actual.height)};
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            const std::uint8_t* a = actual.pixel(x, y);
            const std::uint8_t* e = expected.pixel(x, y);
            bool off = false;
            for (int k = 0; k < 4; ++k) off = off || std::abs(a[k] - e[k]) > tolerance;
            d.pixels += off ? 1 : 0;
            std::uint8_t* out = d.picture.pixel(x, y);
            std::fill(out, out + 3, off ? 255 : 0);
            out[3] = 255;
        }
    return d;
}

// Compares `actual` with tests/platform/render/golden/NAME.png, channel by channel
// within `tolerance`. When they differ, or there is no golden yet, the picture drawn
// (NAME.actual.png) and a difference image (NAME.diff.png) are written to the build's
// test-output folder and named in the failure. A new golden is made by copying the
// .actual.png there after looking at it.
inline void expectMatchesGolden(const Picture& actual, std::string_view name, int tolerance = 6) {
    const std::filesystem::path golden = std::filesystem::path(ARL_SOURCE_DIR) /
                                         "tests/platform/render/golden" /
                                         (std::string(name) + ".png");
    const std::filesystem::path out = ARL_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(out);
    const auto actualFile = out / (std::string(name) + ".actual.png");
    const auto diffFile = out / (std::string(name) + ".diff.png");
    std::string error;
    const auto expected = readPng(golden, error);
    if (!expected) {
        writePng(actualFile, actual, error);
        FAIL() << "no golden picture: " << error << "; this run drew " << actualFile;
    }
    ASSERT_EQ(expected->width, actual.width);
    ASSERT_EQ(expected->height, actual.height);
    const PictureDifference d = comparePictures(actual, *expected, tolerance);
    if (d.pixels > 0) {
        writePng(actualFile, actual, error);
        writePng(diffFile, d.picture, error);
    }
    EXPECT_EQ(d.pixels, 0) << "pixels off the golden " << golden << "; see " << actualFile
                           << " and " << diffFile;
}

}  // namespace arl::testing
