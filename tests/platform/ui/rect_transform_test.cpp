/*
 * Checks where rectangles end up on the screen, given their size, anchors, pivot, scale and
 * rotation, and which points they hold. The tests place objects under the fixture's 1080 x 1920
 * canvas and compare world corners, which go bottom-left, top-left, top-right, bottom-right. World
 * units are screen pixels, so the same numbers serve for positions, corners and pointer lookups.
 * Changes to a rectangle are read back at once; after a new screen size one frame is run first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "support/case_names.h"
#include "support/ui_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;

// Compares x and y only, within a thousandth of a pixel; a z in the value is ignored.
MATCHER_P2(Near3, x, y, "") { return std::abs(arg.x - x) < 1e-3f && std::abs(arg.y - y) < 1e-3f; }

class UiRectTransform : public UiTest {};

TEST_F(UiRectTransform, TheCanvasCoversTheScreenSoWorldPositionsArePixels) {
    auto& rt = *canvas.getComponent<RectTransform>();
    EXPECT_EQ(rt.size(), glm::vec2(1080, 1920));
    EXPECT_EQ(canvas.transform().position(), glm::vec3(540, 960, 0));
    EXPECT_THAT(rt.worldCorners(),
                ElementsAre(Near3(0, 0), Near3(0, 1920), Near3(1080, 1920), Near3(1080, 0)));

    // Anchored to the bottom-left corner with the pivot there too: the anchored position
    // is the screen position.
    SceneObject& o = object("Badge", &canvas);
    auto& badge = RectTransform::of(o);
    badge.setAnchors({0, 0}, {0, 0});
    badge.setPivot({0, 0});
    badge.setSize({40, 30});
    badge.setAnchoredPosition({10, 20});
    EXPECT_EQ(o.transform().position(), glm::vec3(10, 20, 0));
    EXPECT_THAT(badge.worldCorners(),
                ElementsAre(Near3(10, 20), Near3(10, 50), Near3(50, 50), Near3(50, 20)));
    EXPECT_EQ(badge.anchoredPosition(), glm::vec2(10, 20));
}

TEST_F(UiRectTransform, CornersFollowPivotScaleAndRotation) {
    SceneObject& o = object("Card", &canvas);
    auto& rt = RectTransform::of(o);
    rt.setSize({200, 100});
    rt.setPivot({0.25f, 0.5f});
    o.transform().setPosition({500, 500, 0});
    o.transform().setLocalScale({2, 2, 1});
    // The pivot leaves 50 to its left and 150 to its right; doubled, x runs from 500 - 100 to 500
    // + 300, and y from 500 - 100 to 500 + 100.
    EXPECT_THAT(rt.worldCorners(),
                ElementsAre(Near3(400, 400), Near3(400, 600), Near3(800, 600), Near3(800, 400)));
    // In the object's own units, counted from the pivot, so the scale of 2 does not show: 0.25 *
    // 200 = 50 to the left.
    EXPECT_EQ(rt.rect().min, glm::vec2(-50, -50));

    o.transform().setLocalScale({1, 1, 1});
    o.transform().setLocalEulerAngles({0, 0, 90});  // a quarter turn about forward
    // The bottom-left corner, (-50, -50) from the pivot, turns to (50, -50) and lands on (550,
    // 450); the corners keep their order in the rectangle's own frame.
    EXPECT_THAT(rt.worldCorners(),
                ElementsAre(Near3(550, 450), Near3(450, 450), Near3(450, 650), Near3(550, 650)));
}

struct ContainsCase {
    const char* name;
    glm::vec2 point;
    bool inside;
};

class UiRectContains : public UiTest, public ::testing::WithParamInterface<ContainsCase> {};

TEST_P(UiRectContains, EdgesBelongToTheRectangle) {
    SceneObject& o = object("R", &canvas);
    auto& rt = RectTransform::of(o);
    rt.setSize({100, 50});
    o.transform().setPosition({200, 100, 0});  // covers x 150..250, y 75..125
    EXPECT_EQ(rt.containsScreenPoint(GetParam().point), GetParam().inside);
}

// The two corners tried lie between them on all four edges; the misses are 0.5, 1 and 50 px
// outside.
INSTANTIATE_TEST_SUITE_P(Points, UiRectContains,
                         ::testing::Values(ContainsCase{"Centre", {200, 100}, true},
                                           ContainsCase{"BottomLeftCorner", {150, 75}, true},
                                           ContainsCase{"TopRightCorner", {250, 125}, true},
                                           ContainsCase{
                                               "JustPastTheRightEdge", {250.5f, 100}, false},
                                           ContainsCase{"JustBelowTheBottomEdge", {200, 74}, false},
                                           ContainsCase{"FarToTheLeft", {100, 100}, false}),
                         CaseName{});

TEST_F(UiRectTransform, ASquashedRectangleHoldsNothing) {
    SceneObject& o = object("R", &canvas);
    auto& rt = RectTransform::of(o);
    o.transform().setPosition({200, 200, 0});
    o.transform().setLocalScale({0, 0, 0});  // a shrunk carousel item
    // All four corners fall on the pivot, and the tested point is that same spot; it still counts
    // as outside, though edges normally belong to the rectangle.
    EXPECT_FALSE(rt.containsScreenPoint({200, 200}));
}

TEST_F(UiRectTransform, StretchedAndCornerAnchoredChildrenFollowAScreenTurn) {
    SceneObject& panelObject = object("Panel", &canvas);
    auto& panel = RectTransform::of(panelObject);
    panel.setAnchors({0, 0}, {1, 1});
    // With anchors on opposite corners the size is the parent's plus this delta: 1080 - 20 by 1920
    // - 40.
    panel.setSizeDelta({-20, -40});  // 10 px and 20 px margins
    panel.setAnchoredPosition({0, 0});

    SceneObject& closeObject = object("Close", &panelObject);
    auto& close = RectTransform::of(closeObject);
    close.setAnchors({1, 1}, {1, 1});
    close.setPivot({1, 1});
    close.setSize({50, 50});
    close.setAnchoredPosition({-5, -5});

    EXPECT_EQ(panel.size(), glm::vec2(1060, 1880));
    // The panel's top-right corner is at (1070, 1900), 10 and 20 px in from the screen's; Close is
    // 5 px further in.
    EXPECT_EQ(closeObject.transform().position(), glm::vec3(1065, 1895, 0));

    engine.application().setScreenSize(1920, 1080);
    frames(1);
    EXPECT_EQ(canvas.getComponent<RectTransform>()->size(), glm::vec2(1920, 1080));
    EXPECT_EQ(panel.size(), glm::vec2(1900, 1040));
    EXPECT_EQ(panelObject.transform().position(), glm::vec3(960, 540, 0));
    // Still 15 px in from the top-right corner of the screen.
    EXPECT_EQ(closeObject.transform().position(), glm::vec3(1905, 1055, 0));
    EXPECT_EQ(close.anchoredPosition(), glm::vec2(-5, -5));
}

// Laid out for 1080 x 1920 and shown as large as it fits: a close button in the top-right
// corner stays there, at the canvas's scale, and takes the pointer where it is drawn.
TEST_F(UiRectTransform, ACanvasWithAReferenceSizeScalesToFitTheScreen) {
    auto& root = *canvas.getComponent<Canvas>();
    root.setReferenceSize({1080, 1920});
    SceneObject& closeObject = box("Close", canvas, {}, {50, 50});
    auto& close = RectTransform::of(closeObject);
    close.setAnchors({1, 1}, {1, 1});
    close.setPivot({1, 1});
    close.setAnchoredPosition({-5, -5});

    struct Case {
        glm::ivec2 screen;
        float scale;
        glm::vec2 canvasSize;  // in canvas units
    };
    // The scale is the smaller of width / 1080 and height / 1920, and the canvas size is the
    // screen divided by it: 720 / 1080 gives 2/3, so the height becomes 1920 * 3/2 = 2880 units.
    const Case cases[] = {
        {{1080, 1920}, 1.0f, {1080, 1920}},
        {{540, 960}, 0.5f, {1080, 1920}},
        {{720, 1920}, 2.0f / 3.0f, {1080, 2880}},         // narrower: width decides
        {{1920, 1080}, 0.5625f, {1920 / 0.5625f, 1920}},  // landscape: height decides
    };
    for (const Case& c : cases) {
        engine.application().setScreenSize(c.screen.x, c.screen.y);
        frames(1);
        const glm::vec2 screen(c.screen);
        SCOPED_TRACE(fmt::format("{}x{}", c.screen.x, c.screen.y));
        EXPECT_NEAR(root.screenScale(), c.scale, 1e-5f);
        const glm::vec2 size = canvas.getComponent<RectTransform>()->size();
        EXPECT_NEAR(size.x, c.canvasSize.x, 1e-2f);
        EXPECT_NEAR(size.y, c.canvasSize.y, 1e-2f);
        // Canvas units turned into screen pixels: at scale 0.5 the button is 25 px wide and 2.5 px
        // from the edges.
        const float inset = 5 * c.scale, side = 50 * c.scale;
        EXPECT_THAT(close.worldCorners()[2], Near3(screen.x - inset, screen.y - inset));
        EXPECT_THAT(close.worldCorners()[0],
                    Near3(screen.x - inset - side, screen.y - inset - side));
        const glm::vec2 middle = screen - glm::vec2(inset + side / 2);
        EXPECT_EQ(engine.pointerEvents().objectUnder(middle), &closeObject);
        // A whole side down and left of the centre is outside the button, so a hit area that
        // ignored the scale-down would show here.
        EXPECT_NE(engine.pointerEvents().objectUnder(middle - glm::vec2(side)), &closeObject);
    }

    root.setReferenceSize({0, 0});  // one unit a pixel again, at once
    EXPECT_EQ(canvas.getComponent<RectTransform>()->size(), glm::vec2(1920, 1080));
    // Zero in both means no reference size; a negative one is refused with an exception.
    EXPECT_THROW(root.setReferenceSize({-1, 1920}), std::invalid_argument);
}

TEST_F(UiRectTransform, MovingTheWorldPositionMovesOnTheScreen) {
    // A drag handler moves an image by the pointer's movement in world units; on the
    // overlay canvas that is pixels, whatever the parents' offsets.
    SceneObject& panel = object("Panel", &canvas);
    panel.transform().setLocalPosition({-300, 200, 0});
    SceneObject& image = box("Image", panel, {100, 100}, {50, 50});
    image.transform().setPosition(image.transform().position() + glm::vec3(30, -20, 0));
    // The image first covers x 75 to 125, so (130, 80) hits it only after the move; the panel's
    // own offset does not enter the sum.
    EXPECT_EQ(engine.pointerEvents().objectUnder({130, 80}), &image);
}

}  // namespace
}  // namespace arl::testing
