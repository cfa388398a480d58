/*
 * Builds small scenes, advances a frame and checks how describeFrame turns the engine's DrawList
 * into plain records. Cameras refer to their draws and line vertices as ranges in arrays shared by
 * the whole frame, and a draw names its shader by index and its matrices by the position of the
 * first, so the helpers resolve these before values are compared. The describe() helper refills a
 * single FrameDescription owned by the fixture. A reference taken from it changes with the next
 * call, and tests that compare two frames keep copies.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/device/application.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/frame_description.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"
#include "platform/render/shader.h"
#include "platform/render/surface_shader.h"
#include "support/drawer.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using Source = TextureBinding::Source;

// A small scene on a 200 x 100 screen, described without any renderer behind it.
class FrameDescriptionTest : public EngineTest {
protected:
    // The same size that describe() passes to describeFrame; the pixel rectangles expected of
    // screen cameras are worked out from it.
    FrameDescriptionTest() { engine.application().setScreenSize(200, 100); }

    Camera& camera(std::string name, glm::vec3 position = {0, 0, -5}) {
        SceneObject& o = object(std::move(name));
        o.transform().setPosition(position);
        return o.addComponent<Camera>();
    }
    // The material may be null, which leaves the renderer without one. It is shared and not
    // copied, so a test can change it later and see the change in the next description.
    MeshRenderer& shape(std::string name, const Material* m, glm::vec3 position = {}) {
        SceneObject& o = object(std::move(name));
        o.transform().setPosition(position);
        o.addComponent<MeshFilter>().setMesh(&cube);
        auto& renderer = o.addComponent<MeshRenderer>();
        renderer.setSharedMaterial(const_cast<Material*>(m));
        return renderer;
    }
    const FrameDescription& describe() {
        // A frame has to run first, because describeFrame reads the lists that the latest frame
        // recorded.
        frames(1);
        describeFrame(engine.draws(), 200, 100, frame);
        return frame;
    }
    // The value a draw gives its shader's uniform `uniform`.
    static glm::vec4 value(const SurfaceDraw& draw, std::string_view uniform) {
        const SurfaceShader& row = surfaceShaders()[draw.shader];
        // Parameters and values run in parallel: the value of the shader's parameter i is
        // draw.values[i].
        for (std::size_t i = 0; i < surfaceParameterCount(row); ++i)
            if (surfaceParameter(row, i).uniform == uniform) return draw.values[i];
        // The zero vector returned below could match an expected zero, so an unknown name has to
        // fail the test here.
        ADD_FAILURE() << "the shader has no uniform " << uniform;
        return {};
    }
    // The index counts within the camera's own draws and must be below their count. The lookup
    // goes to the fixture's frame, so the camera has to come from the latest describe() or from a
    // copy of it.
    const SurfaceDraw& drawOf(const CameraDescription& camera, std::size_t i) const {
        return frame.draws[camera.draws.first + i];
    }

    // Declared ahead of `cube`, which is bound to the mesh this pointer owns when the members are
    // initialised.
    std::unique_ptr<Mesh> cubeMesh = Mesh::makePrimitive("Cube");
    Mesh& cube = *cubeMesh;
    FrameDescription frame;
};

TEST_F(FrameDescriptionTest, ACameraAndItsRenderersBecomePlainRecordsOfWhatTheyDraw) {
    Camera& eye = camera("Eye");
    eye.rect = {0.25f, 0.0f, 0.5f, 0.5f};
    auto background = std::make_shared<Picture>(4, 1);
    eye.setBackground(background);
    Material dissolve("Dissolve", Shader::find(Shader::kDissolve));
    dissolve.setColor("_Color", {0, 0, 1, 0.5f});
    dissolve.setFloat("_CutoffHeight", 0.75f);
    dissolve.setFloat("_NoiseStrength", 0.25f);
    dissolve.setTextureScale(Material::kMainTexture, {2, 3});
    dissolve.setTextureOffset(Material::kMainTexture, {0.5f, 0});
    dissolve.setColor("_EmissionColor", {0.1f, 0.2f, 0.3f, 1});
    auto texture = std::make_shared<Texture>(2, 2);
    // Each apply() raises the texture's version. Two calls make it 2, the number the texture
    // binding is expected to carry below.
    texture->apply();
    texture->apply();
    dissolve.setMainTexture(texture);
    shape("Plain", nullptr, {1, 2, 3});
    shape("Melting", &dissolve);

    const FrameDescription& d = describe();
    EXPECT_EQ(d.width, 200);
    EXPECT_EQ(d.height, 100);
    ASSERT_EQ(d.cameras.size(), 1u);
    const CameraDescription& c = d.cameras[0];
    // -1 stands for the screen; other values are positions in the description's list of targets.
    EXPECT_EQ(c.target, -1);
    // A quarter of 200 is 50, half of it is 100, and half of the height of 100 is 50.
    EXPECT_EQ(c.pixelRect, glm::ivec4(50, 0, 100, 50));
    EXPECT_EQ(c.viewProjection, eye.projectionMatrix() * eye.worldToCameraMatrix());
    ASSERT_TRUE(c.background);
    EXPECT_EQ(c.background->picture, background);
    // A picture four times as wide as tall over a rectangle twice as wide: its middle half.
    EXPECT_EQ(c.background->corners[0], glm::vec2(50, 0));
    EXPECT_EQ(c.background->corners[2], glm::vec2(150, 50));
    // The visible share of the picture's width is 2 / 4 = 0.5, so a quarter is cut off at either
    // side and u runs from 0.25 to 0.75.
    EXPECT_EQ(c.background->uv[0], glm::vec2(0.25f, 0));
    EXPECT_EQ(c.background->uv[2], glm::vec2(0.75f, 1));
    ASSERT_EQ(c.draws.count, 2u);

    const SurfaceDraw& plain = drawOf(c, 0);
    EXPECT_EQ(plain.mesh, &cube);
    EXPECT_EQ(plain.meshVersion, cube.version());
    EXPECT_EQ(plain.indices.indexCount, cube.indices().size());
    EXPECT_EQ(plain.instanceCount, 1);
    EXPECT_EQ(d.matrices[plain.firstMatrix], glm::translate(glm::mat4(1), glm::vec3(1, 2, 3)));
    EXPECT_EQ(plain.shader, 0u) << "without a material: the lit shader";
    EXPECT_EQ(value(plain, "uColor"), glm::vec4(1)) << "white";
    EXPECT_EQ(value(plain, "uBaseMapScaleOffset"), glm::vec4(1, 1, 0, 0));
    EXPECT_EQ(value(plain, "uEmission"), glm::vec4(0));
    EXPECT_EQ(plain.textures[0].source, Source::White);

    const SurfaceDraw& melting = drawOf(c, 1);
    EXPECT_EQ(surfaceShaders()[melting.shader].name, Shader::kDissolve);
    EXPECT_EQ(value(melting, "uColor"), glm::vec4(0, 0, 1, 0.5f));
    EXPECT_EQ(value(melting, "uCutoffHeight").x, 0.75f);
    EXPECT_EQ(value(melting, "uNoiseStrength").x, 0.25f);
    // Scale and offset share one vector: the scale (2, 3) in x and y, the offset (0.5, 0) in z and
    // w.
    EXPECT_EQ(value(melting, "uBaseMapScaleOffset"), glm::vec4(2, 3, 0.5f, 0));
    EXPECT_EQ(value(melting, "uEmission"), glm::vec4(0)) << "emission waits for its keyword";
    EXPECT_EQ(melting.textures[0], (TextureBinding{Source::Texels, texture.get(), 2}));

    // The colour was set from the start, but it reaches the uniform only with this keyword. Its
    // alpha of 1 is not passed on: the fourth component stays 0.
    dissolve.enableKeyword("_EMISSION");
    EXPECT_EQ(value(drawOf(describe().cameras[0], 1), "uEmission"), glm::vec4(0.1f, 0.2f, 0.3f, 0));
}

TEST_F(FrameDescriptionTest, ARenderTextureIsATargetToOtherCamerasAndBlackToItsOwn) {
    RenderTexture view(32, 16);
    Material shows("Shows");
    // The texture lives on the stack, so the shared pointer gets a deleter that does nothing; the
    // default one would try to delete a local variable.
    shows.setMainTexture(std::shared_ptr<Texture>(&view, [](Texture*) {}));
    shape("Doorway", &shows);
    Camera& screen = camera("Screen");
    Camera& portal = camera("Portal");
    portal.setTargetTexture(&view);
    portal.rect = {0, 0, 0.5f, 1};

    const FrameDescription& d = describe();
    ASSERT_EQ(d.targets.size(), 1u);
    EXPECT_EQ(d.targets[0], (RenderTargetDescription{&view, 32, 16}));
    ASSERT_EQ(d.cameras.size(), 2u);
    EXPECT_EQ(d.cameras[0].target, 0) << "the camera with a target first";
    // Half of the texture's width of 32 gives 16, at its full height of 16; the 200 x 100 screen
    // plays no part.
    EXPECT_EQ(d.cameras[0].pixelRect, glm::ivec4(0, 0, 16, 16)) << "in the texture's pixels";
    // A texture cannot be sampled reliably while it is being drawn into, so the camera that
    // renders to it sees black in its place.
    EXPECT_EQ(drawOf(d.cameras[0], 0).textures[0].source, Source::Black);
    EXPECT_EQ(d.cameras[1].target, -1);
    EXPECT_EQ(drawOf(d.cameras[1], 0).textures[0], (TextureBinding{Source::Target, nullptr, 0, 0}));

    // A width of 0 removes the screen camera from the description and leaves only the portal.
    screen.rect = {0, 0, 0, 1};
    EXPECT_EQ(describe().cameras.size(), 1u) << "a camera with no pixels draws nothing";
}

TEST_F(FrameDescriptionTest, InstancedDrawsAndDebugLinesShowInEveryCameraImmediateLinesInTheirOwn) {
    camera("First");
    camera("Second");
    Material blue("Blue");
    const glm::mat4 matrices[] = {glm::translate(glm::mat4(1), glm::vec3(1, 0, 0)),
                                  glm::translate(glm::mat4(1), glm::vec3(2, 0, 0))};
    auto& after = object("Lines").addComponent<Drawer>();
    after.draw = [&](DrawList& gl) {
        if (gl.lines().empty()) {  // after the first camera only
            gl.begin(PrimitiveMode::Lines);
            gl.color({1, 0, 0, 1});
            gl.vertex3(0, 0, 0);
            gl.color({0, 1, 0, 1});
            gl.vertex3(1, 0, 0);
            gl.end();
        }
    };
    // The frame is run by hand here because describe() would start another one after the calls
    // below, and that would clear the instanced draw before it was described.
    frames(1);
    engine.draws().drawMeshInstanced(cube, 0, blue, matrices, 2);
    engine.draws().debugLine({0, 1, 0}, {0, 2, 0}, {0, 0, 1, 1}, 1.0f);
    describeFrame(engine.draws(), 200, 100, frame);

    ASSERT_EQ(frame.cameras.size(), 2u);
    for (const CameraDescription& c : frame.cameras) {
        // The scene has no mesh renderers, so the single draw in each camera is the instanced one.
        ASSERT_EQ(c.draws.count, 1u);
        const SurfaceDraw& d = drawOf(c, 0);
        EXPECT_EQ(d.instanceCount, 2);
        // The matrices of one draw lie next to each other from firstMatrix on, so the second
        // instance is at + 1.
        EXPECT_EQ(frame.matrices[d.firstMatrix + 1], matrices[1]);
    }
    const auto vertices = [&](const RecordRange& run) {
        return std::vector<ColouredVertex>(frame.vertices.begin() + run.first,
                                           frame.vertices.begin() + run.first + run.count);
    };
    // A segment becomes two vertices. A debug line has one colour for both ends and follows the
    // camera's own lines, so the first camera has four vertices and the second two.
    const ColouredVertex debugFrom{{0, 1, 0}, {0, 0, 1, 1}}, debugTo{{0, 2, 0}, {0, 0, 1, 1}};
    EXPECT_THAT(vertices(frame.cameras[0].lineVertices),
                ::testing::ElementsAre(ColouredVertex{{0, 0, 0}, {1, 0, 0, 1}},
                                       ColouredVertex{{1, 0, 0}, {0, 1, 0, 1}}, debugFrom, debugTo))
        << "the first camera's line shades from its first colour to its second";
    EXPECT_THAT(vertices(frame.cameras[1].lineVertices),
                ::testing::ElementsAre(debugFrom, debugTo));
}

TEST_F(FrameDescriptionTest, TheSameFrameDescribesTheSameAndAChangeShowsWhereItIs) {
    camera("Eye");
    Material moon("Moon", Shader::find(Shader::kMoonPhase));
    moon.setVector("Vector3_BB28AB1D", {1, 0, 0, 0});
    shape("Moon", &moon);
    // Has to be a copy: describe() returns a reference to the fixture's frame, and a reference
    // kept here would be compared with itself.
    const FrameDescription first = describe();
    // Another frame runs in this call, so equality also shows that nothing in the description
    // depends on the time or the frame number.
    EXPECT_EQ(describe(), first);

    moon.setVector("Vector3_BB28AB1D", {-1, 0, 0, 0});
    const FrameDescription turned = describe();
    EXPECT_NE(turned, first);
    EXPECT_EQ(value(drawOf(turned.cameras[0], 0), "uSunDirection"), glm::vec4(-1, 0, 0, 0));

    // Read before the change, since setUV raises the version by one even when it is given an empty
    // list.
    const std::uint64_t version = cube.version();
    cube.setUV({});
    EXPECT_EQ(drawOf(describe().cameras[0], 0).meshVersion, version + 1)
        << "a changed mesh is named with its new version";
}

}  // namespace
}  // namespace arl::testing
