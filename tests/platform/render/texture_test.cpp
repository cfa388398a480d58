/*
 * Checks a texture's pixels and how materials share it. setPixel changes the stored bytes and
 * marks the texture as changed; apply clears the mark and counts an upload. A material holds a
 * texture by shared ownership, so its copies see the same pixels while each can be given another
 * texture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace arl::testing {
namespace {

// Channels of 0 and 1 pass through eight bits unchanged, so these colours can be compared exactly.
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

TEST(Texture, StartsTransparentBlackAtItsSize) {
    const Texture texture(128, 64, "Drawn");
    EXPECT_EQ(texture.width(), 128);
    EXPECT_EQ(texture.height(), 64);
    // The far corner, the last pixel inside.
    EXPECT_EQ(texture.getPixel(127, 63), glm::vec4(0.0f));
    EXPECT_TRUE(texture.bytes().empty()) << "no copy of the pixels until one is set";
    EXPECT_FALSE(texture.hasUnappliedChanges());
    EXPECT_EQ(texture.applyCount(), 0);
}

TEST(Texture, RefusesSidesOutsideOneToTheLimit) {
    // Zero, negative and one past the limit are refused; the limit itself is allowed below.
    for (auto [w, h] : {std::pair{0, 8}, {8, -1}, {Texture::kMaxSize + 1, 1}})
        EXPECT_THROW(Texture(w, h), std::invalid_argument) << w << " x " << h;
    EXPECT_NO_THROW(Texture(Texture::kMaxSize, 1));
}

TEST(Texture, PixelsAreStoredPerPlaceWithEightBitsAChannel) {
    Texture texture(4, 3);
    texture.setPixel(1, 2, kRed);
    texture.setPixel(2, 1, kGreen);
    EXPECT_EQ(texture.getPixel(1, 2), kRed);
    EXPECT_EQ(texture.getPixel(2, 1), kGreen);
    EXPECT_EQ(texture.getPixel(2, 2), glm::vec4(0.0f)) << "rows and columns kept apart";
    // As renderers upload them: rows from the bottom, four bytes a pixel.
    ASSERT_EQ(texture.bytes().size(), 4u * 3u * 4u);
    // Row 2, column 1 of a texture 4 wide is pixel 9, so its red is byte 36. The green of row 1,
    // column 2 is byte 25.
    EXPECT_EQ(texture.bytes()[(2 * 4 + 1) * 4], 255);
    EXPECT_EQ(texture.bytes()[(1 * 4 + 2) * 4 + 1], 255);

    // 0.5 times 255 is 127.5, stored as 128; -1 and 2 are clamped to 0 and 1, and a NaN is stored
    // as 0.
    texture.setPixel(0, 0, {0.5f, -1.0f, 2.0f, std::nanf("")});
    EXPECT_EQ(texture.getPixel(0, 0), glm::vec4(128.0f / 255.0f, 0.0f, 1.0f, 0.0f));
}

TEST(Texture, OutsideWritesAreDroppedAndReadsTakeTheNearestEdge) {
    Texture texture(2, 2);
    texture.setPixel(1, 0, kRed);
    // Clears the mark left by the red pixel, so that the check below sees the outside writes
    // alone.
    texture.apply();
    for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, 2}, {0, -5}}) texture.setPixel(x, y, kGreen);
    EXPECT_FALSE(texture.hasUnappliedChanges()) << "nothing was written";
    EXPECT_EQ(texture.getPixel(0, 0), glm::vec4(0.0f));
    // Each coordinate is clamped by itself: (5, -3) reads (1, 0), and (-1, 7) reads (0, 1).
    EXPECT_EQ(texture.getPixel(5, -3), kRed);
    EXPECT_EQ(texture.getPixel(-1, 7), texture.getPixel(0, 1));
}

TEST(Texture, ApplyUploadsWhatWasSetSinceTheLastOne) {
    Texture texture(2, 2);
    texture.setPixel(0, 0, kRed);
    EXPECT_TRUE(texture.hasUnappliedChanges());
    texture.apply();
    EXPECT_FALSE(texture.hasUnappliedChanges());
    texture.setPixel(1, 1, kRed);
    texture.apply();
    EXPECT_EQ(texture.applyCount(), 2);
}

TEST(MaterialTextures, TheMainTextureIsTheBaseMapAndCopiesShareIt) {
    Material shared("Board");
    auto drawn = std::make_shared<Texture>(8, 8);
    shared.setMainTexture(drawn);
    // Set through the constant and read back as "_BaseMap", which shows that both name one slot.
    shared.setTextureOffset(Material::kMainTexture, {0.5f, 0.0f});
    EXPECT_EQ(shared.mainTexture(), drawn.get());
    EXPECT_EQ(shared.getTexture("_BaseMap"), drawn.get());
    EXPECT_EQ(shared.getTextureOffset("_BaseMap"), glm::vec2(0.5f, 0.0f)) << "offset kept";

    auto instance = shared.copy("Board (Instance)");
    EXPECT_EQ(instance->mainTexture(), drawn.get());
    // Drawn after the copy was made, so the copy can show it only by holding the same texture.
    drawn->setPixel(3, 3, kRed);
    EXPECT_EQ(instance->mainTexture()->getPixel(3, 3), kRed);

    instance->setMainTexture(nullptr);
    EXPECT_EQ(instance->mainTexture(), nullptr);
    EXPECT_EQ(shared.mainTexture(), drawn.get()) << "the copy's change stays in the copy";
    EXPECT_EQ(shared.getTexture("_Other"), nullptr);
}

TEST(MaterialTextures, TheMaterialKeepsItsTextureAlive) {
    Material material("Board");
    // Watches the texture without keeping it alive.
    std::weak_ptr<Texture> watched;
    {
        auto drawn = std::make_shared<Texture>(2, 2);
        watched = drawn;
        // Moved in, so once the block ends the material is the one owner left.
        material.setMainTexture(std::move(drawn));
    }
    EXPECT_FALSE(watched.expired());
    material.setMainTexture(nullptr);
    EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace arl::testing
