#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <variant>

#include <epoxy/gl.h>

#include "platform/core/engine_object.h"
#include "platform/render/gl/gl_object.h"
#include "platform/render/picture.h"

namespace arl {
class Mesh;
class Texture;
}  // namespace arl

namespace arl::gl {

// How many uploads the cache has made since it was made.
struct UploadCounts {
    int textures = 0;
    int pictures = 0;
    int meshes = 0;

    int total() const { return textures + pictures + meshes; }
};

// A mesh's buffers: its vertices, as the surface shaders read them, and its indices; the
// vertex array also reads each instance's matrix from the renderer's instance buffer.
struct MeshBuffers {
    VertexArray vertexArray;
    Buffer vertices;
    Buffer indices;
};

// What a frame draws, uploaded: each texture, picture and mesh by {object, version},
// uploaded when first drawn and again only when its version has changed, for as long as
// the object lives. An object made later may take a gone one's address, so each upload
// keeps a handle that tells whether its object still lives.
class UploadCache {
public:
    // `instanceBuffer` is where mesh draws find their instances' matrices.
    explicit UploadCache(GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {}

    // The texture of a texture made in code as of `version` (its apply count): its own
    // bytes, or transparent black for one never set. Repeats at its edges.
    GLuint texture(const Texture& texture, int version);
    // A picture, which never changes; clamped at its edges.
    GLuint picture(const std::shared_ptr<const Picture>& picture);
    const MeshBuffers& mesh(const Mesh& mesh, std::uint64_t version);

    // Lets go of the uploads whose objects are gone.
    void dropGone();
    const UploadCounts& counts() const { return counts_; }

private:
    // Whether what an upload stands for still lives.
    struct Lifetime {
        std::variant<std::shared_ptr<Liveness>, std::weak_ptr<const Picture>> of;
        bool alive() const;
    };
    struct Upload {
        Lifetime lifetime;
        std::uint64_t version = 0;
        TextureObject texture;
        MeshBuffers mesh;
    };
    // The upload of `object`, or null when there is none of it at `version` (one of an
    // object gone since, at the same address, is dropped).
    Upload* find(const void* object, std::uint64_t version);
    Upload& replace(const void* object, Lifetime lifetime, std::uint64_t version);

    GLuint instanceBuffer_;
    std::unordered_map<const void*, Upload> uploads_;
    UploadCounts counts_;
};

}  // namespace arl::gl
