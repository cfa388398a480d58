// A picture's bytes as a model brings them, of any kind its decoder knows (PNG, JPEG, BMP,
// GIF, TGA, PNM, HDR, ...): embedded in a binary model as the picture of its one material.
// The reader either gives that material a texture of a size the engine takes, or one line
// saying what is wrong; a header that claims a huge picture costs nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/render/gltf_model.h"
#include "platform/render/picture.h"
#include "platform/render/texture.h"
#include "support/gltf_builder.h"

namespace {

// A .glb whose buffer is `picture` and whose one material shows it.
std::string modelShowing(std::string_view picture) {
    arl::testing::GltfBuilder model;
    model.buffer = std::string(picture);
    model.json["bufferViews"] = {
        {{"buffer", 0}, {"byteOffset", 0}, {"byteLength", picture.size()}}};
    model.json["images"] = {{{"bufferView", 0}, {"mimeType", "image/png"}}};
    model.json["textures"] = {{{"source", 0}}};
    model.material({{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}});
    return model.glb();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;  // a buffer view holds at least a byte
    const std::string_view picture(reinterpret_cast<const char*>(data), size);
    const arl::GltfReadResult result = arl::readGltf(
        modelShowing(picture), [](const std::string&) { return std::optional<std::string>(); });
    if (!result.data) {
        ARL_FUZZ_CHECK(arl::fuzz::isOneLine(result.error));
        return 0;
    }
    ARL_FUZZ_CHECK(result.data->materials.size() == 1);
    const auto& texture = result.data->materials[0].baseMap;
    ARL_FUZZ_CHECK(texture != nullptr);
    ARL_FUZZ_CHECK(arl::pictureSizeFault(texture->width(), texture->height()).empty());
    ARL_FUZZ_CHECK(texture->bytes().size() == static_cast<std::size_t>(texture->width()) *
                                                  static_cast<std::size_t>(texture->height()) * 4);
    return 0;
}
