/*
 * Checks a camera that swings around its target as the reported acceleration changes. The fixture
 * places the viewer before adding the behaviour, and reading() queues one value and runs one
 * frame, so the number of calls decides how many samples the smoothing has seen. The tests compare
 * the pose with rotations of the rest pose, then cover disabling, Clamp and allocations per frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/cameras/GravityCamera.h"
#include "camera_fixture.h"
#include "support/math_expect.h"

namespace arl::testing {
namespace {

using app::GravityCamera;

// A camera 10 units in front of a model at the origin, looking at it along +z.
class GravityCameraTest : public CameraTest {
protected:
    GravityCameraTest() {
        model = &object("Model");
        SceneObject& viewer = object("Viewer");
        viewer.transform().setPosition(kRest);
        gravity = &viewer.addComponent<GravityCamera>();
        gravity->target = *model;
    }
    void reading(glm::vec3 g) {
        input().acceleration(g);
        step();
    }
    // The horizontal and vertical swing the camera shows now, in degrees.

    static constexpr glm::vec3 kRest{0.0f, 0.0f, -10.0f};
    SceneObject* model = nullptr;
    GravityCamera* gravity = nullptr;
};

TEST_F(GravityCameraTest, TheRestPoseHoldsAtHalfTiltAndTheAnglesFollowTheFormula) {
    // A y of -0.5 is the midpoint that gives no vertical swing, and the z of -0.8 does not change
    // that.
    for (int i = 0; i < 5; ++i) reading({0.0f, -0.5f, -0.8f});
    expectVecNear(gravity->transform().position(), kRest, 1e-5f);
    expectSameRotation(gravity->transform().rotation(), glm::identity<glm::quat>(), 1e-6f);

    struct Case {
        glm::vec3 g;
        glm::vec2 hv;  // expected swing
    };
    const Case cases[] = {
        {{0.5f, -0.5f, 0.0f}, {-30.0f, 0.0f}},  // h = -60 ax
        {{0.0f, 0.0f, -1.0f}, {0.0f, 30.0f}},   // flat: +verticalRange
        {{0.0f, -1.0f, 0.0f}, {0.0f, -30.0f}},  // upright: -verticalRange
        {{0.0f, 0.8f, 0.0f}, {0.0f, 30.0f}},    // past flat: still the range
        {{-3.0f, -0.5f, 0.0f}, {60.0f, 0.0f}},  // far sideways: the horizontal range
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 5; ++i) reading(c.g);  // the window holds only this reading
        // The swing about world up, then about world x, both about the model.
        const glm::quat turn = angleAxis(c.hv.y, kRight) * angleAxis(c.hv.x, kUp);
        // Turning kRest itself is enough because the model sits at the origin; a target elsewhere
        // would need its position taken off first and added back.
        expectVecNear(gravity->transform().position(), turn * kRest, 1e-3f);
        expectSameRotation(gravity->transform().rotation(), turn, 1e-5f);
    }
}

TEST_F(GravityCameraTest, TheFirstPoseFollowsOneReadingAndLaterOnesMoveAFifthOfTheWay) {
    reading({0.5f, -0.5f, 0.0f});
    expectSameRotation(gravity->transform().rotation(), angleAxis(-30.0f, kUp), 1e-5f);
    // With the reading above, these fill the window with five samples of -30. Each level reading
    // then replaces one of them: (4 * -30 + 0) / 5 = -24, then -18, and 0 from the fifth on.
    for (int i = 0; i < 4; ++i) reading({0.5f, -0.5f, 0.0f});
    std::vector<float> swings;
    for (int i = 0; i < 6; ++i) {
        reading({0.0f, -0.5f, 0.0f});
        const glm::vec3 f = gravity->transform().forward();
        swings.push_back(glm::degrees(std::atan2(f.x, f.z)));
    }
    EXPECT_THAT(swings, ::testing::Pointwise(::testing::FloatNear(1e-3f),
                                             std::vector<float>{-24, -18, -12, -6, 0, 0}));
}

TEST_F(GravityCameraTest, DisablingReturnsToTheRestPoseAtOnce) {
    model->transform().setPosition({0.0f, 1.0f, 0.0f});
    gravity->centerOffset = {0.0f, -1.0f, 0.0f};
    reading({0.5f, 0.0f, 0.0f});
    // Guards the checks below, which a camera that never swung would also pass.
    EXPECT_GT(glm::length(gravity->transform().position() - kRest), 1.0f);
    gravity->setEnabled(false);
    // No frame runs after setEnabled and the comparison is exact, so the rest pose has to be back
    // by the time that call returns.
    EXPECT_EQ(gravity->transform().position(), kRest);
    EXPECT_EQ(gravity->transform().rotation(), glm::identity<glm::quat>());
}

TEST_F(GravityCameraTest, DisabledBeforeItsFirstFrameItStaysWhereItIs) {
    SceneObject& other = object("Other");
    other.transform().setPosition({3.0f, 4.0f, 5.0f});
    auto& late = other.addComponent<GravityCamera>();
    late.target = *model;
    // No step() has run since the component was added, so disabling must not put back a rest pose
    // that was never taken.
    late.setEnabled(false);
    EXPECT_EQ(other.transform().position(), glm::vec3(3.0f, 4.0f, 5.0f));
}

TEST_F(GravityCameraTest, ClampTestsMinFirst) {
    EXPECT_EQ(GravityCamera::Clamp(5, 0, 10), 5);
    EXPECT_EQ(GravityCamera::Clamp(-1.0f, 0.0f, 10.0f), 0.0f);
    EXPECT_EQ(GravityCamera::Clamp(11.0f, 0.0f, 10.0f), 10.0f);
    // With min above max: below min gives min, everything else max.
    EXPECT_EQ(GravityCamera::Clamp(1, 5, 2), 5);
    // 5 is not below the min of 5, so the max is tested next, and 5 > 2 gives 2.
    EXPECT_EQ(GravityCamera::Clamp(5, 5, 2), 2);
    EXPECT_EQ(GravityCamera::Clamp(9, 5, 2), 2);
    EXPECT_EQ(GravityCamera::Clamp(std::string("m"), std::string("a"), std::string("k")), "k");
}

TEST_F(GravityCameraTest, NoFrameAllocates) {
    reading({0.1f, -0.4f, 0.0f});
    // The sideways value climbs from 0 to 0.29, so the frames being counted have a changing pose
    // to work out.
    const auto frame = [&](int i) { reading({0.01f * static_cast<float>(i), -0.5f, 0.0f}); };
    EXPECT_EQ(allocationsAddedBy(*gravity, 30, frame), 0);
}

}  // namespace
}  // namespace arl::testing
