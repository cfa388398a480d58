#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "content_fixture.h"
#include "platform/assets/asset_store.h"
#include "platform/ui/sprite.h"
#include "support/memory_limit.h"
#include "support/picture_headers.h"

namespace arl::testing {
namespace {

using ::testing::IsEmpty;

// The bytes of a PNG file of a `width` x `height` picture. The file is the running test's
// own: ctest runs the tests of one fixture side by side.
std::string pngBytes(int width, int height) {
    const auto file =
        std::filesystem::path(ARL_TEST_OUTPUT_DIR) / "sprite_pictures" /
        fmt::format("{}-{}x{}.png", ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                    width, height);
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    EXPECT_TRUE(writePng(file, Picture(width, height), error)) << error;
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

using SpritePictures = ContentTest;

TEST_F(SpritePictures, SpritesCutFromOneFileShareItsPicture) {
    files["assets/menu/atlas.png"] = pngBytes(8, 4);
    files["assets/menu/a.json"] =
        R"({"kind": "Sprite", "picture": "atlas.png", "rect": [0, 0, 4, 4]})";
    files["assets/menu/b.json"] =
        R"({"kind": "Sprite", "picture": "../menu/atlas.png", "rect": [4, 0, 4, 4]})";
    for (const char* path : {"menu/a", "menu/b"}) folder().asset(path, errors);
    EXPECT_THAT(texts(errors), IsEmpty());
    const auto* a = engine.assets().find<Sprite>("menu/a");
    const auto* b = engine.assets().find<Sprite>("menu/b");
    ASSERT_TRUE(a && b && a->picture());
    EXPECT_EQ(a->picture()->width, 8);
    EXPECT_EQ(a->picture(), b->picture()) << "the file is decoded once";
}

// The sprite is still made, without a picture, so what refers to it reads; it keeps the
// fault for the check to report and a run to log.
TEST_F(SpritePictures, MissingOrBrokenPicturesAndRectsOutsideThemAreFaultsWhereTheyAreNamed) {
    files["assets/small.png"] = pngBytes(4, 4);
    files["assets/broken.png"] = "not a picture";
    files["assets/gone.json"] =
        R"({"kind": "Sprite", "picture": "gone.png", "rect": [0, 0, 4, 4]})";
    files["assets/broken.json"] =
        R"({"kind": "Sprite", "picture": "broken.png", "rect": [0, 0, 4, 4]})";
    files["assets/wide.json"] =
        "{\"kind\": \"Sprite\", \"picture\": \"small.png\",\n"
        " \"rect\": [1, 0, 4, 4]}";
    std::vector<std::string> faults;
    for (const char* path : {"gone", "broken", "wide"}) {
        const auto* sprite = dynamic_cast<const Sprite*>(folder().asset(path, errors).asset);
        ASSERT_TRUE(sprite) << path;
        EXPECT_FALSE(sprite->picture()) << path;
        ASSERT_TRUE(sprite->pictureFault()) << path;
        faults.push_back(sprite->pictureFault()->text());
    }
    EXPECT_THAT(texts(errors), IsEmpty());
    EXPECT_EQ(faults[0], "assets/gone.json:1: picture: no picture file \"assets/gone.png\"");
    EXPECT_THAT(faults[1], ::testing::StartsWith("assets/broken.json:1: picture: cannot read "
                                                 "assets/broken.png"));
    EXPECT_EQ(faults[2], "assets/wide.json:2: rect: the rect reaches outside the 4x4 picture");
}

// In a child whose memory could not hold the picture the file claims to be: the fault
// comes from its header, for each of the sprites naming it.
TEST_F(SpritePictures, APictureLargerThanTheRendererTakesIsAFaultOfEachSpriteNamingIt) {
    if (kAddressSanitizer) GTEST_SKIP() << "a memory limit cannot hold under ASan";
    files["assets/big.png"] = pngClaiming(30000, 30000);
    for (int k = 0; k < 3; ++k)
        files[fmt::format("assets/big{}.json", k)] =
            R"({"kind": "Sprite", "picture": "big.png", "rect": [0, 0, 4, 4]})";
    const auto run = runWithMemoryLimit(std::size_t{256} << 20, [&](std::string& text) {
        for (int k = 0; k < 3; ++k) {
            const auto* sprite =
                dynamic_cast<const Sprite*>(folder().asset(fmt::format("big{}", k), errors).asset);
            if (!sprite || sprite->picture() || !sprite->pictureFault()) return 2;
            text += sprite->pictureFault()->text() + "\n";
        }
        return 0;
    });
    ASSERT_EQ(run.status, 0) << run.text;
    std::string expected;
    for (int k = 0; k < 3; ++k)
        expected += fmt::format(
            "assets/big{}.json:1: picture: cannot read assets/big.png: the picture is "
            "30000x30000 pixels; a picture has 1 to 16384 a side and at most 16777216 in all\n",
            k);
    EXPECT_EQ(run.text, expected);
}

}  // namespace
}  // namespace arl::testing
