#include <gtest/gtest.h>

#include <string>

#include "platform/render/camera.h"
#include "platform/render/gltf_model.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "support/gl_picture.h"
#include "support/gltf_builder.h"

namespace arl::testing {
namespace {

// A unit square facing a camera on its -z side, in two primitives: the left half's normals
// lean up towards the light, the right half's point down, away from it. Its material
// shows the red-over-green picture over the whole square.
GltfBuilder litSquare() {
    GltfBuilder b;
    nlohmann::json primitives = nlohmann::json::array();
    for (const float left : {-0.5f, 0.0f}) {
        const float right = left + 0.5f;
        const float ny = left < 0 ? 0.7f : -1.0f;
        const float nz = left < 0 ? -0.7f : 0.0f;
        const int positions =
            b.floats({left, -0.5f, 0, right, -0.5f, 0, right, 0.5f, 0, left, 0.5f, 0}, 3);
        const int normals = b.floats({0, ny, nz, 0, ny, nz, 0, ny, nz, 0, ny, nz}, 3);
        const int uv = b.floats({0, 1, 1, 1, 1, 0, 0, 0}, 2);
        primitives.push_back(
            {{"attributes", {{"POSITION", positions}, {"NORMAL", normals}, {"TEXCOORD_0", uv}}},
             {"indices", b.indices({0, 2, 1, 0, 3, 2}, GltfBuilder::kUnsignedShort)},
             {"material", 0}});
    }
    b.mesh("Square", primitives);
    b.material(
        {{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", b.texture(kRedOverGreen)}}}}}});
    return b;
}

using GlModel = GlPictureTest;

TEST_F(GlModel, AModelDrawsWithItsOwnNormalsAndTexture) {
    SceneObject& eye = object("Camera");
    eye.transform().setPosition({0, 0, -1});
    eye.addComponent<Camera>();

    const GltfReadResult read = readGltf(
        litSquare().text(), [](const std::string&) { return std::optional<std::string>(); });
    ASSERT_TRUE(read.data) << read.error;
    Mesh mesh("Square");
    read.data->meshes[0].fill(mesh);
    Material surface("Surface");
    read.data->materials[0].fill(surface);
    SceneObject& square = object("Square");
    square.addComponent<MeshFilter>().setMesh(&mesh);
    square.addComponent<MeshRenderer>().setSharedMaterial(&surface);

    const Picture picture = snap();
    auto at = [&](int x, int y) {
        const std::uint8_t* p = picture.pixel(x, y);
        return glm::ivec3(p[0], p[1], p[2]);
    };
    // Rows count from the bottom: y 70 is the square's upper half, y 26 its lower one.
    const glm::ivec3 litTop = at(30, 70), litBottom = at(30, 26), darkTop = at(66, 70);
    EXPECT_GT(litTop.x, 150) << "the picture's top is red";
    EXPECT_LT(litTop.y, 20);
    EXPECT_GT(litBottom.y, 150) << "and its bottom green";
    EXPECT_LT(litBottom.x, 20);
    EXPECT_NEAR(darkTop.x, 77, 6) << "normals turned from the light leave the ambient part";
    EXPECT_GT(litTop.x, darkTop.x + 60);
}

}  // namespace
}  // namespace arl::testing
