/*
 * Reads glTF models through the content folder and checks that a scene can name the meshes and
 * materials inside them as "file#meshes/name" and "file#materials/name". The fixture builds one
 * triangle model in memory and stores it in both forms, text with a separate buffer and a single
 * binary file. Some tests read a scene and look at the components or the faults; the others run
 * the check over the same map of files, which covers models whether or not a scene uses them. Each
 * test changes `files` before a folder or source is made from it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/content/content_check.h"
#include "platform/render/gltf_model.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "support/gltf_builder.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A model of one mesh "Tri" and one material "Red", its buffer beside it in "tri.bin".
GltfBuilder triangle() {
    GltfBuilder b;
    // Nine floats taken three at a time make the three corners of the triangle; the index that
    // comes back is what the POSITION attribute refers to.
    const int positions = b.floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, 3);
    b.mesh("Tri", {{{"attributes", {{"POSITION", positions}}}}});
    b.material({{"name", "Red"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}});
    return b;
}

class ModelContent : public ContentTest {
protected:
    ModelContent() {
        const GltfBuilder b = triangle();
        // The buffer's name is relative to the model's own folder, so "parts/tri.bin" leads to
        // assets/models/parts/tri.bin on the next line.
        files["assets/models/tri.gltf"] = b.withBuffer("parts/tri.bin");
        files["assets/models/parts/tri.bin"] = b.buffer;
        // The binary form carries its buffer inside, so it still reads when tri.bin is taken away.
        files["assets/models/tri.glb"] = b.glb();
    }
    void sceneNaming(const std::string& mesh, const std::string& material) {
        // In a fmt string "{{" and "}}" stand for single braces; only the two "{}" are filled in.
        // The mesh comes before the material, which is the order the tests expect their faults in.
        files["scenes/S.json"] = fmt::format(R"({{"objects": [{{"name": "Shape", "components": [
  {{"type": "MeshFilter", "mesh": "{}"}},
  {{"type": "MeshRenderer", "material": "{}"}}]}}]}})",
                                             mesh, material);
    }
};

TEST_F(ModelContent, AModelsMeshesAndMaterialsAreAssetsByPathFromEitherForm) {
    for (const std::string model : {"models/tri.gltf", "models/tri.glb"}) {
        SCOPED_TRACE(model);
        sceneNaming(model + "#meshes/Tri", model + "#materials/Red");
        // A new engine and folder for each form, so that nothing loaded from the .gltf can answer
        // for the .glb.
        Engine fresh;
        ContentFolder content(fresh, testTypes(), std::make_shared<MemorySource>(files));
        ContentErrors faults;
        Scene scene(fresh, fresh.lifecycle(), "S", 0);
        const auto build = content.readBuild(faults);
        ASSERT_TRUE(build);
        ASSERT_TRUE(content.readScene(build->front(), scene, faults)) << faults.summary();
        SceneObject* shape = scene.find("Shape", false);
        const Mesh* mesh = shape->getComponent<MeshFilter>()->mesh();
        ASSERT_NE(mesh, nullptr);
        // The mesh goes by its name in the model, not by the asset path that found it.
        EXPECT_EQ(mesh->name(), "Tri");
        EXPECT_EQ(mesh->vertices().size(), 3u);
        const Material* red = shape->getComponent<MeshRenderer>()->sharedMaterial();
        ASSERT_NE(red, nullptr);
        EXPECT_EQ(red->getColor("_Color"), glm::vec4(1, 0, 0, 1));
        // The bare file path is an asset as well, of kind "Model"; the part after "#" selects
        // something inside it.
        EXPECT_EQ(content.assetKind(model), "Model");
        EXPECT_EQ(content.assetKind(model + "#meshes/Tri"), "Mesh");
        EXPECT_THAT(fresh.assets().find<Model>(model)->meshes(), ElementsAre("Tri"));
    }
}

TEST_F(ModelContent, AnUnknownMeshOrMaterialNamesTheNearestInItsModel) {
    // Both names are wrong in one read: the bad mesh must not stop the reader from reaching the
    // material.
    sceneNaming("models/tri.gltf#meshes/Tr", "models/tri.gltf#materials/Rex");
    Scene scene(engine, engine.lifecycle(), "S", 0);
    EXPECT_FALSE(readS(scene));
    EXPECT_THAT(texts(errors),
                ElementsAre(HasSubstr("mesh: asset \"models/tri.gltf#meshes/Tr\" does not exist; "
                                      "did you mean \"models/tri.gltf#meshes/Tri\"?"),
                            HasSubstr("material: asset \"models/tri.gltf#materials/Rex\" does not "
                                      "exist; did you mean \"models/tri.gltf#materials/Red\"?")));
}

TEST_F(ModelContent, AMeshWhereAMaterialIsWantedIsAFault) {
    sceneNaming("models/tri.gltf#materials/Red", "models/tri.gltf#meshes/Tri");
    Scene scene(engine, engine.lifecycle(), "S", 0);
    EXPECT_FALSE(readS(scene));
    EXPECT_THAT(texts(errors),
                ElementsAre(HasSubstr("asset \"models/tri.gltf#materials/Red\" is a Material, "
                                      "not a Mesh"),
                            HasSubstr("asset \"models/tri.gltf#meshes/Tri\" is a Mesh, not a "
                                      "Material")));
}

TEST_F(ModelContent, CheckReportsEachBadModelWithItsFileAndTheReadersMessage) {
    // Only tri.gltf needs this file, so of the two triangle models it alone turns bad.
    files.erase("assets/models/parts/tri.bin");
    files["assets/models/junk.glb"] = "glTF, then nothing a model holds";
    GltfBuilder past = triangle();
    // The buffer holds 3 positions of 12 bytes, 36 in all, while 50 of them would take 600.
    past.json["accessors"][0]["count"] = 50;
    files["assets/models/past.gltf"] = past.text();
    files["scenes/S.json"] =
        R"({"objects": [{"name": "Shape", "components": [{"type": "MeshFilter", "mesh": "models/past.gltf#meshes/Tri"}]}]})";
    const CheckReport report = checkContent(testTypes(), std::make_shared<MemorySource>(files));
    EXPECT_EQ(report.assets, 5);  // the clip and the four model files
    // Asset faults come first, in path order, then the scene's. The broken past.gltf shows up
    // twice: once for itself and once where the scene refers to it.
    EXPECT_THAT(
        texts(report.errors),
        ElementsAre("assets/models/junk.glb: Invalid glTF binary.",
                    "assets/models/past.gltf: mesh \"Tri\": accessor 0 runs past buffer view 0",
                    "assets/models/tri.gltf: File not found : parts/tri.bin",
                    HasSubstr("scenes/S.json:1: objects[0].components[0].mesh: asset "
                              "\"models/past.gltf#meshes/Tri\" could not be read")));
}

TEST_F(ModelContent, AModelNamesNoFileOutsideItsFolder) {
    const GltfBuilder b = triangle();
    // From assets/models this leads to assets/tri.bin, which the next line provides, so the fault
    // comes from leaving the folder and not from a file that is absent.
    files["assets/models/up.gltf"] = b.withBuffer("../tri.bin");
    files["assets/tri.bin"] = b.buffer;
    // build.json lists the scene "S"; an empty scene file keeps the model's fault the only one.
    files["scenes/S.json"] = R"({"objects": []})";
    const CheckReport report = checkContent(testTypes(), std::make_shared<MemorySource>(files));
    EXPECT_THAT(texts(report.errors),
                ElementsAre("assets/models/up.gltf: File not found : ../tri.bin"));
}

}  // namespace
}  // namespace arl::testing
