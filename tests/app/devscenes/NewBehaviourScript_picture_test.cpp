#include <gtest/gtest.h>

#include "app/devscenes/NewBehaviourScript.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "support/gl_picture.h"
#include "support/golden_picture.h"

namespace arl::testing {
namespace {

using app::NewBehaviourScript;

class FanPicture : public GlPictureTest {
protected:
    FanPicture() { NewBehaviourScript::resetLineMaterial(); }
    ~FanPicture() override { NewBehaviourScript::resetLineMaterial(); }
};

// As the lines scene draws it: spokes from one point, green to red round the circle.
TEST_F(FanPicture, TheSpokesShadeFromGreenToRedRoundTheCircle) {
    SceneObject& eye = object("Camera");
    eye.transform().setPosition({0, 0, -8});
    eye.addComponent<Camera>();
    auto& fan = object("Fan").addComponent<NewBehaviourScript>();
    fan.lineCount = 24;
    expectMatchesGolden(snap(), "line_fan");
}

}  // namespace
}  // namespace arl::testing
