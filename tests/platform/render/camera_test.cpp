/*
 * Checks the geometry of a camera in a running engine: world space to camera space, on to pixels,
 * from pixels back to rays, and the choice of the main camera by tag and active state. The
 * expected values are worked out by hand from a 1080 x 1920 screen, a vertical field of view of 60
 * degrees and a near distance of 0.3. A change to one of those defaults therefore changes the
 * numbers here, not only the code under test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.h"
#include "platform/device/application.h"
#include "platform/render/camera.h"
#include "support/engine_fixture.h"
#include "support/math_expect.h"

namespace arl::testing {
namespace {

class Cameras : public EngineTest {
protected:
    // With no rotation the camera looks along the world's +z. The object keeps its default tag, so
    // a camera made here does not qualify as the main camera.
    Camera& cameraAt(glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0.0f)) {
        SceneObject& o = object("Camera");
        o.transform().setPosition(position);
        o.transform().setEulerAngles(eulerDegrees);
        return o.addComponent<Camera>();
    }
};

// The camera at z = -5 has the point z = 5 ten units ahead. Camera space gives that as z = -10,
// while a screen point carries the positive distance 10 as its z, so a negative screen z marks a
// point behind the camera.
TEST_F(Cameras, WorldToCameraLooksAlongMinusZAndScreenPointsArePixelsFromTheBottomLeft) {
    Camera& cam = cameraAt({0.0f, 0.0f, -5.0f});
    const glm::vec4 ahead = cam.worldToCameraMatrix() * glm::vec4(0.0f, 0.0f, 5.0f, 1.0f);
    expectVecNear(glm::vec3(ahead), {0.0f, 0.0f, -10.0f}, 1e-5f);

    // The point straight ahead lands in the middle of the full 1080 x 1920 screen.
    expectVecNear(cam.worldToScreenPoint({0.0f, 0.0f, 5.0f}), {540.0f, 960.0f, 10.0f}, 1e-3f);
    // At the top edge of the view: half the vertical field of view above the axis.
    const float top = 10.0f * std::tan(glm::radians(30.0f));
    expectVecNear(cam.worldToScreenPoint({0.0f, top, 5.0f}), {540.0f, 1920.0f, 10.0f}, 1e-2f);
    EXPECT_LT(cam.worldToScreenPoint({0.0f, 0.0f, -6.0f}).z, 0.0f) << "behind the camera";
}

TEST_F(Cameras, AnAuthoredRectCoversItsPartOfTheScreen) {
    Camera& cam = cameraAt({0.0f, 0.0f, 0.0f});
    cam.rect = {0.5f, 0.0f, 0.5f, 0.5f};
    EXPECT_EQ(cam.pixelRect(), glm::vec4(540.0f, 0.0f, 540.0f, 960.0f));
    // The middle of the camera's own rectangle, not of the screen: 540 + 540 / 2 = 810 and 960 / 2
    // = 480.
    expectVecNear(cam.worldToScreenPoint({0.0f, 0.0f, 3.0f}), {810.0f, 480.0f, 3.0f}, 1e-3f);
    expectVecNear(cam.screenToViewportPoint({108.0f, 96.0f, 2.0f}), {0.2f, 0.1f, 2.0f}, 1e-6f);
    // The rectangle is kept as fractions, so its pixels must be worked out from the current screen
    // size: half of 1920 is 960, half of 1080 is 540.
    engine.application().setScreenSize(1920, 1080);
    EXPECT_EQ(cam.pixelRect(), glm::vec4(960.0f, 0.0f, 960.0f, 540.0f)) << "follows the screen";
}

TEST_F(Cameras, ASetProjectionStaysUntilReset) {
    Camera& cam = cameraAt({0.0f, 0.0f, 0.0f});
    const glm::mat4 own = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
    cam.setProjectionMatrix(own);
    // A set matrix wins over the field of view, but the new angle is kept and shapes the
    // projection once the matrix is reset.
    cam.fieldOfView = 20.0f;
    EXPECT_EQ(cam.projectionMatrix(), own);
    cam.resetProjectionMatrix();
    EXPECT_EQ(cam.projectionMatrix(),
              glm::perspective(glm::radians(20.0f), 1080.0f / 1920.0f, 0.3f, 1000.0f));
}

TEST_F(Cameras, AnObliqueProjectionPutsTheNearPlaneOnTheGivenPlane) {
    Camera& cam = cameraAt({0.0f, 0.0f, 0.0f});
    // A tilted plane two units ahead of the camera, facing away from it.
    const glm::vec3 n = glm::normalize(glm::vec3(0.3f, -0.2f, -1.0f));
    const glm::vec3 onPlane{0.0f, 0.0f, -2.0f};
    // Points p on the plane satisfy dot(n, p) + w = 0. Here w is about -1.88, which is also the
    // value at the camera's origin, so the camera lies on the plane's negative side.
    const glm::vec4 plane(n, -glm::dot(n, onPlane));
    const glm::mat4 oblique = cam.calculateObliqueMatrix(plane);

    for (const glm::vec3 offset : {glm::vec3(0.0f), glm::vec3(0.4f, 0.0f, 0.12f)}) {
        // Taking away the part of the offset along n leaves only movement within the plane. For
        // the second offset that part is already zero, as 0.3 * 0.4 cancels 0.12.
        const glm::vec3 p = onPlane + offset - n * glm::dot(n, offset);  // still on the plane
        const glm::vec4 clip = oblique * glm::vec4(p, 1.0f);
        EXPECT_NEAR(clip.z / clip.w, -1.0f, 1e-4f) << "clip z of a point on the plane";
    }
    // Both points are still in front of the camera, so w is positive and dividing by it keeps the
    // order of the depths.
    const glm::vec4 beyond = oblique * glm::vec4(onPlane + n, 1.0f);
    const glm::vec4 before = oblique * glm::vec4(onPlane - 0.5f * n, 1.0f);
    EXPECT_LT(before.z / before.w, -1.0f) << "between the camera and the plane is clipped";
    EXPECT_GT(beyond.z / beyond.w, -1.0f) << "past the plane is inside the view";
    // x, y and w rows are the camera's own.
    const glm::mat4 plain = cam.projectionMatrix();
    // glm indexes by column first, so the row left out is row 2, the one that yields clip z.
    for (int col = 0; col < 4; ++col)
        for (int row : {0, 1, 3}) EXPECT_EQ(oblique[col][row], plain[col][row]);
}

TEST_F(Cameras, ARayFromAScreenPointStartsOnTheNearPlaneAndPassesThroughThatPoint) {
    Camera& cam = cameraAt({1.0f, 2.0f, 3.0f}, {0.0f, 90.0f, 0.0f});  // looking along +x
    const Ray middle = cam.screenPointToRay({540.0f, 960.0f});
    // The near distance of 0.3 along +x from the camera's x = 1 gives 1.3.
    expectVecNear(middle.origin, {1.3f, 2.0f, 3.0f}, 1e-4f);
    expectVecNear(middle.direction, {1.0f, 0.0f, 0.0f}, 1e-5f);

    const glm::vec2 pixel{200.0f, 1500.0f};
    const Ray ray = cam.screenPointToRay(pixel);
    // Whatever the distance along the ray, the point must project back to the same pixel; 7 is an
    // arbitrary one, and the pixel is off centre so that both axes are tested.
    const glm::vec3 screen = cam.worldToScreenPoint(ray.origin + ray.direction * 7.0f);
    EXPECT_NEAR(screen.x, pixel.x, 1e-2f);
    EXPECT_NEAR(screen.y, pixel.y, 1e-2f);
}

TEST_F(Cameras, TheMainCameraIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    EXPECT_EQ(Camera::main(engine), nullptr);
    // Made first, so it would be the answer if the tag were ignored.
    Camera& untagged = object("Plain").addComponent<Camera>();
    SceneObject& rig = object("Rig");
    // One level deeper than Other, so a search level by level would find Other first.
    SceneObject& head = object("Head", &rig);
    head.setTag("MainCamera");
    Camera& first = head.addComponent<Camera>();
    SceneObject& other = object("Other");
    other.setTag("MainCamera");
    Camera& second = other.addComponent<Camera>();
    EXPECT_EQ(Camera::main(engine), &first) << "depth first, in sibling order";
    (void)untagged;

    first.setEnabled(false);
    EXPECT_EQ(Camera::main(engine), &second);
    first.setEnabled(true);
    // Head's own flag is untouched; being under an inactive parent is enough to rule its camera
    // out.
    rig.setActive(false);
    EXPECT_EQ(Camera::main(engine), &second);
    other.setTag("Untagged");
    EXPECT_EQ(Camera::main(engine), nullptr);
}

TEST_F(Cameras, TagsCompareExactlyAndCopiesKeepThem) {
    SceneObject& hot = object("Flame");
    EXPECT_EQ(hot.tag(), "Untagged");
    hot.setTag("hot");
    EXPECT_TRUE(hot.compareTag("hot"));
    EXPECT_FALSE(hot.compareTag("Hot"));
    EXPECT_FALSE(hot.compareTag("cold"));
    object("Spark", &hot).setTag("cold");
    SceneObject& copy = engine.instantiate(hot);
    EXPECT_TRUE(copy.compareTag("hot"));
    EXPECT_TRUE(copy.child(0).compareTag("cold"));
}

}  // namespace
}  // namespace arl::testing
