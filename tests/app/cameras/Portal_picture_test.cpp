#include <gtest/gtest.h>

#include <memory>

#include "app/cameras/Portal.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"
#include "platform/render/shader.h"
#include "support/gl_picture.h"
#include "support/golden_picture.h"

namespace arl::testing {
namespace {

// A doorway at the origin facing the viewer, showing what a portal camera behind a
// second doorway, ten units along x, draws into a render texture.
class PortalPicture : public GlPictureTest {
protected:
    Material& colour(const glm::vec4& rgba) {
        auto& m = *materials.emplace_back(std::make_unique<Material>("Surface"));
        m.setColor("_Color", rgba);
        return m;
    }
    SceneObject& shape(std::string_view mesh, Material& m, glm::vec3 position,
                       glm::vec3 scale = glm::vec3(1.0f)) {
        SceneObject& o = object(std::string(mesh));
        o.transform().setPosition(position);
        o.transform().setLocalScale(scale);
        o.addComponent<MeshFilter>().setMesh(builtinMesh(engine.assets(), mesh));
        o.addComponent<MeshRenderer>().setSharedMaterial(&m);
        return o;
    }

    RenderTexture view{96, 96};
    std::vector<std::unique_ptr<Material>> materials;
};

TEST_F(PortalPicture, TheDoorwayShowsThePlaceBeyondTheOtherDoorwayAndNothingBeforeIt) {
    SceneObject& eye = object("Viewer");
    eye.transform().setPosition({0.3f, 0.2f, -3.0f});
    eye.transform().setEulerAngles({0, -5, 0});
    Camera& main = eye.addComponent<Camera>();
    SceneObject& source = object("Source");
    source.transform().setEulerAngles({0, 180, 0});  // facing the viewer
    SceneObject& destination = object("Destination");
    destination.transform().setPosition({10, 0, 0});
    SceneObject& portalEye = object("PortalCamera");
    Camera& portalCamera = portalEye.addComponent<Camera>();
    portalCamera.setTargetTexture(&view);
    auto& portal = object("Portal").addComponent<app::Portal>();
    portal.MainCamera = main;
    portal.Source = source;
    portal.Destination = destination;
    portal.PortalCameras.emplace_back(portalCamera);

    // Here: a frame round the doorway and the doorway itself.
    shape("Cube", colour({0.3f, 0.3f, 0.3f, 1}), {0, 0, 0.05f}, {1.6f, 2.2f, 0.05f});
    Material& doorway = *materials.emplace_back(
        std::make_unique<Material>("Doorway", Shader::find(Shader::kDoorway)));
    doorway.setMainTexture(std::shared_ptr<Texture>(&view, [](Texture*) {}));
    shape("Quad", doorway, {0, 0, 0}, {1.2f, 1.8f, 1});
    // There: a red wall between the portal camera and its doorway, which the oblique near
    // plane cuts away, and a floor, a cube and a ball beyond.
    shape("Quad", colour({1, 0, 0, 1}), {10, 0, -1}, {4, 4, 1});
    shape("Plane", colour({0.5f, 0.6f, 0.4f, 1}), {10, -1, 3});
    shape("Cube", colour({1, 0.6f, 0.1f, 1}), {9.6f, -0.3f, 2.5f})
        .transform()
        .setEulerAngles({0, 35, 0});
    shape("Sphere", colour({0.2f, 0.4f, 1, 1}), {10.6f, 0.2f, 4}, glm::vec3(1.2f));

    expectMatchesGolden(snap(), "portal_view");
}

}  // namespace
}  // namespace arl::testing
