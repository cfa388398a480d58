#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/engine_object.h"
#include "platform/core/ref.h"

namespace arl {

class AssetStore;

// A run of a mesh's indices drawn with one material: triangles, three indices each.
struct SubMesh {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;

    bool operator==(const SubMesh&) const = default;
};

// Geometry an object is drawn with: vertex positions, triangle indices into them, and the
// sub-meshes that split the indices between materials. Headless, nothing reads the
// geometry but the code that asks for it; the draw lists name the mesh they draw.
class Mesh : public EngineObject {
public:
    static constexpr std::string_view kTypeName = "Mesh";

    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Texture coordinates, one a vertex, or none (then every vertex samples (0, 0)). The
    // built-in primitives have them; new geometry with another vertex count drops them.
    const std::vector<glm::vec2>& uv() const { return uv_; }
    // Throws std::invalid_argument, the mesh unchanged, unless there is one a vertex or none.
    void setUV(std::vector<glm::vec2> uv);
    // Normals, one a vertex, or none (then the renderer gives each vertex the mean of its
    // triangles' faces); new geometry with another vertex count drops them.
    const std::vector<glm::vec3>& normals() const { return normals_; }
    // Throws std::invalid_argument, the mesh unchanged, unless there is one a vertex or none.
    void setNormals(std::vector<glm::vec3> normals);

    // Counts the changes to what is drawn (geometry, texture coordinates, normals), so a
    // render backend uploads the mesh again only when it has changed.
    std::uint64_t version() const { return version_; }

    // Replaces the geometry. No sub-meshes given means one over all the indices. Throws
    // std::invalid_argument, naming the mesh and what is wrong, when the index count or a
    // sub-mesh's run is not a whole number of triangles, an index names no vertex, or a
    // sub-mesh runs past the indices; the mesh is then unchanged.
    void setGeometry(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices,
                     std::vector<SubMesh> subMeshes = {});
    // What setGeometry would refuse in such geometry, or "" when it is sound; an empty
    // list of sub-meshes stands for one over all the indices.
    static std::string geometryFault(std::size_t vertexCount,
                                     const std::vector<std::uint32_t>& indices,
                                     const std::vector<SubMesh>& subMeshes);

    // The built-in primitives: "Cube", "Sphere", "Quad" and "Plane".
    static std::span<const std::string_view> primitiveNames();
    // A new mesh of the primitive `name`, or null when there is no such primitive.
    static std::unique_ptr<Mesh> makePrimitive(std::string_view name);

private:
    // Throws unless `count` values of `what` are one a vertex or none.
    void checkPerVertex(std::size_t count, std::string_view what) const;

    std::string name_;
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    std::vector<glm::vec2> uv_;
    std::vector<glm::vec3> normals_;
    std::uint64_t version_ = 0;
};

// The built-in primitives are assets under this prefix ("Builtin/Cube"), so content and
// code refer to them by path like any other mesh.
inline constexpr std::string_view kBuiltinMeshPrefix = "Builtin/";

// The built-in primitive `name` from `assets`, made on first use; null for an unknown name.
Mesh* builtinMesh(AssetStore& assets, std::string_view name);

// Names the mesh the renderer on its object draws. A renderer without one draws nothing.
class MeshFilter final : public Component {
public:
    static constexpr std::string_view kTypeName = "MeshFilter";

    // The mesh, or null when none is set or it is gone.
    Mesh* mesh() const { return mesh_.tryGet(); }
    void setMesh(Mesh* mesh) { mesh_ = mesh; }

    void describe(Reflector& r) override;

private:
    Ref<Mesh> mesh_;
};

}  // namespace arl
