/*
 * Checks and stores triangle geometry, and generates a small set of stock shapes. A shape's name
 * is looked up in a table whose entry points to a function that fills a Builder with vertices,
 * indices and texture coordinates; these lists then move into a Mesh through the same checked
 * setters other callers use. Each setter validates before it stores, throws std::invalid_argument
 * on a mismatch and raises the mesh's version on success. Vertices have to be set before
 * per-vertex data, which is checked against their count. Stock shapes come either as a fresh mesh
 * the caller owns or as one kept in the asset store and found again on later requests.
 */
#include "platform/render/mesh.h"

#include <array>
#include <numbers>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/assets/asset_store.h"

namespace arl {

namespace {

// Describes the first faulty sub-mesh, or returns an empty string when there is none. An empty
// list passes, and overlaps between sub-meshes are not looked for.
std::string subMeshFault(std::size_t indexCount, const std::vector<SubMesh>& subMeshes) {
    for (std::size_t s = 0; s < subMeshes.size(); ++s) {
        const SubMesh& sub = subMeshes[s];
        if (sub.indexCount % 3 != 0)
            return fmt::format("sub-mesh {} has {} indices, not a whole number of triangles", s,
                               sub.indexCount);
        // Added in 64 bits so that a large start cannot wrap: 4294967295 + 3 would be 2 in 32 bits
        // and pass as in range.
        if (std::uint64_t{sub.indexStart} + sub.indexCount > indexCount)
            return fmt::format("sub-mesh {} runs to index {}, but there are {} indices", s,
                               std::uint64_t{sub.indexStart} + sub.indexCount, indexCount);
    }
    return {};
}

// Triangles wind counter-clockwise seen from outside: a face's front is (b - a) x (c - a).
class Builder {
public:
    // A quad from `corner` along `u` then `v`; its front faces u x v. The texture runs
    // along u and v unless `flipV` turns it upside down.
    void quad(glm::vec3 corner, glm::vec3 u, glm::vec3 v, bool flipV = false) {
        // Taken before the insert, so it is the index of this quad's first corner. For a cube's
        // second face it is 4, giving triangles 4, 5, 6 and 4, 6, 7.
        const auto first = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {corner, corner + u, corner + u + v, corner + v});
        // The starting corner gets v = 1 when flipped. buildQuad needs this because it starts at
        // the top left and runs downwards.
        const float v0 = flipV ? 1.0f : 0.0f;
        const float v1 = 1.0f - v0;
        uv.insert(uv.end(), {{0.0f, v0}, {1.0f, v0}, {1.0f, v1}, {0.0f, v1}});
        triangle(first, first + 1, first + 2);
        triangle(first, first + 2, first + 3);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.insert(indices.end(), {a, b, c});
    }

    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<glm::vec2> uv;
};

// A unit cube about the origin.
void buildCube(Builder& b) {
    struct Face {
        glm::vec3 u, v;
    };
    // The order of u and v matters: u x v must point outwards, or the face winds the wrong way.
    constexpr std::array<Face, 6> faces{{
        {{0, 1, 0}, {0, 0, 1}},  // +x
        {{0, 0, 1}, {0, 1, 0}},  // -x
        {{0, 0, 1}, {1, 0, 0}},  // +y
        {{1, 0, 0}, {0, 0, 1}},  // -y
        {{1, 0, 0}, {0, 1, 0}},  // +z
        {{0, 1, 0}, {1, 0, 0}},  // -z
    }};
    for (const Face& f : faces) {
        const glm::vec3 normal = glm::cross(f.u, f.v);
        // Half the normal reaches the face, and half of u and v steps back to its corner. For +x
        // that is (0.5, -0.5, -0.5), and the opposite corner is (0.5, 0.5, 0.5).
        b.quad(0.5f * (normal - f.u - f.v), f.u, f.v);
    }
}

// A sphere of radius 0.5 in rings of latitude from the top, without the empty triangles
// at the poles.
void buildSphere(Builder& b) {
    constexpr int kRings = 16;
    constexpr int kSegments = 24;
    constexpr float pi = std::numbers::pi_v<float>;
    for (int r = 0; r <= kRings; ++r) {
        const float theta = pi * static_cast<float>(r) / kRings;
        // Runs one past the last segment: the first and last vertices of a ring share a place but
        // need u = 0 and u = 1, or the texture would run backwards across the seam.
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = 2.0f * pi * static_cast<float>(s) / kSegments;
            b.vertices.push_back(0.5f * glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta),
                                                  std::sin(theta) * std::sin(phi)));
            b.uv.emplace_back(static_cast<float>(s) / kSegments,
                              1.0f - static_cast<float>(r) / kRings);
        }
    }
    for (std::uint32_t r = 0; r < kRings; ++r) {
        for (std::uint32_t s = 0; s < kSegments; ++s) {
            // A ring holds 25 vertices, so ring 1 starts at index 25 and the vertex below it is
            // 50.
            const std::uint32_t a = r * (kSegments + 1) + s;
            const std::uint32_t below = a + kSegments + 1;
            // In the top ring a and a + 1 are both at the pole, so this triangle would have no
            // area; in the bottom ring the same holds for below and below + 1.
            if (r != 0) b.triangle(a, a + 1, below + 1);
            if (r != kRings - 1) b.triangle(a, below + 1, below);
        }
    }
}

// A unit square in the x-y plane about the origin, facing -z: towards a camera in front
// of it, which sees the texture upright.
void buildQuad(Builder& b) { b.quad({-0.5f, 0.5f, 0.0f}, {1, 0, 0}, {0, -1, 0}, true); }

// Ten by ten units in the x-z plane about the origin, facing up, in one-unit cells.
void buildPlane(Builder& b) {
    constexpr std::uint32_t kCells = 10;
    constexpr std::uint32_t kRow = kCells + 1;
    for (std::uint32_t z = 0; z <= kCells; ++z) {
        for (std::uint32_t x = 0; x <= kCells; ++x) {
            b.vertices.emplace_back(static_cast<float>(x) - 5.0f, 0.0f,
                                    static_cast<float>(z) - 5.0f);
            b.uv.emplace_back(static_cast<float>(x) / kCells, static_cast<float>(z) / kCells);
        }
    }
    for (std::uint32_t z = 0; z < kCells; ++z) {
        for (std::uint32_t x = 0; x < kCells; ++x) {
            const std::uint32_t a = z * kRow + x;
            // Going along +z before +x makes the front face +y. The first cell gives 0, 11, 12 and
            // then 0, 12, 1.
            b.triangle(a, a + kRow, a + kRow + 1);
            b.triangle(a, a + kRow + 1, a + 1);
        }
    }
}

struct Primitive {
    std::string_view name;
    void (*build)(Builder&);
};
constexpr std::array<Primitive, 4> kPrimitives{{
    {"Cube", buildCube},
    {"Sphere", buildSphere},
    {"Quad", buildQuad},
    {"Plane", buildPlane},
}};
// Derived from kPrimitives at compile time, so a shape added there is listed too. Its static
// storage keeps the span from primitiveNames() valid.
constexpr auto kPrimitiveNames = [] {
    std::array<std::string_view, kPrimitives.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kPrimitives[i].name;
    return names;
}();

const Primitive* findPrimitive(std::string_view name) {
    for (const Primitive& p : kPrimitives)
        if (p.name == name) return &p;
    return nullptr;
}

void build(const Primitive& primitive, Mesh& mesh) {
    Builder b;
    primitive.build(b);
    // Must come before setUV, which would reject the coordinates while the mesh still has no
    // vertices.
    mesh.setGeometry(std::move(b.vertices), std::move(b.indices));
    mesh.setUV(std::move(b.uv));
}

}  // namespace

// Returns the first fault found, or an empty string. No indices at all is accepted.
std::string Mesh::geometryFault(std::size_t vertexCount, const std::vector<std::uint32_t>& indices,
                                const std::vector<SubMesh>& subMeshes) {
    if (indices.size() % 3 != 0)
        return fmt::format("{} indices are not a whole number of triangles", indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertexCount)
            return fmt::format("index {} is {}, but there are {} vertices", i, indices[i],
                               vertexCount);
    return subMeshFault(indices.size(), subMeshes);
}

void Mesh::setGeometry(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices,
                       std::vector<SubMesh> subMeshes) {
    // Checked before any member changes, so a throw leaves the mesh as it was.
    if (const std::string fault = geometryFault(vertices.size(), indices, subMeshes);
        !fault.empty())
        throw std::invalid_argument(fmt::format("mesh \"{}\": {}", name_, fault));
    // Without sub-meshes given, one covers everything: 36 indices give {0, 36}.
    if (subMeshes.empty()) subMeshes.push_back({0, static_cast<std::uint32_t>(indices.size())});
    // Per-vertex data cannot fit a different vertex count. With an equal count it is kept, even if
    // the positions moved, so a caller that reshapes the mesh must set new normals itself.
    if (vertices.size() != vertices_.size()) {
        uv_.clear();
        normals_.clear();
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    subMeshes_ = std::move(subMeshes);
    ++version_;
}

void Mesh::checkPerVertex(std::size_t count, std::string_view what) const {
    // Zero is allowed: an empty list removes the data.
    if (count != 0 && count != vertices_.size())
        throw std::invalid_argument(fmt::format("mesh \"{}\": {} {} for {} vertices", name_, count,
                                                what, vertices_.size()));
}

void Mesh::setUV(std::vector<glm::vec2> uv) {
    checkPerVertex(uv.size(), "texture coordinates");
    uv_ = std::move(uv);
    ++version_;
}

void Mesh::setNormals(std::vector<glm::vec3> normals) {
    checkPerVertex(normals.size(), "normals");
    normals_ = std::move(normals);
    ++version_;
}

std::span<const std::string_view> Mesh::primitiveNames() { return kPrimitiveNames; }

std::unique_ptr<Mesh> Mesh::makePrimitive(std::string_view name) {
    const Primitive* primitive = findPrimitive(name);
    // An unknown name gives null, not a throw; names match exactly, including case.
    if (!primitive) return nullptr;
    auto mesh = std::make_unique<Mesh>(std::string(name));
    build(*primitive, *mesh);
    return mesh;
}

Mesh* builtinMesh(AssetStore& assets, std::string_view name) {
    const std::string path = fmt::format("{}{}", kBuiltinMeshPrefix, name);
    // A mesh made earlier is returned as it is, so its users share one object and see each other's
    // changes.
    if (auto* made = dynamic_cast<Mesh*>(assets.findMade(path))) return made;
    const Primitive* primitive = findPrimitive(name);
    // Tested before the add, so an unknown name leaves nothing in the store.
    if (!primitive) return nullptr;
    Mesh& mesh = assets.add<Mesh>(path, std::string(name));
    build(*primitive, mesh);
    return &mesh;
}

void MeshFilter::describe(Reflector& r) { r("mesh", mesh_); }

}  // namespace arl
