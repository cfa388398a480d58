#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/device/application.h"
#include "platform/render/frame_description.h"
#include "platform/render/gl/screen_capture.h"
#include "platform/render/picture.h"
#include "support/engine_fixture.h"

namespace arl::testing {

// An engine whose frames can be drawn on a small square screen. Without a usable driver
// the tests skip, saying what to install.
class GlPictureTest : public EngineTest {
public:
    static constexpr int kSide = 96;

protected:
    GlPictureTest() { engine.application().setScreenSize(kSide, kSide); }

    void SetUp() override {
        std::string error;
        if (!capture.ready(error)) GTEST_SKIP() << error;
    }

    // Steps a frame and draws what it recorded.
    Picture snap() {
        frames(1);
        return draw();
    }
    Picture draw() {
        std::string error;
        describeFrame(engine.draws(), kSide, kSide, frame);
        auto image = capture.capture(frame, error);
        EXPECT_TRUE(image) << error;
        return image ? *image : Picture(kSide, kSide);
    }

    FrameDescription frame;
    gl::ScreenCapture capture;
};

}  // namespace arl::testing
