#include "platform/device/application.h"

#include <gtest/gtest.h>

namespace arl::testing {
namespace {

// A fixed orientation turns the screen when its shape is the other one; auto-rotation and
// an orientation the screen already has leave it as it is.
TEST(ScreenOrientations, AFixedOrientationTurnsTheScreenToItsShape) {
    struct Case {
        ScreenOrientation asked;
        int width, height;  // before
        int turnedWidth, turnedHeight;
    };
    const Case cases[] = {
        {ScreenOrientation::LandscapeLeft, 1080, 1920, 1920, 1080},
        {ScreenOrientation::LandscapeRight, 1080, 1920, 1920, 1080},
        {ScreenOrientation::LandscapeLeft, 1920, 1080, 1920, 1080},
        {ScreenOrientation::Portrait, 1920, 1080, 1080, 1920},
        {ScreenOrientation::PortraitUpsideDown, 1920, 1080, 1080, 1920},
        {ScreenOrientation::Portrait, 1080, 1920, 1080, 1920},
        {ScreenOrientation::AutoRotation, 1920, 1080, 1920, 1080},
        {ScreenOrientation::AutoRotation, 1080, 1920, 1080, 1920},
    };
    for (const Case& c : cases) {
        Application app;
        app.setScreenSize(c.width, c.height);
        app.requestOrientation(c.asked);
        EXPECT_EQ(app.orientation(), c.asked);
        EXPECT_EQ(app.screenWidth(), c.turnedWidth)
            << static_cast<int>(c.asked) << " from " << c.width;
        EXPECT_EQ(app.screenHeight(), c.turnedHeight)
            << static_cast<int>(c.asked) << " from " << c.width;
    }
}

}  // namespace
}  // namespace arl::testing
