/*
 * Keeps GL copies of textures, pictures and meshes in one map keyed by object address. A request
 * first goes to find, which returns a current upload or drops one whose object is gone; on a miss
 * the caller counts an upload and fills the entry. A texture with a new version refills its GL
 * object, while a mesh gets new buffers through replace. Uploads change the texture, buffer and
 * vertex array bindings, so callers must bind what they need afterwards.
 */
#include "platform/render/gl/gl_upload_cache.h"

#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/gl/gl_texture.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace arl::gl {

namespace {

// One vertex as the surface shaders read it.
struct SurfaceVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// A mesh's own normals when it has them; otherwise each vertex takes the area-weighted
// mean of its triangles' faces, which is the face itself for meshes that split their
// corners (the cube).
std::vector<SurfaceVertex> surfaceVertices(const Mesh& mesh) {
    const auto& positions = mesh.vertices();
    // Normals start at zero because the face normals below are summed into them.
    std::vector<SurfaceVertex> out(positions.size(),
                                   SurfaceVertex{{}, glm::vec3(0.0f), glm::vec2(0.0f)});
    for (std::size_t i = 0; i < positions.size(); ++i) {
        out[i].position = positions[i];
        if (!mesh.uv().empty()) out[i].uv = mesh.uv()[i];
    }
    if (!mesh.normals().empty()) {
        for (std::size_t i = 0; i < positions.size(); ++i) out[i].normal = mesh.normals()[i];
        return out;
    }
    const auto& indices = mesh.indices();
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3& a = positions[indices[t]];
        // The cross product is twice the triangle's area long, which gives the weighting:
        // right-angled legs of 2 and 2 add a vector of length 4, legs of 1 and 1 one of length 1.
        const glm::vec3 face =
            glm::cross(positions[indices[t + 1]] - a, positions[indices[t + 2]] - a);
        for (std::size_t k = 0; k < 3; ++k) out[indices[t + k]].normal += face;
    }
    // A vertex in no triangle, or whose faces cancel out, keeps a zero normal, since normalising
    // it would divide by zero.
    for (SurfaceVertex& v : out)
        if (glm::length(v.normal) > 0.0f) v.normal = glm::normalize(v.normal);
    return out;
}

MeshBuffers uploadMesh(const Mesh& mesh, GLuint instanceBuffer) {
    MeshBuffers b{makeVertexArray(), makeBuffer(), makeBuffer()};
    glBindVertexArray(b.vertexArray.id());
    const std::vector<SurfaceVertex> vertices = surfaceVertices(mesh);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SurfaceVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    floatAttribute(kPosition, 3, sizeof(SurfaceVertex), offsetof(SurfaceVertex, position));
    floatAttribute(kNormal, 3, sizeof(SurfaceVertex), offsetof(SurfaceVertex, normal));
    floatAttribute(kUv, 2, sizeof(SurfaceVertex), offsetof(SurfaceVertex, uv));
    // Unlike the array buffer, the index buffer's binding is stored in the vertex array, so it
    // must be bound while that array is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    // Every draw is instanced: a renderer's draw is one instance of its matrix.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A matrix attribute is fed one column at a time: column 2 goes to location 5 from byte 32.
    // The divisor of 1 moves on once per instance instead of once per vertex.
    for (GLuint column = 0; column < 4; ++column) {
        floatAttribute(kLocalToWorld + column, 4, sizeof(glm::mat4), column * sizeof(glm::vec4));
        glVertexAttribDivisor(kLocalToWorld + column, 1);
    }
    // Unbound so that a later index-buffer binding does not alter this mesh's vertex array.
    glBindVertexArray(0);
    return b;
}

// Hands `use` what a texture made in code uploads: its own bytes, or transparent black
// for one never set.
template <class Use>
void withTexelBytes(const Texture& texture, Use use) {
    if (const auto bytes = texture.bytes(); !bytes.empty()) return use(bytes.data());
    // Four bytes a pixel: a 2 x 2 texture needs 16. The buffer dies on return, so `use` must not
    // keep the pointer.
    const std::vector<std::uint8_t> black(
        static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4,
        0);
    use(black.data());
}

}  // namespace

// A null liveness handle counts as gone, as does one marked not alive; a picture is gone when its
// last shared owner lets go.
bool UploadCache::Lifetime::alive() const {
    if (const auto* object = std::get_if<std::shared_ptr<Liveness>>(&of))
        return *object && (*object)->alive;
    return !std::get<std::weak_ptr<const Picture>>(of).expired();
}

// Null has two meanings: no entry is left, or a living object's entry has another version. The
// second stays in the map, and texture() relies on that to reuse its GL object.
UploadCache::Upload* UploadCache::find(const void* object, std::uint64_t version) {
    const auto found = uploads_.find(object);
    if (found == uploads_.end()) return nullptr;
    if (!found->second.lifetime.alive()) {
        uploads_.erase(found);
        return nullptr;
    }
    return found->second.version == version ? &found->second : nullptr;
}

UploadCache::Upload& UploadCache::replace(const void* object, Lifetime lifetime,
                                          std::uint64_t version) {
    Upload& up = uploads_[object];
    // Assigning over an old entry deletes the GL objects it owned. The new ones are empty until
    // the caller fills them through the returned reference.
    up = Upload{std::move(lifetime), version, {}, {}};
    return up;
}

GLuint UploadCache::texture(const Texture& texture, int version) {
    const auto v = static_cast<std::uint64_t>(version);
    if (const Upload* up = find(&texture, v)) return up->texture.id();
    ++counts_.textures;
    // A texture seen before keeps its object and takes the new pixels.
    if (auto found = uploads_.find(&texture); found != uploads_.end()) {
        // find has already removed an entry whose object is gone, so this one belongs to the same
        // living texture at another version. Its wrap and filter settings stay; the size may
        // change, as the upload respecifies the whole image.
        found->second.version = v;
        glBindTexture(GL_TEXTURE_2D, found->second.texture.id());
        withTexelBytes(texture, [&](const std::uint8_t* texels) {
            uploadPixels(texture.width(), texture.height(), texels);
        });
        return found->second.texture.id();
    }
    Upload& up = replace(&texture, {texture.liveness()}, v);
    withTexelBytes(texture, [&](const std::uint8_t* texels) {
        up.texture = makeTexture(texture.width(), texture.height(), texels, GL_REPEAT);
    });
    return up.texture.id();
}

// The picture must not be null, as a miss reads its size and pixels. Its version is fixed at 0,
// and the weak pointer lets the cache notice its end without keeping it alive.
GLuint UploadCache::picture(const std::shared_ptr<const Picture>& picture) {
    if (const Upload* up = find(picture.get(), 0)) return up->texture.id();
    ++counts_.pictures;
    Upload& up = replace(picture.get(), {std::weak_ptr<const Picture>(picture)}, 0);
    // A picture's rows start at the bottom, as a texture's do.
    up.texture =
        makeTexture(picture->width, picture->height, picture->rgba.data(), GL_CLAMP_TO_EDGE);
    return up.texture.id();
}

// The returned reference survives other insertions into the map, but not the removal of this
// mesh's entry, and a new version replaces the buffers behind it.
const MeshBuffers& UploadCache::mesh(const Mesh& mesh, std::uint64_t version) {
    if (const Upload* up = find(&mesh, version)) return up->mesh;
    ++counts_.meshes;
    Upload& up = replace(&mesh, {mesh.liveness()}, version);
    up.mesh = uploadMesh(mesh, instanceBuffer_);
    return up.mesh;
}

// Erasing an entry deletes its GL objects, so the context must be current.
void UploadCache::dropGone() {
    std::erase_if(uploads_, [](const auto& entry) { return !entry.second.lifetime.alive(); });
}

}  // namespace arl::gl
