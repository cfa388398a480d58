/*
 * Checks PNG writing and reading on real files in a folder per test, and the size limits on
 * headers built in memory. A write must leave no temporary file behind, whether it succeeds or
 * fails, and must not write through a link at its target. Failures come back as an empty or false
 * result with a message naming the file. The size cases run under a memory limit and hand their
 * error text back for comparison.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "platform/render/picture.h"
#include "support/memory_limit.h"
#include "support/picture_headers.h"

namespace arl::testing {
namespace {

class PngFiles : public ::testing::Test {
protected:
    // A folder of each test's own: ctest runs the tests of one fixture side by side.
    std::filesystem::path dir = std::filesystem::path(ARL_TEST_OUTPUT_DIR) / "png_files" /
                                ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an earlier run left, since the tests count the folder's entries.
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
};

TEST_F(PngFiles, APictureReadsBackAsItWasWritten) {
    // Width and height differ so that swapping them shows. Red runs 0, 80, 160 across, green 0,
    // 200 down, and the middle column is half transparent, so lost or premultiplied alpha would
    // change the bytes.
    Picture image(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(80 * x);
            p[1] = static_cast<std::uint8_t>(200 * y);
            p[2] = 7;
            p[3] = static_cast<std::uint8_t>(x == 1 ? 128 : 255);
        }
    std::string error;
    ASSERT_TRUE(writePng(dir / "p.png", image, error)) << error;
    const auto back = readPng(dir / "p.png", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, image.rgba);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1)
        << "nothing is left beside the file";
}

TEST_F(PngFiles, FailuresNameTheFileAndLeaveNothingBehind) {
    std::string error;
    // The parent folder does not exist, and the write must fail without creating it.
    EXPECT_FALSE(writePng(dir / "missing" / "p.png", Picture(2, 2), error));
    EXPECT_NE(error.find("missing/p.png"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_empty(dir));

    std::filesystem::create_directory(dir / "folder.png");
    EXPECT_FALSE(writePng(dir / "folder.png", Picture(2, 2), error)) << "a folder in the way";
    // The one entry is the folder itself, so the failed write left no temporary file next to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

    EXPECT_FALSE(readPng(dir / "none.png", error));
    EXPECT_NE(error.find("none.png"), std::string::npos) << error;
}

// Gives an empty string for a file that cannot be opened, so a vanished file fails a comparison
// with its expected text.
std::string contentOf(const std::filesystem::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

TEST_F(PngFiles, NothingStandingAtAFileOrItsOldTemporaryNameIsOpenedOrFollowed) {
    std::ofstream(dir / "victim") << "keep";
    std::filesystem::create_symlink(dir / "victim", dir / "p.png.partial");
    std::filesystem::create_symlink(dir / "victim", dir / "q.png");
    // Opening a pipe for writing blocks until something reads it, so a writer that used this name
    // would hang the test.
    ASSERT_EQ(::mkfifo((dir / "r.png.partial").c_str(), 0600), 0);
    std::string error;
    for (const char* name : {"p.png", "q.png", "r.png"})
        ASSERT_TRUE(writePng(dir / name, Picture(2, 2), error)) << name << ": " << error;
    EXPECT_EQ(contentOf(dir / "victim"), "keep");
    // symlink_status looks at the entry itself; status would follow a surviving link and report
    // the victim as a regular file.
    EXPECT_EQ(std::filesystem::symlink_status(dir / "q.png").type(),
              std::filesystem::file_type::regular)
        << "a link at the file is replaced, not written through";
    EXPECT_TRUE(readPng(dir / "q.png", error)) << error;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 6)
        << "the victim, the two planted names and the three pictures; no temporary file";
}

TEST_F(PngFiles, APictureIsAsReadableAsAnyNewFileAndAFailedOneLeavesNoTemporaryFile) {
    std::string error;
    ASSERT_TRUE(writePng(dir / "p.png", Picture(1, 1), error)) << error;
    // umask can only be read by setting it, so it is put back at once. It belongs to the whole
    // process, and a file created between the two calls would get the wrong mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022, for example, the file must be 0644; a temporary file's private 0600 must
    // not carry over.
    EXPECT_EQ(static_cast<mode_t>(std::filesystem::status(dir / "p.png").permissions()),
              0666 & ~mask);

    EXPECT_FALSE(writePng(dir / "empty.png", Picture(0, 0), error)) << "libpng refuses it";
    EXPECT_NE(error.find("empty.png"), std::string::npos) << error;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

// Each read runs in a child whose memory could not hold a refused picture: a refusal
// must come from the header, before the picture is allocated.
TEST(PictureSizes, PicturesLargerThanTheRendererTakesAreRefusedFromTheirHeader) {
    if (kAddressSanitizer) GTEST_SKIP() << "a memory limit cannot hold under ASan";
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        bool refused;
    };
    // 16384 x 1024 and 4096 x 4096 are exactly 16777216 pixels and pass; one more row or column
    // goes over. 16385 x 1 is small in all but breaks the limit on a side.
    for (const Case& c : {Case{30000, 30000, true}, Case{16385, 1, true}, Case{1, 16385, true},
                          Case{4097, 4096, true}, Case{16384, 1025, true}, Case{16384, 1024, false},
                          Case{4096, 4096, false}}) {
        // The largest allowed picture needs 64 MiB at four bytes a pixel and fits in these 160
        // MiB, while 30000 x 30000 would need 3.6 GB.
        const auto run = runWithMemoryLimit(std::size_t{160} << 20, [&](std::string& text) {
            std::string error;
            // No case may read successfully, as even the allowed sizes come with their data cut
            // short; status 2 marks one that did.
            if (readPngBytes(pngClaiming(c.width, c.height), "big.png", error)) return 2;
            text = error;
            return 0;
        });
        ASSERT_EQ(run.status, 0) << c.width << "x" << c.height << ": " << run.text;
        const std::string refusal = fmt::format(
            "cannot read big.png: the picture is {}x{} pixels; a picture has 1 to 16384 a side "
            "and at most 16777216 in all",
            c.width, c.height);
        if (c.refused)
            EXPECT_EQ(run.text, refusal);
        else
            EXPECT_THAT(run.text, ::testing::Not(::testing::HasSubstr("a picture has")))
                << "cut short, not too large";
    }
}

TEST_F(PngFiles, APictureOfTheLargestSideReads) {
    std::string error;
    // The limit itself is allowed, for writing as well as reading; one row of 16384 pixels takes
    // only 64 KiB.
    ASSERT_TRUE(writePng(dir / "wide.png", Picture(kMaxPictureSide, 1), error)) << error;
    const auto back = readPng(dir / "wide.png", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 16384);
}

}  // namespace
}  // namespace arl::testing
