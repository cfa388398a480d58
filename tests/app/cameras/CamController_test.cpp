/*
 * Checks how CamController turns keyboard, mouse and touch input into movement, turning and
 * switching between cameras. A test builds a controller, which runs its first frame, then feeds
 * simulated input and calls step() so that the controller reads it. The two settings assets live
 * in the fixture and are shared by the controllers a test makes, including the mobile asset's
 * Moving flag, which keeps a flight going between frames. Desktop tests set the device kind
 * themselves, as the fixture otherwise runs as a handheld.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "app/cameras/CamController.h"
#include "app/cameras/DesktopCamera.h"
#include "app/cameras/MobileCamera.h"
#include "camera_fixture.h"
#include "platform/device/application.h"
#include "support/math_expect.h"

namespace arl::testing {
namespace {

using app::CamController;
using ::testing::ElementsAre;

class CamControllerTest : public CameraTest {
protected:
    CamControllerTest() {
        // With these speeds a 100 px mouse move, read as 10, turns the view 10 * 0.5 = 5 degrees,
        // and a 40 px finger drag turns it 40 * 0.25 = 10 degrees.
        desktop.Camera = {2.0f, 0.5f};  // MoveSpeed, LookSpeed
        mobile.Camera = {3.0f, 0.25f};
        mobile.PanSpeed = 0.5f;
        mobile.ZoomSpeed = 0.1f;
    }
    // Everything is wired before the step at the end, because that frame builds the camera list.
    // Portal cameras start disabled, which leaves the main one on. Controllers made earlier in a
    // test stay in the scene and see the same input.
    CamController& controller(int portals, SceneObject* parent = nullptr) {
        SceneObject& viewer = object("Viewer", parent);
        Camera& main = viewer.addComponent<Camera>();
        auto& cam = viewer.addComponent<CamController>();
        cam.MainCamera = main;
        for (int i = 0; i < portals; ++i) {
            Camera& portal = camera("Portal" + std::to_string(i));
            portal.setEnabled(false);
            cam.PortalCameras.emplace_back(portal);
        }
        cam.DesktopCamera = desktop;
        cam.MobileCamera = mobile;
        step();  // its first frame: the camera list is built
        return cam;
    }
    std::vector<bool> enabled(const CamController& cam) const {
        std::vector<bool> out{cam.MainCamera->enabled()};
        for (const auto& p : cam.PortalCameras) out.push_back(p->enabled());
        return out;
    }
    void desktopDevice() { engine.application().setDeviceKind(DeviceKind::Desktop); }

    app::DesktopCamera desktop;
    app::MobileCamera mobile;
};

TEST_F(CamControllerTest, ThreeCycleRequestsGoFromTheMainCameraThroughThePortalsAndBack) {
    desktopDevice();
    CamController& cam = controller(2);
    std::vector<int> indices;
    std::vector<std::vector<bool>> flags;
    for (int i = 0; i < 3; ++i) {
        // A cycle is asked for by the press, not by the key being held, so the release and its own
        // step are needed before the next round can count. With three cameras the index goes 0, 1,
        // 2 and back to 0.
        input().keyDown(Key::C);
        step();
        input().keyUp(Key::C);
        step();
        indices.push_back(cam.cameraIndex());
        flags.push_back(enabled(cam));
    }
    EXPECT_THAT(indices, ElementsAre(1, 2, 0));
    EXPECT_THAT(flags, ElementsAre(ElementsAre(false, true, false), ElementsAre(false, false, true),
                                   ElementsAre(true, false, false)));
}

TEST_F(CamControllerTest, WithoutPortalsACycleLeavesTheMainCameraOnAndHoldingCCyclesOnce) {
    desktopDevice();
    CamController& solo = controller(0);
    input().keyDown(Key::C);
    step();
    EXPECT_EQ(solo.cameraIndex(), 0);
    EXPECT_TRUE(solo.MainCamera->enabled());

    CamController& cam = controller(1);
    input().keyDown(Key::C);  // already held: no news
    step();
    frames(5);
    EXPECT_EQ(cam.cameraIndex(), 0) << "C stayed held since before this controller's frames";
    input().keyUp(Key::C);
    step();
    input().keyDown(Key::C);
    frames(5);
    EXPECT_EQ(cam.cameraIndex(), 1) << "one request, on the first frame only";
}

TEST_F(CamControllerTest, DesktopKeysDoNotAddUpTheLastHeldOneInTheOrderWins) {
    desktopDevice();
    CamController& cam = controller(0);
    // MoveSpeed 2 times the length of one frame. In each pair of held keys below the second one
    // decides alone: W with D moves right by this much, not diagonally.
    const float step1 = 2.0f * kFrame;
    struct Case {
        std::vector<Key> held;
        glm::vec3 move;
    };
    const Case cases[] = {
        {{}, {0.0f, 0.0f, 0.0f}},
        {{Key::W}, {0.0f, 0.0f, step1}},
        {{Key::W, Key::S}, {0.0f, 0.0f, -step1}},
        {{Key::W, Key::D}, {step1, 0.0f, 0.0f}},
        {{Key::A}, {-step1, 0.0f, 0.0f}},
        {{Key::E, Key::Q}, {0.0f, -step1, 0.0f}},
        {{Key::E}, {0.0f, step1, 0.0f}},
    };
    for (const Case& c : cases) {
        for (Key k : c.held) input().keyDown(k);
        step();
        const glm::vec3 now = cam.transform().position();
        // PreviousPosition holds where the camera stood before this frame's move. The camera is
        // not put back between cases, so the difference is checked and not the position.
        expectVecNear(now - cam.PreviousPosition, c.move, 1e-6f);
        for (Key k : c.held) input().keyUp(k);
        step();
    }
    // No key, no button: the camera stays and its previous position is where it is.
    const glm::vec3 still = cam.transform().position();
    step();
    EXPECT_EQ(cam.transform().position(), still);
    EXPECT_EQ(cam.PreviousPosition, still);
}

TEST_F(CamControllerTest, TheRightButtonTurnsWithThePointerWithoutRollAndMovingAloneDoesNot) {
    desktopDevice();
    CamController& cam = controller(0);
    input().pointerDown({500.0f, 500.0f});
    input().pointerMove({600.0f, 500.0f});
    step();
    EXPECT_EQ(cam.transform().rotation(), glm::identity<glm::quat>()) << "primary button only";

    input().pointerUp({600.0f, 500.0f});
    input().pointerDown({600.0f, 500.0f}, MouseButton::Secondary);
    step();
    // Right 100 px: "Mouse X" = 10, 10 * 0.5 = 5 degrees to the right; then up 40 px tilts up 2.
    input().pointerMove({700.0f, 500.0f});
    step();
    expectVecNear(cam.transform().forward(), angleAxis(5.0f, kUp) * kForward, 1e-5f);
    // Twenty rounds tilt the view up and down while it turns to the right. A roll would build up
    // here if the yaw were taken about the tilted camera's own up axis.
    for (int i = 0; i < 20; ++i) {
        input().pointerMove({700.0f + 30.0f * static_cast<float>(i), 500.0f + 40.0f});
        step();
        input().pointerMove({700.0f + 30.0f * static_cast<float>(i), 500.0f});
        step();
    }
    EXPECT_NEAR(cam.transform().right().y, 0.0f, 1e-5f) << "the right axis stays horizontal";
}

TEST_F(CamControllerTest, TheTurnIsAppliedInTheParentsFrame) {
    desktopDevice();
    SceneObject& rig = object("Rig");
    // The roll leaves forward where it was but lays the rig's up axis level, so a turn about the
    // rig's up and one about the world's up lead to different directions and the check can tell
    // them apart.
    rig.transform().setEulerAngles({0.0f, 0.0f, 90.0f});  // the rig lies on its side
    CamController& cam = controller(0, &rig);
    input().pointerDown({0.0f, 0.0f}, MouseButton::Secondary);
    step();
    input().pointerMove({100.0f, 0.0f});  // a yaw of 5 degrees
    step();
    const glm::vec3 parentUp = rig.transform().up();
    expectVecNear(cam.transform().forward(), angleAxis(5.0f, parentUp) * kForward, 1e-5f);
}

TEST_F(CamControllerTest, OtherDeviceKindsNeverMoveOrCycle) {
    for (DeviceKind kind : {DeviceKind::Console, DeviceKind::Unknown}) {
        engine.application().setDeviceKind(kind);
        CamController& cam = controller(1);
        // Input for both schemes is given at once: W and C for the desktop, three fingers landing
        // together for touch. It is released below so that the second kind starts with nothing
        // held.
        input().keyDown(Key::W).keyDown(Key::C);
        input().touchBegin(0, {1, 1}).touchBegin(1, {2, 2}).touchBegin(2, {3, 3});
        step();
        EXPECT_EQ(cam.transform().position(), glm::vec3(0.0f));
        EXPECT_EQ(cam.cameraIndex(), 0);
        input().keyUp(Key::W).keyUp(Key::C).touchEnd(0, {1, 1}).touchEnd(1, {2, 2});
        input().touchEnd(2, {3, 3});
        step();
    }
}

TEST_F(CamControllerTest, TheDeviceKindIsAskedOnEveryFrame) {
    CamController& cam = controller(0);
    input().keyDown(Key::W);
    step();
    EXPECT_EQ(cam.transform().position(), glm::vec3(0.0f)) << "handheld ignores keys";
    desktopDevice();
    step();
    EXPECT_GT(cam.transform().position().z, 0.0f);
}

TEST_F(CamControllerTest, ThreeFingersLandingInOneFrameCycleAndStopTheFlight) {
    CamController& cam = controller(1);
    // Setting the flag by hand stands for a flight under way. The three fingers clear it in the
    // same step that switches the camera, before any forward movement, so the position stays at
    // zero.
    mobile.Moving = true;
    input().touchBegin(0, {100, 100}).touchBegin(1, {200, 100}).touchBegin(2, {300, 100});
    step();
    EXPECT_EQ(cam.cameraIndex(), 1);
    EXPECT_FALSE(mobile.Moving);
    EXPECT_EQ(cam.transform().position(), glm::vec3(0.0f));

    input().touchEnd(0, {100, 100}).touchEnd(1, {200, 100}).touchEnd(2, {300, 100});
    step();
    // Two fingers land in one frame and the third in the next. With two cameras an extra cycle
    // would bring the index back to 0, so a 1 shows that none took place.
    input().touchBegin(0, {100, 100}).touchBegin(1, {200, 100});
    step();
    input().touchBegin(2, {300, 100});
    step();
    EXPECT_EQ(cam.cameraIndex(), 1) << "fingers landing in different frames";
}

TEST_F(CamControllerTest, DoubleTapAndHoldFliesForwardUntilTheFingerLifts) {
    CamController& cam = controller(0);
    const glm::vec2 p{500.0f, 500.0f};
    input().touchBegin(0, p);
    step();
    input().touchEnd(0, p);
    step();
    input().touchBegin(0, p);  // the second tap
    step();
    EXPECT_TRUE(mobile.Moving);
    // The step that latches the flight already moves the camera, so 59 more make 60 frames, or one
    // second at MoveSpeed 3.
    frames(59);
    EXPECT_NEAR(cam.transform().position().z, 3.0f, 1e-4f) << "MoveSpeed per second";

    // Dragging steers while flying: 40 px right is 10 degrees.
    input().touchMove(0, p + glm::vec2(40.0f, 0.0f));
    step();
    expectVecNear(cam.transform().forward(), angleAxis(10.0f, kUp) * kForward, 1e-5f);

    // A second finger pans and zooms instead; when it lifts, flight resumes.
    const glm::vec3 before = cam.transform().position();
    input().touchBegin(1, {800.0f, 500.0f});
    frames(10);
    expectVecNear(cam.transform().position(), before, 1e-6f);
    EXPECT_TRUE(mobile.Moving);
    input().touchEnd(1, {800.0f, 500.0f});
    step();  // the frame it lifts still lists it
    step();
    // The first of the two steps still counts two fingers, so one frame of flight is expected: 3 /
    // 60 = 0.05, just above the limit.
    EXPECT_GT(glm::length(cam.transform().position() - before), 0.04f);

    input().touchEnd(0, p + glm::vec2(40.0f, 0.0f));
    step();
    const glm::vec3 landed = cam.transform().position();
    frames(3);
    EXPECT_FALSE(mobile.Moving);
    EXPECT_EQ(cam.transform().position(), landed);
}

TEST_F(CamControllerTest, TwoFingersPanByTheirCommonMovementAndZoomByTheirSpread) {
    CamController& cam = controller(0);
    input().touchBegin(0, {400, 500}).touchBegin(1, {600, 500});
    step();
    struct Case {
        glm::vec2 a, b;  // where the fingers move to
        glm::vec3 move;
    };
    // Right 10 and 20: pan 10 * 0.5; up 10 and down 10: no vertical pan; spread by 20:
    // 20 * 0.1 forward.
    const Case cases[] = {
        {{410, 500}, {620, 500}, {5.0f, 0.0f, 1.0f}},
        {{410, 510},
         {620, 490},
         {0.0f, 0.0f, 2.0f * (std::sqrt(210.0f * 210.0f + 400.0f) - 210.0f) / 20.0f}},
        {{410, 510}, {620, 490}, {0.0f, 0.0f, 0.0f}},
    };
    // The cases run on from one another. In the first the fingers' distance grows from 200 to 210,
    // which gives 10 * 0.1 = 1 forward. In the second it becomes about 210.95, for a zoom of about
    // 0.095. The last repeats the same points, so nothing moves.
    for (const Case& c : cases) {
        input().touchMove(0, c.a).touchMove(1, c.b);
        const glm::vec3 before = cam.transform().position();
        step();
        expectVecNear(cam.transform().position() - before, c.move, 1e-4f);
    }
    EXPECT_EQ(cam.transform().rotation(), glm::identity<glm::quat>());
}

TEST_F(CamControllerTest, ControllersSharingAMobileAssetShareItsLatch) {
    CamController& first = controller(0);
    CamController& second = controller(0);
    const glm::vec2 p{500.0f, 500.0f};
    // The flight latch sits in the mobile asset and not in the controller, so both controllers
    // read one Moving flag. They start at the origin and see the same input, so they must end at
    // exactly the same place.
    input().touchBegin(0, p);
    step();
    input().touchEnd(0, p);
    step();
    input().touchBegin(0, p);
    frames(10);
    EXPECT_GT(first.transform().position().z, 0.0f);
    EXPECT_EQ(first.transform().position(), second.transform().position());
}

TEST_F(CamControllerTest, NoFrameAllocates) {
    desktopDevice();
    CamController& cam = controller(2);
    input().pointerDown({0, 0}, MouseButton::Secondary).keyDown(Key::W);
    step();
    // Moving, turning and switching cameras all take place in the measured frames. C goes down on
    // one frame in ten and up on the next, which makes each press a new request.
    const auto frame = [&](int i) {
        if (i % 10 == 0) input().keyDown(Key::C);
        if (i % 10 == 1) input().keyUp(Key::C);
        input().pointerMove({static_cast<float>(i), 0.0f});
        step();
    };
    const glm::vec3 before = cam.transform().position();
    EXPECT_EQ(allocationsAddedBy(cam, 60, frame), 0);
    EXPECT_NE(cam.transform().position(), before) << "it did move";
}

// Moving the pointer up with the right button held tilts the view up, and so does an
// upward drag of one finger: a negative angle about the right axis.
TEST_F(CamControllerTest, AnUpwardMouseMoveTiltsTheViewUp) {
    desktopDevice();
    CamController& desk = controller(0);
    // The pointer is brought to its start and a step taken before the button goes down, so the
    // jump to that place is not read as part of the turn.
    input().pointerMove({500.0f, 500.0f});
    step();
    input().pointerDown({500.0f, 500.0f}, MouseButton::Secondary);
    step();
    input().pointerMove({500.0f, 540.0f});  // "Mouse Y" = 4, 4 * 0.5 = 2 degrees
    step();
    expectVecNear(desk.transform().forward(), angleAxis(-2.0f, kRight) * kForward, 1e-5f);
    EXPECT_GT(desk.transform().forward().y, 0.0f);
}

TEST_F(CamControllerTest, AnUpwardDragOfOneFingerTiltsTheViewUp) {
    CamController& cam = controller(0);
    input().touchBegin(0, {500.0f, 500.0f});
    step();
    input().touchMove(0, {500.0f, 540.0f});  // 40 px * 0.25 = 10 degrees
    step();
    expectVecNear(cam.transform().forward(), angleAxis(-10.0f, kRight) * kForward, 1e-5f);
}

// A cycle needs exactly three fingers landing: four in one frame ask for nothing.
TEST_F(CamControllerTest, FourFingersLandingInOneFrameDoNotCycle) {
    CamController& cam = controller(1);
    input().touchBegin(0, {100, 100}).touchBegin(1, {200, 100}).touchBegin(2, {300, 100});
    input().touchBegin(3, {400, 100});
    step();
    EXPECT_EQ(cam.cameraIndex(), 0);
}

// Once latched, flight lasts while one finger stays, even one that was never tapped twice.
TEST_F(CamControllerTest, FlightGoesOnWithTheFingerThatStaysWhenTheTappingOneLifts) {
    CamController& cam = controller(0);
    // Flight is latched by hand, so no finger has tapped twice. It waits while two fingers are
    // listed, and the position is taken after the frame in which one lifts, so the difference is
    // one frame with the other finger alone.
    mobile.Moving = true;
    input().touchBegin(0, {500, 500}).touchBegin(1, {800, 500});
    step();
    input().touchEnd(0, {500, 500});
    step();  // the frame it lifts still lists it
    const glm::vec3 before = cam.transform().position();
    step();
    EXPECT_TRUE(mobile.Moving);
    EXPECT_NEAR(cam.transform().position().z - before.z, 3.0f * kFrame, 1e-5f);
}

// Both fingers moving up pan up by the smaller of their movements.
TEST_F(CamControllerTest, TwoFingersMovingUpPanUpByTheirCommonPart) {
    CamController& cam = controller(0);
    input().touchBegin(0, {400, 500}).touchBegin(1, {600, 500});
    step();
    input().touchMove(0, {400, 510}).touchMove(1, {600, 520});
    step();
    // Up 10 and up 20 have 10 in common, so the pan is 10 * 0.5 = 5. The uneven movement also
    // stretches the 200 px between the fingers to about 200.25, which zooms by about 0.025.
    const float spread = std::sqrt(200.0f * 200.0f + 100.0f) - 200.0f;
    expectVecNear(cam.transform().position(), {0.0f, 10.0f * 0.5f, spread * 0.1f}, 1e-4f);
}

}  // namespace
}  // namespace arl::testing
