/*
 * Builds glTF documents in memory for tests, either as JSON text or as a binary .glb. Calls that
 * add data append bytes to one shared buffer and entries to the JSON, and return the new entry's
 * index for use in later calls, so accessors and materials come before the meshes that refer to
 * them. The output methods work on a copy of the JSON and add the buffer entry there, so a builder
 * can be written out repeatedly and extended in between.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace arl::testing {

// A 1x2 RGB picture: its top pixel red, its bottom one green.
inline const std::string kRedOverGreen(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00"
    "\x00\x02\x08\x02\x00\x00\x00\x16\xe3\x21\x70\x00\x00\x00\x0e\x49\x44\x41\x54\x78\xda\x63"
    "\xf8\xcf\x00\x04\xff\x19\x00\x08\xff\x01\xff\x5d\x49\x62\x58\x00\x00\x00\x00\x49\x45\x4e"
    "\x44\xae\x42\x60\x82",
    71);

// Encodes three bytes at a time as four digits, with "=" standing in for digits that have no
// input: the single byte "M" (0x4D) gives "TQ==". Empty input gives an empty string.
inline std::string base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to an unsigned byte matters: a plain char of 0x80 or above may be negative, and
        // its sign bits would spill over the other bytes of the group.
        std::uint32_t n = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<std::uint8_t>(bytes[i + 2]);
        const std::size_t left = bytes.size() - i;
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += left > 1 ? kDigits[(n >> 6) & 63] : '=';
        out += left > 2 ? kDigits[n & 63] : '=';
    }
    return out;
}

// Small glTF files for tests, built in code: accessors over one buffer, meshes and
// materials as JSON. `json` is open for tests to break on purpose.
class GltfBuilder {
public:
    // Component type codes as glTF numbers them; indices() also picks its element size by them.
    static constexpr int kFloat = 5126;
    static constexpr int kUnsignedByte = 5121;
    static constexpr int kUnsignedShort = 5123;
    static constexpr int kUnsignedInt = 5125;

    GltfBuilder() { json = {{"asset", {{"version", "2.0"}}}}; }

    // An accessor of `components` floats an element ("VEC2", "VEC3").
    int floats(const std::vector<float>& values, int components) {
        // Indexed by the component count itself, hence the blank first entry; `components` must be
        // 1 to 4.
        static constexpr const char* kTypes[] = {"", "SCALAR", "VEC2", "VEC3", "VEC4"};
        // The count is in elements, not floats: six floats as VEC3 make two. Pass a multiple of
        // `components`, as the division drops a remainder.
        return accessor(bytesOf(values), kFloat, values.size() / components, kTypes[components]);
    }
    // An index accessor of the given component type.
    int indices(const std::vector<std::uint32_t>& values, int componentType) {
        std::string bytes;
        for (std::uint32_t v : values) {
            // A type other than byte or short is written as four bytes.
            const std::size_t size = componentType == kUnsignedByte    ? 1
                                     : componentType == kUnsignedShort ? 2
                                                                       : 4;
            // Takes the low bytes of the value, which come first on a little-endian machine. A
            // value too big for the type is cut, not refused: 300 as an unsigned byte becomes 44.
            bytes.append(reinterpret_cast<const char*>(&v), size);
        }
        return accessor(bytes, componentType, values.size(), "SCALAR");
    }
    int mesh(std::string name, nlohmann::json primitives) {
        // The first push turns the missing entry into an array, so documents without meshes carry
        // no empty list. Materials, images and textures work the same way.
        json["meshes"].push_back(
            {{"name", std::move(name)}, {"primitives", std::move(primitives)}});
        return static_cast<int>(json["meshes"].size()) - 1;
    }
    int material(nlohmann::json material) {
        json["materials"].push_back(std::move(material));
        return static_cast<int>(json["materials"].size()) - 1;
    }
    // A picture embedded as a PNG data URI, and a texture of it.
    int texture(std::string_view png) {
        json["images"].push_back({{"uri", "data:image/png;base64," + base64(png)}});
        // Refers to the image just added, so the two lines must stay in this order.
        json["textures"].push_back({{"source", json["images"].size() - 1}});
        return static_cast<int>(json["textures"].size()) - 1;
    }

    // glTF text with the buffer embedded.
    std::string text() const {
        return withBuffer("data:application/octet-stream;base64," + base64(buffer));
    }
    // glTF text whose buffer is the file `uri` beside it (its bytes are `buffer`).
    std::string withBuffer(const std::string& uri) const {
        nlohmann::json doc = json;
        doc["buffers"] = {{{"byteLength", buffer.size()}, {"uri", uri}}};
        return doc.dump();
    }
    // A .glb: the JSON chunk and the buffer chunk.
    std::string glb() const {
        nlohmann::json doc = json;
        // No uri here: in a .glb the first buffer without one means the binary chunk.
        doc["buffers"] = {{{"byteLength", buffer.size()}}};
        std::string text = doc.dump();
        // Chunks must fill whole groups of four bytes. JSON is padded with spaces, which parsers
        // skip, and the binary chunk with zeros: 21 bytes become 24.
        text.resize((text.size() + 3) / 4 * 4, ' ');
        std::string bin = buffer;
        bin.resize((bin.size() + 3) / 4 * 4, '\0');
        std::string out = "glTF";
        word(out, 2);
        // The total covers the 12-byte header and an 8-byte header before each chunk, with padded
        // sizes: 24 of JSON and 12 of data give 12 + 8 + 24 + 8 + 12 = 64.
        word(out, static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
        word(out, static_cast<std::uint32_t>(text.size()));
        out += "JSON" + text;
        word(out, static_cast<std::uint32_t>(bin.size()));
        // The explicit length keeps the zero byte that ends the chunk's type; as a plain literal
        // it would be cut to three characters.
        out += std::string("BIN\0", 4) + bin;
        return out;
    }

    nlohmann::json json;
    // Raw bytes of the accessors added so far, including the padding between them.
    std::string buffer;

private:
    template <class T>
    static std::string bytesOf(const std::vector<T>& values) {
        return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    }
    // Appends the value in the machine's own byte order, which matches the format on little-endian
    // machines.
    static void word(std::string& out, std::uint32_t value) {
        out.append(reinterpret_cast<const char*>(&value), 4);
    }
    // Pads the buffer first so that the data starts at a multiple of four, as floats and wide
    // indices need: after three index bytes the next view starts at 4. The padding belongs to no
    // view.
    int accessor(const std::string& bytes, int componentType, std::size_t count, const char* type) {
        while (buffer.size() % 4) buffer += '\0';
        // Must run before the bytes are appended, because the buffer's present size is the new
        // view's offset.
        json["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", buffer.size()}, {"byteLength", bytes.size()}});
        buffer += bytes;
        json["accessors"].push_back({{"bufferView", json["bufferViews"].size() - 1},
                                     {"componentType", componentType},
                                     {"count", count},
                                     {"type", type}});
        return static_cast<int>(json["accessors"].size()) - 1;
    }
};

}  // namespace arl::testing
