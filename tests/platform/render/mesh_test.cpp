/*
 * Checks triangle meshes from both ends: geometry set directly in code, and geometry read from
 * JSON content. Parameterised cases build each built-in shape and test its counts and winding.
 * Plain tests give a three-vertex mesh good and bad data, where a refused call throws
 * std::invalid_argument and leaves the mesh as it was. The content tests go through readAsset or a
 * scene read instead, and there a fault arrives as text in errors. Expected messages are spelled
 * out here, so rewording one means editing its case too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include <glm/geometric.hpp>

#include "../content/content_fixture.h"
#include "platform/assets/asset_store.h"
#include "platform/core/scene.h"
#include "platform/render/mesh.h"
#include "support/case_names.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The name is both the argument to makePrimitive and the name the finished mesh must report.
struct PrimitiveCase {
    std::string name;
    std::size_t vertices;
    std::size_t triangles;
    // The way every triangle faces; none for a closed shape, whose triangles face out.
    std::optional<glm::vec3> facing;
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, AreWholeTrianglesThatFaceOutwards) {
    const PrimitiveCase& c = GetParam();
    const auto mesh = Mesh::makePrimitive(c.name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name(), c.name);
    EXPECT_EQ(mesh->vertices().size(), c.vertices);
    // Stops the test on a mismatch, because the loop below reads 3 * triangles indices and would
    // run past the end of a shorter list.
    ASSERT_EQ(mesh->indices().size(), 3 * c.triangles);
    ASSERT_EQ(mesh->subMeshCount(), 1);
    EXPECT_EQ(mesh->subMeshes()[0].indexCount, mesh->indices().size());
    const auto& v = mesh->vertices();
    const auto& idx = mesh->indices();
    for (std::size_t t = 0; t < c.triangles; ++t) {
        const glm::vec3 a = v[idx[3 * t]], b = v[idx[3 * t + 1]], d = v[idx[3 * t + 2]];
        // The cross product of two edges taken in index order points to the triangle's front;
        // swapping any two of its indices turns it round.
        const glm::vec3 front = glm::cross(b - a, d - a);
        // The length is twice the triangle's area, so a triangle with two corners in one place
        // fails here, before its direction is tested.
        ASSERT_GT(glm::length(front), 1e-6f) << "triangle " << t << " is empty";
        // Without a given facing, the triangle's centre stands for the outward direction. That
        // holds only for a shape closed around the origin, so one placed elsewhere needs another
        // test.
        const glm::vec3 out = c.facing.value_or((a + b + d) / 3.0f);
        EXPECT_GT(glm::dot(front, out), 0.0f) << "triangle " << t << " faces inwards";
    }
}

// The sphere's 17 by 25 vertices span 16 bands of 24 quads, 768 triangles; leaving out one
// collapsed triangle per quad in the two pole bands removes 48, giving 24 * 30 = 720. The plane's
// 121 vertices are 11 by 11, hence 10 by 10 squares of two triangles.
INSTANTIATE_TEST_SUITE_P(Mesh, Primitives,
                         ::testing::Values(PrimitiveCase{"Cube", 24, 12, std::nullopt},
                                           PrimitiveCase{"Sphere", 17 * 25, 24 * 30, std::nullopt},
                                           PrimitiveCase{"Quad", 4, 2, glm::vec3(0, 0, -1)},
                                           PrimitiveCase{"Plane", 121, 200, glm::vec3(0, 1, 0)}),
                         CaseName());

TEST(Mesh, BuiltinPrimitivesAreAssetsMadeOnceAndUnknownNamesAreNone) {
    AssetStore assets;
    Mesh* cube = builtinMesh(assets, "Cube");
    ASSERT_NE(cube, nullptr);
    // The same pointer must come back, so users of one built-in share a single mesh held by the
    // store.
    EXPECT_EQ(builtinMesh(assets, "Cube"), cube);
    EXPECT_EQ(assets.find<Mesh>("Builtin/Cube"), cube);
    EXPECT_EQ(builtinMesh(assets, "Cylinder"), nullptr);
    // Names match by exact case.
    EXPECT_EQ(Mesh::makePrimitive("cube"), nullptr);
    EXPECT_THAT(Mesh::primitiveNames(), ElementsAre("Cube", "Sphere", "Quad", "Plane"));
}

TEST(Mesh, PrimitivesHaveTextureCoordinatesInTheUnitSquareAndOddCountsAreRefused) {
    for (std::string_view name : Mesh::primitiveNames()) {
        const auto mesh = Mesh::makePrimitive(name);
        ASSERT_EQ(mesh->uv().size(), mesh->vertices().size()) << name;
        for (const glm::vec2& uv : mesh->uv()) {
            EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << name;
        }
    }
    // The quad is seen upright from the camera it faces: its top-left corner is v = 1.
    const auto quad = Mesh::makePrimitive("Quad");
    EXPECT_EQ(quad->vertices()[0], glm::vec3(-0.5f, 0.5f, 0.0f));
    EXPECT_EQ(quad->uv()[0], glm::vec2(0.0f, 1.0f));

    Mesh mesh("Tri");
    // Texture coordinates are counted against the vertices already set, so the geometry has to
    // come first.
    mesh.setGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    EXPECT_THAT(
        [&] {
            mesh.setUV({{0, 0}, {1, 0}});
        },
        ::testing::ThrowsMessage<std::invalid_argument>(
            HasSubstr("mesh \"Tri\": 2 texture coordinates for 3 vertices")));
    EXPECT_TRUE(mesh.uv().empty());
    mesh.setUV({{0, 0}, {1, 0}, {0, 1}});
    // Only the winding changes here. The vertex count is still three, so the coordinates still
    // pair up and stay.
    mesh.setGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 2, 1});
    EXPECT_EQ(mesh.uv().size(), 3u) << "kept for as many vertices";
    // Three coordinates cannot cover four vertices, so the old ones go and the caller has to set
    // new ones after such a change.
    mesh.setGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2});
    EXPECT_TRUE(mesh.uv().empty()) << "dropped for more";
}

// Normals follow the same rule as texture coordinates: one a vertex or none, kept across
// setGeometry only while the vertex count stays the same.
TEST(Mesh, NormalsAreOneAVertexOrNoneAndGoWithANewVertexCount) {
    Mesh mesh("Tri");
    mesh.setGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    EXPECT_THAT(
        [&] {
            mesh.setNormals({{0, 0, 1}});
        },
        ::testing::ThrowsMessage<std::invalid_argument>(
            HasSubstr("mesh \"Tri\": 1 normals for 3 vertices")));
    EXPECT_TRUE(mesh.normals().empty());
    mesh.setNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    mesh.setGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 2, 1});
    EXPECT_EQ(mesh.normals().size(), 3u) << "kept for as many vertices";
    mesh.setGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2});
    EXPECT_TRUE(mesh.normals().empty()) << "dropped for more";
}

TEST(Mesh, GeometryThatIsNotWholeTrianglesOfItsVerticesIsRefusedAndLeavesTheMeshAsItWas) {
    Mesh mesh("Tri");
    mesh.setGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    struct Case {
        std::vector<std::uint32_t> indices;
        std::vector<SubMesh> subMeshes;
        const char* fault;
    };
    // Three vertices allow indices 0 to 2, so a 3 at position 2 is refused. Sub-meshes are written
    // as start and count: {3, 3} ends at 3 + 3 = 6, past the three indices given.
    for (const Case& c : {
             Case{{0, 1}, {}, "mesh \"Tri\": 2 indices are not a whole number of triangles"},
             Case{{0, 1, 3}, {}, "mesh \"Tri\": index 2 is 3, but there are 3 vertices"},
             Case{{0, 1, 2}, {{0, 2}}, "sub-mesh 0 has 2 indices, not a whole number"},
             Case{{0, 1, 2}, {{0, 3}, {3, 3}}, "sub-mesh 1 runs to index 6, but there are 3"},
         }) {
        // Caught by hand so that the message can be compared, and so that an accepted case is
        // reported while the remaining ones still run.
        try {
            mesh.setGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, c.indices, c.subMeshes);
            ADD_FAILURE() << "accepted: " << c.fault;
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.fault));
        }
        // One mesh serves the whole loop, so a refused call must not have stored its indices
        // before throwing.
        EXPECT_THAT(mesh.indices(), ElementsAre(0u, 1u, 2u));
    }
}

TEST(Mesh, EachChangeToWhatIsDrawnCountsAVersionAndARefusedOneDoesNot) {
    Mesh mesh("Tri");
    EXPECT_EQ(mesh.version(), 0u);
    mesh.setGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    EXPECT_EQ(mesh.version(), 1u);
    mesh.setUV({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_EQ(mesh.version(), 2u);
    // The mesh had no normals before either: a version counts accepted calls, not differences in
    // the data.
    mesh.setNormals({});
    EXPECT_EQ(mesh.version(), 3u);
    // One vertex leaves indices 1 and 2 out of range, so this is refused and the version stays at
    // 3.
    EXPECT_THROW(mesh.setGeometry({{0, 0, 0}}, {0, 1, 2}), std::invalid_argument);
    EXPECT_THROW(mesh.setUV({{0, 0}}), std::invalid_argument);
    mesh.setName("Renamed");
    EXPECT_EQ(mesh.version(), 3u) << "nothing drawn changed";
}

class MeshContent : public ContentTest {};

TEST_F(MeshContent, AMeshAssetGivesItsGeometryAndSubMeshes) {
    const auto read = folder().readAsset("meshes/twin", R"({"kind": "Mesh",
  "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [1, 1, 0]],
  "indices": [0, 1, 2, 2, 1, 3],
  "subMeshes": [{"start": 0, "count": 3}, {"start": 3, "count": 3}]})",
                                         errors);
    EXPECT_THAT(texts(errors), ::testing::IsEmpty());
    // The cast gives null both when no asset was made and when it is of another type, so the next
    // check covers the two.
    auto* mesh = dynamic_cast<Mesh*>(read.asset);
    ASSERT_NE(mesh, nullptr);
    // The mesh takes its name from the last part of the asset's path.
    EXPECT_EQ(mesh->name(), "twin");
    EXPECT_EQ(mesh->vertices()[3], glm::vec3(1, 1, 0));
    ASSERT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->subMeshes()[1].indexStart, 3u);
}

// The members text is spliced into the JSON object after its kind, and fault is the complete
// message expected.
struct BadMesh {
    std::string name;
    std::string members;
    std::string fault;
};

// ContentTest already is a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class BadMeshes : public ContentTest, public ::testing::WithParamInterface<BadMesh> {};

TEST_P(BadMeshes, AreFaultsThatMakeNoAsset) {
    const auto read =
        folder().readAsset("meshes/bad", R"({"kind": "Mesh", )" + GetParam().members + "}", errors);
    EXPECT_EQ(read.asset, nullptr);
    // A refused mesh must not stay registered under its path, where a later lookup would find it.
    EXPECT_EQ(engine.assets().findMade("meshes/bad"), nullptr);
    // Exactly one fault is allowed, so a reader that goes on to report follow-up errors fails
    // here.
    EXPECT_THAT(texts(errors), ElementsAre(GetParam().fault));
}

// Each document is a single line, hence the 1 after the file name. Faults found in the geometry as
// a whole, sub-mesh ones included, are reported under indices, while a bad element is named by its
// position, as in indices[1].
INSTANTIATE_TEST_SUITE_P(
    MeshContent, BadMeshes,
    ::testing::Values(
        BadMesh{"NoIndices", R"("vertices": [[0, 0, 0]])",
                "assets/meshes/bad.json:1: a mesh needs \"vertices\" and \"indices\""},
        BadMesh{"NegativeIndex", R"("vertices": [[0, 0, 0]], "indices": [0, -1, 0])",
                "assets/meshes/bad.json:1: indices[1]: cannot be negative"},
        BadMesh{"IndexPastTheVertices", R"("vertices": [[0, 0, 0]], "indices": [0, 0, 1])",
                "assets/meshes/bad.json:1: indices: index 2 is 1, but there are 1 vertices"},
        BadMesh{"ShortVertex", R"("vertices": [[0, 0]], "indices": [])",
                "assets/meshes/bad.json:1: vertices[0]: expected 3 numbers"},
        BadMesh{
            "SubMeshPastTheIndices",
            R"("vertices": [[0, 0, 0]], "indices": [0, 0, 0], "subMeshes": [{"start": 3, "count": 3}])",
            "assets/meshes/bad.json:1: indices: sub-mesh 0 runs to index 6, but there are 3 "
            "indices"}),
    CaseName());

TEST_F(MeshContent, AMeshFilterNamesABuiltinOrAContentMesh) {
    files["assets/meshes/tri.json"] =
        R"({"kind": "Mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "indices": [0, 1, 2]})";
    files["scenes/S.json"] = R"({"objects": [
  {"name": "Box", "components": [{"type": "MeshFilter", "mesh": "Builtin/Cube"}]},
  {"name": "Tri", "components": [{"type": "MeshFilter", "mesh": "meshes/tri"}]},
  {"name": "Odd", "components": [{"type": "MeshFilter", "mesh": "Builtin/Cylinder"}]}
]})";
    Scene scene(engine, engine.lifecycle(), "S", 0);
    // One unknown mesh makes the read report failure, yet the other objects are still built, as
    // the lookups below rely on.
    EXPECT_FALSE(readS(scene));
    EXPECT_THAT(texts(errors),
                ElementsAre(HasSubstr("objects[2].components[0].mesh: asset \"Builtin/Cylinder\" "
                                      "does not exist")));
    // Compares pointers: the component must refer to the store's own cube, not to a copy.
    EXPECT_EQ(scene.find("Box", false)->getComponent<MeshFilter>()->mesh(),
              engine.assets().find<Mesh>("Builtin/Cube"));
    EXPECT_EQ(scene.find("Tri", false)->getComponent<MeshFilter>()->mesh()->name(), "tri");
}

}  // namespace
}  // namespace arl::testing
