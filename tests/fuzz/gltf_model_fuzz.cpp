// A model file's bytes, as content brings them: the reader either gives meshes the engine
// can draw (whole triangles of indices that name vertices, sub-meshes within them, every
// attribute one a vertex), or one line saying what is wrong. A file the model names
// beside it reads as the same bytes, so external buffers and pictures are driven too.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/render/gltf_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const arl::GltfReadResult result = arl::readGltf(
        bytes, [bytes](const std::string&) { return std::optional<std::string>(bytes); });
    if (!result.data) {
        ARL_FUZZ_CHECK(arl::fuzz::isOneLine(result.error));
        return 0;
    }
    for (const arl::GltfMeshData& mesh : result.data->meshes) {
        const std::size_t vertices = mesh.positions.size();
        ARL_FUZZ_CHECK(mesh.normals.empty() || mesh.normals.size() == vertices);
        ARL_FUZZ_CHECK(mesh.uv.empty() || mesh.uv.size() == vertices);
        ARL_FUZZ_CHECK(arl::Mesh::geometryFault(vertices, mesh.indices, mesh.subMeshes).empty());
    }
    return 0;
}
