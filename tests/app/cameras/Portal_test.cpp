/*
 * Checks that portal cameras see from behind the destination doorway what the main camera sees
 * through the source doorway. The fixture wires one portal to a main camera, two doorways and two
 * portal cameras; a test moves any of these, runs a frame with step() and reads the pose and
 * projection given to the portal cameras. The math helpers and the allocations per frame are
 * covered at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/cameras/MathUtil.h"
#include "app/cameras/Portal.h"
#include "camera_fixture.h"
#include "support/math_expect.h"

namespace arl::testing {
namespace {

using app::MathUtil;
using app::Portal;

// A main camera that another behaviour moves during the frame's updates.
class Pusher : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Pusher";
    // The move is one world unit per frame whatever the camera's rotation, so a test can tell from
    // x alone how many updates have run.
    void Update() override { transform().translate({1.0f, 0.0f, 0.0f}, Space::World); }
};

class PortalTest : public CameraTest {
protected:
    PortalTest() {
        main = &camera("Main", {0.0f, 0.0f, -5.0f});
        source = &object("Source");
        destination = &object("Destination");
        destination->transform().setPosition({10.0f, 0.0f, 0.0f});
        portal = &object("Portal").addComponent<Portal>();
        portal->MainCamera = *main;
        portal->Source = *source;
        portal->Destination = *destination;
        for (const char* name : {"PortalA", "PortalB"})
            portal->PortalCameras.emplace_back(camera(name));
    }
    // Most checks read this camera alone; the test with the moved main camera compares the second
    // one against it.
    Camera& first() { return *portal->PortalCameras[0]; }

    Camera* main = nullptr;
    SceneObject* source = nullptr;
    SceneObject* destination = nullptr;
    Portal* portal = nullptr;
};

TEST_F(PortalTest, TheViewThroughTheSourceComesOutOfTheDestinationTurnedHalfAround) {
    step();
    // The main camera is at (0, 0, -5) relative to the source. Half a turn about up makes that (0,
    // 0, 5), and the destination adds 10 along x.
    expectVecNear(first().transform().position(), {10.0f, 0.0f, 5.0f}, 1e-5f);
    expectSameRotation(first().transform().rotation(), angleAxis(180.0f, kUp), 1e-6f);
    expectVecNear(first().transform().forward(), {0.0f, 0.0f, -1.0f}, 1e-6f);

    // The clip plane (0, 0, 1, 0) in world space, taken to the portal camera's space.
    const glm::vec4 worldPlane{0.0f, 0.0f, 1.0f, 0.0f};
    // A plane transforms by the inverse transpose of the matrix that transforms points; the plain
    // matrix would give a wrong plane as soon as the camera is moved.
    const glm::vec4 cameraPlane =
        glm::transpose(glm::inverse(first().worldToCameraMatrix())) * worldPlane;
    // The oblique matrix is derived from the main camera's projection, so both views keep the same
    // lens and only the near plane differs.
    EXPECT_EQ(first().projectionMatrix(), main->calculateObliqueMatrix(cameraPlane));
    EXPECT_TRUE(first().hasCustomProjection());
    EXPECT_FALSE(main->hasCustomProjection());
}

TEST_F(PortalTest, TurnedAndScaledDoorwaysCarryTheRelativePoseAcross) {
    source->transform().setPosition({1.0f, 2.0f, 3.0f});
    source->transform().setEulerAngles({0.0f, 40.0f, 0.0f});
    destination->transform().setEulerAngles({10.0f, -70.0f, 0.0f});
    destination->transform().setLocalScale(glm::vec3(2.0f));
    main->transform().setPosition({0.5f, 2.5f, -1.0f});
    main->transform().setEulerAngles({15.0f, 30.0f, 0.0f});
    step();
    const glm::quat half = angleAxis(180.0f, kUp);
    const Transform& s = source->transform();
    const Transform& d = destination->transform();
    const glm::vec3 relative = half * s.inverseTransformPoint(main->transform().position());
    // transformPoint includes the destination's scale of 2, so the portal camera stands twice as
    // far from its doorway; the rotation below takes no scale.
    expectVecNear(first().transform().position(), d.transformPoint(relative), 1e-4f);
    expectSameRotation(
        first().transform().rotation(),
        d.rotation() * half * glm::inverse(s.rotation()) * main->transform().rotation(), 1e-5f);
}

TEST_F(PortalTest, EveryPortalCameraGetsTheSamePoseAndAMovedMainCameraIsFollowedInItsFrame) {
    // Pusher is added after the portal exists, so the portal cannot rely on being updated last by
    // order of creation.
    main->object().addComponent<Pusher>();
    step();
    step();
    Camera& second = *portal->PortalCameras[1];
    EXPECT_EQ(first().transform().position(), second.transform().position());
    EXPECT_EQ(first().transform().rotation(), second.transform().rotation());
    EXPECT_EQ(first().projectionMatrix(), second.projectionMatrix());
    // Pushed +x during each frame's updates, this one's included: mirrored to -x beyond
    // the doorway.
    EXPECT_EQ(main->transform().position().x, 2.0f);
    // From x = 2 the result is 10 - 2 = 8. A pose taken before the second push would give 9.
    expectVecNear(first().transform().position(), {8.0f, 0.0f, 5.0f}, 1e-5f);
}

TEST_F(PortalTest, MathUtilHelpers) {
    EXPECT_EQ(MathUtil::PosToV4({1, 2, 3}), glm::vec4(1, 2, 3, 1));
    // The fourth component is dropped, not divided by: dividing would give (0.25, 0.5, 0.75).
    EXPECT_EQ(MathUtil::ToV3({1, 2, 3, 4}), glm::vec3(1, 2, 3));
    EXPECT_EQ(MathUtil::ZeroV3, glm::vec3(0.0f));
    EXPECT_EQ(MathUtil::OneV3, glm::vec3(1.0f));
    const glm::quat q = eulerToQuat({20.0f, 50.0f, -30.0f});
    // The translation and the uniform scale of 3 must not leak into the extracted rotation.
    expectSameRotation(MathUtil::QuaternionFromMatrix(trs({4, 5, 6}, q, glm::vec3(3.0f))), q,
                       1e-5f);
}

TEST_F(PortalTest, NoFrameAllocates) {
    step();
    const auto frame = [&](int i) {
        main->transform().setPosition({0.1f * static_cast<float>(i), 0.0f, -5.0f});
        step();
    };
    EXPECT_EQ(allocationsAddedBy(*portal, 30, frame), 0);
}

}  // namespace
}  // namespace arl::testing
