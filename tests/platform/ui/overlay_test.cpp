/*
 * Checks the quads that images and texts on a canvas become for drawing: their corners, number and
 * order, and the picture each one shows. The tests put objects on the fixture's canvas, change
 * them and ask the draw list for its quads straight away, without running a frame. Positions are
 * screen pixels with y upwards. The corners of a plain quad start at the image's own bottom-left
 * and go round by the top-left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/draw_list.h"
#include "platform/ui/text.h"
#include "support/ui_fixture.h"

namespace arl::testing {
namespace {

using UiOverlay = UiTest;

// Asks the draw list afresh at each call, so a change to the scene shows in the next call.
std::vector<OverlayQuad> overlay(Engine& engine) {
    std::vector<OverlayQuad> quads;
    engine.draws().overlayQuads(quads);
    return quads;
}

void expectCorners(const OverlayQuad& quad, const std::array<glm::vec2, 4>& expected) {
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(quad.corners[i].x, expected[i].x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(quad.corners[i].y, expected[i].y, 1e-3f) << "corner " << i;
    }
}

// The fill runs along the image's own sides, so a turned image fills turned.
TEST_F(UiOverlay, AFillFollowsTheImageWhenItIsTurned) {
    SceneObject& bar = box("Bar", canvas, {500, 500}, {200, 40});
    Image& image = *bar.getComponent<Image>();
    image.setFillAmount(0.25f);
    ASSERT_EQ(overlay(engine).size(), 1u);
    // A quarter of the 200 px width is 50 px, so the quad runs from the left side at 400 to 450,
    // at full height.
    expectCorners(overlay(engine)[0], {{{400, 480}, {400, 520}, {450, 520}, {450, 480}}});

    bar.transform().setEulerAngles({0, 0, 90});  // its left side is now at the bottom
    // The unturned bottom-left corner is (-100, -20) from the centre; a quarter turn makes that
    // (20, -100), which is (520, 400) on the screen.
    expectCorners(overlay(engine)[0], {{{520, 400}, {480, 400}, {480, 450}, {520, 450}}});
}

TEST_F(UiOverlay, InactiveObjectsAndNoCanvasDrawNothing) {
    SceneObject& shown = box("Shown", canvas, {500, 500}, {10, 10});
    SceneObject& loose = object("Loose");
    RectTransform::of(loose);
    loose.addComponent<Image>();
    EXPECT_EQ(overlay(engine).size(), 1u) << "an image on no canvas is not drawn";
    shown.setActive(false);
    EXPECT_TRUE(overlay(engine).empty());
}

// A radial fill is a fan from the centre, from the top clockwise; each triangle is a quad
// whose last two corners are one point.
TEST_F(UiOverlay, ARadialFillFansClockwiseFromTheTopRoundTheEdge) {
    Image& image = *box("Mask", canvas, {500, 500}, {100, 100}).getComponent<Image>();
    image.setFillMethod(Image::FillMethod::Radial360);
    image.setFillAmount(0.25f);
    auto quads = overlay(engine);
    ASSERT_EQ(quads.size(), 2u) << "up to the top-right corner, then on to the right side";
    // A quarter of the fill ends at (550, 500); the corner at (550, 550) lies halfway there, so it
    // takes two triangles to follow the square edge.
    expectCorners(quads[0], {{{500, 500}, {500, 550}, {550, 550}, {550, 550}}});
    expectCorners(quads[1], {{{500, 500}, {550, 550}, {550, 500}, {550, 500}}});

    image.setFillAmount(1.0f);
    quads = overlay(engine);
    // The edge path runs from the top middle through four corners and back, which is five
    // stretches and so five triangles.
    ASSERT_EQ(quads.size(), 5u);
    expectCorners(quads[4], {{{500, 500}, {450, 550}, {500, 550}, {500, 550}}});
}

TEST_F(UiOverlay, ASpriteShowsItsRectOfThePictureAsFarAsTheFillGoes) {
    Image& image = *box("Cover", canvas, {500, 500}, {100, 100}).getComponent<Image>();
    Sprite sprite("cover", {64, 128, 64, 64}, std::make_shared<Picture>(256, 256));
    image.setSprite(&sprite);
    image.setFillAmount(0.5f);
    const auto quads = overlay(engine);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].picture, sprite.picture());
    // The sprite starts at 64 / 256 = 0.25 across and 128 / 256 = 0.5 up, and is 0.25 wide; filled
    // by half, it ends at 0.25 + 0.125 = 0.375.
    const std::array<glm::vec2, 4> uv{
        {{0.25f, 0.5f}, {0.25f, 0.75f}, {0.375f, 0.75f}, {0.375f, 0.5f}}};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(quads[0].uv[i], uv[i]) << "corner " << i;

    Sprite bare("bare", {0, 0, 4, 4});
    image.setSprite(&bare);
    EXPECT_FALSE(overlay(engine)[0].picture) << "a sprite without a picture shows the colour";
}

// A text's quad covers its rectangle with a picture of its glyphs, drawn among the images
// in the same order.
TEST_F(UiOverlay, TextsAreDrawnAsPicturesOfTheirRectangleInOrder) {
    SceneObject& button = box("Button", canvas, {500, 500}, {200, 80});
    SceneObject& label = object("Label", &button);
    RectTransform::of(label).setSize({200, 80});
    label.transform().setPosition({500, 500, 0});
    Text& text = label.addComponent<Text>();
    text.setFontSize(40);
    EXPECT_EQ(overlay(engine).size(), 1u) << "an empty text draws nothing";

    text.setText("Français");
    auto quads = overlay(engine);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FALSE(quads[0].picture) << "the button, under its label";
    ASSERT_TRUE(quads[1].picture);
    EXPECT_EQ(quads[1].picture->width, 200);
    EXPECT_EQ(quads[1].picture->height, 80);
    expectCorners(quads[1], {{{400, 460}, {400, 540}, {600, 540}, {600, 460}}});
    int covered = 0;
    // Counts the pixels that are more than half opaque; 200 of 16000 is a low bar, so the check
    // does not hang on the exact shapes of the font.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x) covered += quads[1].picture->pixel(x, y)[3] > 128;
    EXPECT_GT(covered, 200) << "glyphs are drawn";
    EXPECT_EQ(quads[1].picture->pixel(2, 2)[3], 0) << "centred, away from the corners";
}

}  // namespace
}  // namespace arl::testing
