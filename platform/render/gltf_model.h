#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/engine_object.h"
#include "platform/render/mesh.h"

namespace arl {

class Material;
class Texture;

// The meshes and materials of a glTF 2.0 file (.gltf text with its buffers embedded or
// beside it, or .glb), as the engine draws them:
// - each mesh becomes one Mesh with a sub-mesh per primitive, in order; primitives are
//   triangles, with positions, and optionally normals and the first texture coordinates.
//   Normals are kept only when every primitive has them (a mesh has them for all its
//   vertices or none). Texture coordinates count v from the bottom, as the engine does;
// - each material becomes a Material: "baseColorFactor" is "_Color", "baseColorTexture"
//   the "_BaseMap" texture, a non-black "emissiveFactor" "_EmissionColor" with the
//   "_EMISSION" keyword;
// - node transforms are not applied: a mesh stays in its own space, and the object that
//   draws it places it, as it does any other mesh.
// Names are the file's; an unnamed mesh or material, or one whose name an earlier one
// took, is known by its index ("2").
struct GltfMeshData {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;

    // Gives `mesh` this geometry.
    void fill(Mesh& mesh) const;
};

struct GltfMaterialData {
    std::string name;
    glm::vec4 color{1.0f};
    std::shared_ptr<Texture> baseMap;  // shared by the materials that use the picture
    glm::vec3 emission{0.0f};

    // Gives `material` these properties.
    void fill(Material& material) const;
};

struct GltfData {
    std::vector<GltfMeshData> meshes;
    std::vector<GltfMaterialData> materials;
};

// The bytes of a file the model names by a relative URI (a buffer or a picture beside
// it), or nothing when there is no such file.
using GltfFileReader = std::function<std::optional<std::string>(const std::string& uri)>;

struct GltfReadResult {
    std::optional<GltfData> data;
    std::string error;  // what is wrong when there is no data
};

// Reads a model from bytes (a .glb when they start with its magic, else glTF text). Any
// bytes: a fault gives no data and a message, never a throw.
GltfReadResult readGltf(std::string_view bytes, const GltfFileReader& readFile);

// A model file read into the engine's assets: the names of its meshes and materials,
// each an asset of its own (docs/content.md).
class Model : public EngineObject {
public:
    static constexpr std::string_view kTypeName = "Model";

    Model(std::string name, std::vector<std::string> meshes, std::vector<std::string> materials)
        : name_(std::move(name)), meshes_(std::move(meshes)), materials_(std::move(materials)) {}

    const std::string& name() const { return name_; }
    const std::vector<std::string>& meshes() const { return meshes_; }
    const std::vector<std::string>& materials() const { return materials_; }

private:
    std::string name_;
    std::vector<std::string> meshes_;
    std::vector<std::string> materials_;
};

}  // namespace arl
