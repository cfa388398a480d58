#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/device/application.h"
#include "platform/physics/collider.h"
#include "platform/physics/plane_drag.h"
#include "platform/render/camera.h"
#include "support/math_expect.h"
#include "support/ui_fixture.h"

namespace arl::testing {
namespace {

// A main camera 10 above the floor looking straight down on a thermometer at the origin,
// inside a trigger zone that must not keep the press from it.
class PlaneDragTest : public UiTest {
protected:
    PlaneDragTest() {
        SceneObject& eye = object("Eye");
        eye.setTag(std::string(Camera::kMainCameraTag));
        eye.transform().setPosition({0, 10, 0});
        eye.transform().setForward({0, -1, 0});
        camera = &eye.addComponent<Camera>();

        SceneObject& zone = object("Zone");
        Collider& zoneCollider = zone.addComponent<Collider>();
        zoneCollider.setTrigger(true);
        zoneCollider.setSize({6, 6, 6});

        thermometer = &object("Thermometer");
        drag = &thermometer->addComponent<PlaneDrag>();
        thermometer->addComponent<Collider>();
        frames(1);
    }
    glm::vec2 screenMiddle() const {
        Application& app = const_cast<Engine&>(engine).application();
        return {app.screenWidth() / 2.0f, app.screenHeight() / 2.0f};
    }
    // Where the floor plane through y = `height` is under a screen point.
    glm::vec3 floorUnder(glm::vec2 screen, float height) const {
        const Ray ray = camera->screenPointToRay(screen);
        return ray.origin + ray.direction * ((height - ray.origin.y) / ray.direction.y);
    }

    Camera* camera = nullptr;
    SceneObject* thermometer = nullptr;
    PlaneDrag* drag = nullptr;
};

TEST_F(PlaneDragTest, ThePressedObjectFollowsThePointerOnItsPlaneUntilReleased) {
    const glm::vec2 from = screenMiddle();
    const glm::vec2 to = from + glm::vec2(200, -100);
    script().pointerDown(from);
    frames(1);
    EXPECT_TRUE(drag->isDragging());
    // The grabbed point is the collider's top face, half a unit up: it stays under the
    // pointer, and the object keeps its height.
    script().pointerMove(to);
    frames(1);
    const glm::vec3 under = floorUnder(to, 0.5f);
    expectVecNear(thermometer->transform().position(), {under.x, 0, under.z}, 1e-3f);

    script().pointerUp(to);
    frames(1);
    EXPECT_FALSE(drag->isDragging());
    const glm::vec3 dropped = thermometer->transform().position();
    script().pointerDown(from).nextFrame().pointerMove(from + glm::vec2(0, 300));
    frames(2);
    expectVecNear(thermometer->transform().position(), dropped, 1e-6f);  // pressed beside it
}

TEST_F(PlaneDragTest, APressOnTheUserInterfaceIsNotADrag) {
    box("Button", canvas, screenMiddle(), {100, 100});
    script().pointerDown(screenMiddle());
    frames(1);
    EXPECT_FALSE(drag->isDragging());
}

}  // namespace
}  // namespace arl::testing
