#include <gtest/gtest.h>

#include <vector>

#include "platform/render/draw_list.h"
#include "support/ui_fixture.h"

namespace arl::testing {
namespace {

using UiOverlay = UiTest;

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
    expectCorners(overlay(engine)[0], {{{400, 480}, {400, 520}, {450, 520}, {450, 480}}});

    bar.transform().setEulerAngles({0, 0, 90});  // its left side is now at the bottom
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

}  // namespace
}  // namespace arl::testing
