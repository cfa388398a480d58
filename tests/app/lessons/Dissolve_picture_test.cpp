#include <gtest/gtest.h>

#include "app/lessons/DissolveObject.h"
#include "field_access.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/shader.h"
#include "support/gl_picture.h"
#include "support/golden_picture.h"

namespace arl::testing {
namespace {

class DissolvePicture : public GlPictureTest {};

// At 2 s the cut-off plane is at its highest, half the object's height above its origin:
// a column two units high keeps its lower three quarters, the edge ragged and glowing.
TEST_F(DissolvePicture, AtTwoSecondsTheTopQuarterOfTheColumnIsCutAway) {
    SceneObject& eye = object("Camera");
    eye.transform().setPosition({0, 0.3f, -3.2f});
    eye.transform().setEulerAngles({5, 0, 0});
    eye.addComponent<Camera>();
    Material shared("Dissolve", Shader::find(Shader::kDissolve));
    shared.setColor("_Color", {0.25f, 0.75f, 0.63f, 1});
    SceneObject& column = object("Column");
    column.transform().setLocalScale({1, 2, 1});
    column.transform().setEulerAngles({0, 30, 0});
    column.addComponent<MeshFilter>().setMesh(builtinMesh(engine.assets(), "Cube"));
    column.addComponent<MeshRenderer>().setSharedMaterial(&shared);
    auto& dissolve = column.addComponent<app::DissolveObject>();
    *declaredField<float>(dissolve, "objectHeight") = 1.0f;
    engine.step(0.0f);  // the first frame, at running time 0
    engine.step(2.0f);
    expectMatchesGolden(draw(), "dissolve_at_2s");
}

}  // namespace
}  // namespace arl::testing
