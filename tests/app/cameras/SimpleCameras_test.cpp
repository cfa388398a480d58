/*
 * Drives two mouse-controlled camera behaviours with a scripted pointer and compares the resulting
 * rotation, position and accumulated angles with values worked out from pixel offsets. Input is
 * queued first and takes effect when the next frame runs, so each press, move or release is
 * followed by a step before the check. MoveCamera reads how far the pointer is from the press
 * point, while MouseLook reads the movement since the last frame and acts in physics steps, so its
 * tests choose frame lengths deliberately.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/cameras/MouseLook.h"
#include "app/cameras/MoveCamera.h"
#include "camera_fixture.h"
#include "support/math_expect.h"

namespace arl::testing {
namespace {

using app::MouseLook;
using app::MoveCamera;
using app::RotationAxes;

class MoveCameraTest : public CameraTest {
protected:
    MoveCameraTest() {
        SceneObject& viewer = object("Viewer");
        viewer.setTag("MainCamera");
        viewer.addComponent<Camera>();
        move = &viewer.addComponent<MoveCamera>();
        // Runs one frame with no input, so a test's first press arrives after the behaviour's
        // first frame.
        step();
    }
    Transform& t() { return move->transform(); }
    // Degrees from +z towards +x, so a turn to the right is positive.
    float yaw() const {
        const glm::vec3 f = move->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    MoveCamera* move = nullptr;
};

// The turn per frame comes from the offset, not from movement: 108 / 1080 = 0.1 of the width gives
// 0.4 degrees.
TEST_F(MoveCameraTest, HeldAwayFromThePressPointTheViewKeepsTurning) {
    input().pointerDown({500.0f, 900.0f});
    step();
    EXPECT_EQ(t().rotation(), glm::identity<glm::quat>()) << "still at the press point";
    input().pointerMove({608.0f, 900.0f});  // a tenth of the 1080 px screen to the right
    step();
    EXPECT_NEAR(yaw(), 0.4f, 1e-4f);
    // No new input is queued; the held offset alone adds four more turns, 5 * 0.4 = 2.0 degrees in
    // all.
    frames(4);
    EXPECT_NEAR(yaw(), 2.0f, 1e-3f) << "0.4 degrees every frame";
    input().pointerUp({608.0f, 900.0f});
    step();
    EXPECT_NEAR(yaw(), 2.0f, 1e-3f) << "releasing stops it in the same frame";
}

// Each newly pressed button makes the current pointer position the new origin, so the earlier 108
// px offset must not carry over into the pan or the zoom.
TEST_F(MoveCameraTest, ASecondButtonResetsTheOriginAndPanAndZoomMoveByTheOffset) {
    input().pointerDown({500.0f, 900.0f});
    step();
    input().pointerMove({608.0f, 900.0f});
    step();
    const glm::quat turned = t().rotation();
    input().pointerDown({608.0f, 900.0f}, MouseButton::Secondary);
    step();
    expectSameRotation(t().rotation(), turned, 1e-6f);  // zero offset from the new origin
    EXPECT_EQ(t().position(), glm::vec3(0.0f));

    // With the primary button up, only the secondary is held, and the offset of 192 / 1920 = 0.1
    // pans.
    input().pointerUp({608.0f, 900.0f});
    input().pointerMove({608.0f, 1092.0f});  // a tenth of the height up
    step();
    // Pan: (0, 0.1 * 4) along the camera's own axes.
    expectVecNear(t().position(), turned * glm::vec3(0.0f, 0.4f, 0.0f), 1e-4f);

    input().pointerUp({608.0f, 1092.0f}, MouseButton::Secondary);
    input().pointerDown({608.0f, 1092.0f}, MouseButton::Middle);
    step();
    // Taken after the middle press, so that the pan's 0.4 units stay out of the zoom's difference.
    const glm::vec3 before = t().position();
    input().pointerMove({608.0f, 900.0f});  // a tenth below: backwards
    step();
    expectVecNear(t().position() - before, -0.4f * t().forward(), 1e-4f);
}

// Removing the tag after the fixture's first frame leaves the turn without a main camera; the
// press alone, with no offset, is enough to log the error.
TEST_F(MoveCameraTest, WithoutAMainCameraATurnIsAnErrorInTheLog) {
    move->object().setTag("Untagged");
    input().pointerDown({500.0f, 900.0f});
    step();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], ::testing::HasSubstr("MoveCamera needs a main camera"));
}

// Both buttons stay down from before the measurement, and y = 910 keeps the pointer 10 px off the
// press point even at i = 0.
TEST_F(MoveCameraTest, NoFrameAllocates) {
    input().pointerDown({500.0f, 900.0f});
    input().pointerDown({500.0f, 900.0f}, MouseButton::Secondary);
    step();
    const auto frame = [&](int i) {
        input().pointerMove({500.0f + static_cast<float>(i), 910.0f});
        step();
    };
    EXPECT_EQ(allocationsAddedBy(*move, 30, frame), 0);
}

// The behaviour sits on one object and turns another, so the angles are read from the target and
// not from the behaviour's own transform.
class MouseLookTest : public CameraTest {
protected:
    MouseLookTest() {
        target = &object("Head");
        look = &object("Look").addComponent<MouseLook>();
        look->camera = *target;
    }
    // Angles read back within a full turn: -45 appears as 315 and -15 as 345.
    glm::vec3 euler() const { return target->transform().localEulerAngles(); }

    SceneObject* target = nullptr;
    MouseLook* look = nullptr;
};

TEST_F(MouseLookTest, XAndYActsOnlyOnAPressAndOncePerPhysicsStep) {
    input().pointerMove({10.0f, 0.0f});  // "Mouse X" = 1 without a press
    step();
    EXPECT_EQ(euler(), glm::vec3(0.0f));

    // 1/60 s waiting, then 0.05 s: three physics steps, each sees the press and the
    // frame's movement.
    input().pointerDown({20.0f, 10.0f});
    // With physics steps of 0.02 s, 0.0167 + 0.05 = 0.0667 s holds three and leaves 0.0067. The
    // pointer went 10 px on each axis, 1 unit, worth 15 degrees per step.
    engine.step(0.05f);
    EXPECT_FLOAT_EQ(look->accumulatedX(), 3.0f * 15.0f);
    EXPECT_FLOAT_EQ(look->accumulatedY(), 3.0f * 15.0f);
    expectVecNear(euler(), {45.0f, 315.0f, 0.0f}, 1e-3f);

    // A short frame with no physics step does not see its press.
    input().pointerUp({20.0f, 10.0f});
    // Uses up the remainder: 0.0067 + 0.0167 holds one step and leaves 0.0033, so the 0.001 s
    // frame below cannot reach another.
    step();
    input().pointerDown({30.0f, 20.0f});
    engine.step(0.001f);
    EXPECT_FLOAT_EQ(look->accumulatedX(), 45.0f);
}

// Each press comes with a jump of 100 px, 10 units or 150 degrees, far beyond the limit of 60. The
// button is released between rounds because only a fresh press counts.
TEST_F(MouseLookTest, TheAccumulatedAnglesStayWithinTheirLimits) {
    for (int i = 0; i < 6; ++i) {
        input().pointerDown(
            {100.0f * static_cast<float>(i + 1), -100.0f * static_cast<float>(i + 1)});
        engine.step(0.02f);
        input().pointerUp(
            {100.0f * static_cast<float>(i + 1), -100.0f * static_cast<float>(i + 1)});
        engine.step(0.02f);
        EXPECT_LE(look->accumulatedX(), 60.0f);
        EXPECT_GE(look->accumulatedY(), -60.0f);
    }
    // Equality shows that the limits were really reached, which the bounds in the loop alone would
    // not.
    EXPECT_EQ(look->accumulatedX(), 60.0f);
    EXPECT_EQ(look->accumulatedY(), -60.0f);
}

// MouseY replaces the whole local rotation with a tilt, dropping the 40 degrees of yaw, whereas
// MouseX multiplies its turn onto the rotation already there.
TEST_F(MouseLookTest, TheSingleAxisModes) {
    target->transform().setLocalEulerAngles({0.0f, 40.0f, 0.0f});
    look->axes = static_cast<std::int32_t>(RotationAxes::MouseY);
    input().pointerMove({0.0f, 10.0f});  // "Mouse Y" = 1, no button needed
    engine.step(0.02f);
    expectVecNear(euler(), {345.0f, 0.0f, 0.0f}, 1e-3f);  // the yaw is gone; up tilts up

    look->axes = static_cast<std::int32_t>(RotationAxes::MouseX);
    // Only x differs from the last position, so this is 1 unit of "Mouse X", or 15 degrees.
    input().pointerMove({10.0f, 10.0f});
    engine.step(0.02f);
    expectSameRotation(target->transform().localRotation(),
                       eulerToQuat({345.0f, 0.0f, 0.0f}) * angleAxis(15.0f, kUp), 1e-5f);
}

// Every 0.04 s step is long enough for physics steps, so the measured frames include presses the
// behaviour acts on.
TEST_F(MouseLookTest, NoFrameAllocates) {
    const auto frame = [&](int i) {
        input().pointerDown({static_cast<float>(i), 0.0f});
        engine.step(0.04f);
        input().pointerUp({static_cast<float>(i), 0.0f});
        engine.step(0.04f);
    };
    EXPECT_EQ(allocationsAddedBy(*look, 20, frame), 0);
}

// Held above the press point the view tilts up: a tenth of the 1920 px height is 0.4
// degrees a frame.
TEST_F(MoveCameraTest, HeldAboveThePressPointTheViewTiltsUp) {
    input().pointerDown({500.0f, 900.0f});
    step();
    input().pointerMove({500.0f, 1092.0f});
    step();
    expectVecNear(t().forward(), angleAxis(-0.4f, kRight) * kForward, 1e-5f);
    // Checks the direction without relying on the sign convention of angleAxis.
    EXPECT_GT(t().forward().y, 0.0f);
}

// Only the frame the button goes down turns the view: holding it and moving on does not.
TEST_F(MouseLookTest, XAndYTurnsOnlyInTheFrameOfThePress) {
    // The press itself brings no movement, so the angle starts at 0; each later move of 20 px
    // would add 30 degrees if holding counted.
    input().pointerDown({0.0f, 0.0f});
    engine.step(0.02f);
    const glm::vec3 pressed = euler();
    input().pointerMove({20.0f, 10.0f});
    engine.step(0.02f);
    input().pointerMove({40.0f, 20.0f});
    engine.step(0.02f);
    EXPECT_EQ(euler(), pressed);
    EXPECT_EQ(look->accumulatedX(), 0.0f);
}

}  // namespace
}  // namespace arl::testing
