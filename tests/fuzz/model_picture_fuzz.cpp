// A picture's bytes as a model brings them, of any kind its decoder knows (PNG, JPEG, BMP,
// GIF, TGA, PNM, HDR, ...): embedded in a binary model as the picture of its one material.
// The reader either gives that material a texture of a size the engine takes, or one line
// saying what is wrong; a header that claims a huge picture costs nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_check.h"
#include "platform/render/gltf_model.h"
#include "platform/render/picture.h"
#include "platform/render/texture.h"

namespace {

void word(std::string& out, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

// A .glb whose buffer is `picture` and whose one material shows it.
std::string modelShowing(std::string_view picture) {
    const nlohmann::json doc = {
        {"asset", {{"version", "2.0"}}},
        {"buffers", {{{"byteLength", picture.size()}}}},
        {"bufferViews", {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", picture.size()}}}},
        {"images", {{{"bufferView", 0}, {"mimeType", "image/png"}}}},
        {"textures", {{{"source", 0}}}},
        {"materials", {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}}}};
    std::string text = doc.dump();
    text.resize((text.size() + 3) / 4 * 4, ' ');
    std::string bin(picture);
    bin.resize((bin.size() + 3) / 4 * 4, '\0');
    std::string out = "glTF";
    word(out, 2);
    word(out, static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
    word(out, static_cast<std::uint32_t>(text.size()));
    out += "JSON" + text;
    word(out, static_cast<std::uint32_t>(bin.size()));
    out += std::string("BIN\0", 4) + bin;
    return out;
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
