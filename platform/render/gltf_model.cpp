#include "platform/render/gltf_model.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <stdexcept>

#include <fmt/format.h>
#include <stb_image.h>
#include <tiny_gltf.h>

#include "platform/render/material.h"
#include "platform/render/picture.h"
#include "platform/render/texture.h"

namespace arl {

namespace {

// A fault in the file; readGltf turns it into its message.
struct GltfFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Since it never returns, callers use it as a guard and need no else branch or return after it.
// The format string is checked against its arguments when the code is compiled.
template <class... Args>
[[noreturn]] void fail(fmt::format_string<Args...> format, Args&&... args) {
    throw GltfFault(fmt::format(format, std::forward<Args>(args)...));
}

// An accessor's elements, each `components` values of `componentType`, `stride` bytes apart.
struct AccessorView {
    // Points into a buffer owned by the model, so a view must not outlive the model or a change to
    // its buffers.
    const unsigned char* data = nullptr;
    // At least the size of one element, and more when attributes are interleaved: float positions
    // and normals side by side give 24 for elements of 12 bytes.
    std::size_t stride = 0;
    std::size_t count = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;
};

// True when `length` bytes from `offset` lie within `size`, without overflowing.
bool fits(std::size_t offset, std::size_t length, std::size_t size) {
    // Adding offset and length could wrap around for huge values from a file, so the length is
    // compared with what remains. For a size of 16, offset 8 with length 8 fits (8 <= 8), while
    // offset 12 with length 8 does not (8 > 4).
    return offset <= size && length <= size - offset;
}

// Checks the chain from accessor to view to buffer, each index before it is used. The returned
// view is known to lie inside its buffer, so viewOf has just the accessor's own range left to
// check.
const tinygltf::BufferView& bufferViewOf(const tinygltf::Model& model, int accessorIndex,
                                         const tinygltf::Accessor& accessor) {
    // A sparse accessor replaces some elements with values stored elsewhere, so reading its plain
    // data alone would give wrong geometry without any sign of it.
    if (accessor.sparse.isSparse) fail("accessor {} is sparse, which is not read", accessorIndex);
    if (accessor.bufferView < 0 ||
        static_cast<std::size_t>(accessor.bufferView) >= model.bufferViews.size())
        fail("accessor {} names no buffer view", accessorIndex);
    const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
        fail("buffer view {} names no buffer", accessor.bufferView);
    const std::size_t bufferSize = model.buffers[view.buffer].data.size();
    if (!fits(view.byteOffset, view.byteLength, bufferSize))
        fail("buffer view {} runs past the {} bytes of buffer {}", accessor.bufferView, bufferSize,
             view.buffer);
    return view;
}

// The accessor `index`, checked to lie within its buffer view and buffer.
AccessorView viewOf(const tinygltf::Model& model, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size())
        fail("accessor {} does not exist; there are {}", index, model.accessors.size());
    const tinygltf::Accessor& accessor = model.accessors[index];
    const tinygltf::BufferView& view = bufferViewOf(model, index, accessor);
    const int componentSize = tinygltf::GetComponentSizeInBytes(accessor.componentType);
    const int components = tinygltf::GetNumComponentsInType(accessor.type);
    // Must come before the conversion to an unsigned size below, where a negative answer for an
    // unknown type would become a huge number.
    if (componentSize <= 0 || components <= 0)
        fail("accessor {} has an unknown component type or type", index);
    const auto element = static_cast<std::size_t>(componentSize) * components;
    // A byteStride of zero means the elements are tightly packed, so the stride is the element
    // size.
    const std::size_t stride = view.byteStride != 0 ? view.byteStride : element;
    if (stride < element) fail("accessor {}: its elements overlap (stride {})", index, stride);
    if (accessor.count > 0) {
        // The last element needs its own bytes but no padding after it. Three 12-byte elements at
        // stride 16 fit in 44 bytes, since (44 - 12) / 16 = 2 steps, but not in 36, where (36 -
        // 12) / 16 = 1. The first test also guards the subtraction in the second, which would
        // otherwise wrap.
        const bool inside =
            fits(accessor.byteOffset, element, view.byteLength) &&
            (accessor.count - 1) <= (view.byteLength - accessor.byteOffset - element) / stride;
        if (!inside) fail("accessor {} runs past buffer view {}", index, accessor.bufferView);
    }
    return {model.buffers[view.buffer].data.data() + view.byteOffset + accessor.byteOffset,
            stride,
            accessor.count,
            accessor.componentType,
            components,
            accessor.normalized};
}

// Copies the bytes instead of casting the pointer, because offsets from a file need not be aligned
// for T and a misaligned read is undefined.
template <class T>
T load(const unsigned char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Component `k` of element `i` as a float: floats as they are, normalised whole numbers
// scaled to [0, 1] (unsigned) or [-1, 1] (signed).
float floatAt(const AccessorView& v, std::size_t i, int k) {
    const unsigned char* at = v.data + i * v.stride;
    switch (v.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return load<float>(at + 4 * k);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return static_cast<float>(at[k]) / 255.0f;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return static_cast<float>(load<std::uint16_t>(at + 2 * k)) / 65535.0f;
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            // Signed types reach one step further below zero than above: -128 / 127 is about
            // -1.008, so the result is held at -1.
            return std::max(static_cast<float>(load<std::int8_t>(at + k)) / 127.0f, -1.0f);
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            return std::max(static_cast<float>(load<std::int16_t>(at + 2 * k)) / 32767.0f, -1.0f);
    }
    return 0.0f;
}

// The `N`-float elements of an accessor: floats, or normalised whole numbers.
template <int N>
std::vector<glm::vec<N, float>> readFloats(const tinygltf::Model& model, int index,
                                           std::string_view what) {
    const AccessorView v = viewOf(model, index);
    if (v.components != N)
        fail("{} accessor {} holds {} values an element, not {}", what, index, v.components, N);
    const bool floats = v.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
    // floatAt has no case for 32-bit whole numbers and would return 0 for them, so they are
    // refused here even when marked as normalised.
    const bool wholes = v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT &&
                        v.componentType != TINYGLTF_COMPONENT_TYPE_INT;
    if (!floats && !(v.normalized && wholes))
        fail("{} accessor {} holds neither floats nor normalised numbers", what, index);
    std::vector<glm::vec<N, float>> out(v.count);
    for (std::size_t i = 0; i < v.count; ++i)
        for (int k = 0; k < N; ++k) out[i][k] = floatAt(v, i, k);
    return out;
}

// Triangle indices of any glTF index type, each checked against `vertexCount`.
std::vector<std::uint32_t> readIndices(const tinygltf::Model& model, int index,
                                       std::size_t vertexCount) {
    const AccessorView v = viewOf(model, index);
    if (v.components != 1) fail("index accessor {} is not of scalars", index);
    std::vector<std::uint32_t> out(v.count);
    // Every index type is widened to 32 bits, so the caller handles one type whatever the file
    // stores.
    for (std::size_t i = 0; i < v.count; ++i) {
        const unsigned char* at = v.data + i * v.stride;
        switch (v.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out[i] = at[0]; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: out[i] = load<std::uint16_t>(at); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: out[i] = load<std::uint32_t>(at); break;
            default: fail("index accessor {} is not of unsigned whole numbers", index);
        }
        // The limit is the primitive's own vertex count, and the values are still relative to it.
        // Checking before appendPrimitive shifts them keeps a primitive from reaching another
        // one's vertices.
        if (out[i] >= vertexCount)
            fail("index accessor {}: index {} is {}, but there are {} vertices", index, i, out[i],
                 vertexCount);
    }
    return out;
}

// The accessor of a primitive's attribute, or -1 when it has none.
int attribute(const tinygltf::Primitive& primitive, const std::string& name) {
    const auto it = primitive.attributes.find(name);
    return it == primitive.attributes.end() ? -1 : it->second;
}

// Whether the mesh so far keeps its normals and texture coordinates.
struct Channels {
    bool normals = true;
    bool uv = true;
};

// Appends an attribute of a primitive's `vertexCount` vertices while the mesh keeps it:
// a primitive without it drops it for the whole mesh.
template <int N>
void appendAttribute(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                     std::size_t p, const std::string& name, std::size_t vertexCount, bool& kept,
                     std::vector<glm::vec<N, float>>& into) {
    // Once `kept` is false it stays false, so later primitives do not even have this attribute
    // read or checked. Values already appended from earlier primitives stay in `into` until
    // readMesh clears them.
    const int accessor = attribute(primitive, name);
    kept = kept && accessor >= 0;
    if (!kept) return;
    const auto values = readFloats<N>(model, accessor, name);
    // The attribute arrays run parallel to the positions, so a wrong count here would shift the
    // values of all vertices that follow.
    if (values.size() != vertexCount)
        fail("primitive {}: {} {} values for {} vertices", p, values.size(), name, vertexCount);
    into.insert(into.end(), values.begin(), values.end());
}

// Joins one primitive to the mesh built so far, in shared vertex and index arrays, and records its
// index range as a sub-mesh. A fault can leave `out` partly extended; that does no harm, because
// readMesh passes the fault on and the mesh is dropped.
void appendPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                     std::size_t p, GltfMeshData& out, Channels& channels) {
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES)
        fail("primitive {} is not triangles (mode {})", p, primitive.mode);
    const int positionAccessor = attribute(primitive, "POSITION");
    if (positionAccessor < 0) fail("primitive {} has no positions", p);
    const auto positions = readFloats<3>(model, positionAccessor, "the position");
    // Taken before this primitive's positions are appended, as it is the shift for its indices:
    // after a primitive of 4 vertices, index 0 of the next becomes 4.
    const std::size_t first = out.positions.size();
    // Earlier calls kept the total within 32 bits, so the subtraction cannot wrap and the shifted
    // indices below fit their type.
    if (positions.size() > std::numeric_limits<std::uint32_t>::max() - first)
        fail("primitive {} has too many vertices", p);

    appendAttribute(model, primitive, p, "NORMAL", positions.size(), channels.normals, out.normals);
    appendAttribute(model, primitive, p, "TEXCOORD_0", positions.size(), channels.uv, out.uv);
    out.positions.insert(out.positions.end(), positions.begin(), positions.end());

    std::vector<std::uint32_t> indices;
    // A primitive without indices draws its vertices in order, so it gets 0, 1, 2 and so on, and
    // the rest of the code need not tell the two cases apart.
    if (primitive.indices >= 0) {
        indices = readIndices(model, primitive.indices, positions.size());
    } else {
        indices.resize(positions.size());
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint32_t>(i);
    }
    if (indices.size() % 3 != 0)
        fail("primitive {} has {} indices, not a whole number of triangles", p, indices.size());
    if (out.indices.size() + indices.size() > std::numeric_limits<std::uint32_t>::max())
        fail("primitive {} has too many indices", p);
    // Must precede the loop that appends the indices, since the range starts at the current end.
    // With 6 indices present and 3 to add, the pair is {6, 3}.
    out.subMeshes.push_back({static_cast<std::uint32_t>(out.indices.size()),
                             static_cast<std::uint32_t>(indices.size())});
    for (std::uint32_t index : indices)
        out.indices.push_back(index + static_cast<std::uint32_t>(first));
}

// Builds a mesh primitive by primitive, then settles what can be known only after the last one:
// whether each optional channel was present throughout.
GltfMeshData readMesh(const tinygltf::Model& model, const tinygltf::Mesh& mesh, std::string name) {
    GltfMeshData out;
    out.name = std::move(name);
    Channels channels;
    for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
        try {
            appendPrimitive(model, mesh.primitives[p], p, out, channels);
        } catch (const GltfFault& fault) {
            // Throws again with the mesh's name in front. The inner message goes in as an
            // argument, so braces in it are not taken for format fields.
            fail("mesh \"{}\": {}", out.name, fault.what());
        }
    }
    // A channel that some primitive lacks is dropped for the whole mesh.
    if (!channels.normals) out.normals.clear();
    if (!channels.uv) out.uv.clear();
    // glTF counts v from the top of a picture; the engine, from the bottom.
    for (glm::vec2& uv : out.uv) uv.y = 1.0f - uv.y;
    return out;
}

// One channel of a decoded pixel, from 0 to 1.
float channel(const tinygltf::Image& image, std::size_t at) {
    // `at` counts channels, not bytes, so 16-bit pictures double it to find the byte.
    if (image.bits == 16)
        return static_cast<float>(load<std::uint16_t>(&image.image[2 * at])) / 65535.0f;
    return static_cast<float>(image.image[at]) / 255.0f;
}

// The pixel whose first channel is at `at`: grey (and alpha), or red, green, blue (and alpha).
glm::vec4 pixelAt(const tinygltf::Image& image, std::size_t at) {
    auto c = [&](std::size_t k) { return channel(image, at + k); };
    switch (image.component) {
        case 1: return {c(0), c(0), c(0), 1.0f};
        case 2: return {c(0), c(0), c(0), c(1)};
        case 3: return {c(0), c(1), c(2), 1.0f};
        // textureFrom lets through 1 to 4 channels, so this is the case of four.
        default: return {c(0), c(1), c(2), c(3)};
    }
}

// A picture as a texture, rows turned so that its bottom row is the texture's row 0.
std::shared_ptr<Texture> textureFrom(const tinygltf::Image& image, int index) {
    const int w = image.width;
    const int h = image.height;
    const int n = image.component;
    // The loader leaves a picture it could not find or decode empty.
    if (image.image.empty())
        fail("picture {}{} could not be read", index,
             image.uri.empty() || image.uri.starts_with("data:")
                 ? ""
                 : fmt::format(" (\"{}\")", image.uri));
    if (std::string fault = pictureSizeFault(w, h); !fault.empty())
        fail("picture {}: {}", index, fault);
    if (n < 1 || n > 4 || (image.bits != 8 && image.bits != 16) ||
        image.image.size() != static_cast<std::size_t>(w) * h * n * (image.bits / 8))
        fail("picture {} could not be decoded", index);
    auto texture = std::make_shared<Texture>(w, h, image.name);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texture->setPixel(x, y,
                              pixelAt(image, (static_cast<std::size_t>(h - 1 - y) * w + x) * n));
    texture->apply();
    return texture;
}

// The texture of glTF texture `index`, made once for each picture.
std::shared_ptr<Texture> textureOf(const tinygltf::Model& model, int index,
                                   std::vector<std::shared_ptr<Texture>>& pictures) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.textures.size())
        fail("texture {} does not exist; there are {}", index, model.textures.size());
    const int source = model.textures[index].source;
    if (source < 0 || static_cast<std::size_t>(source) >= model.images.size())
        fail("texture {} names no picture", index);
    // The cache goes by picture, not by texture index, so two glTF textures with the same source
    // share one Texture. `pictures` must have a slot for each of the model's images, as convert
    // arranges.
    if (!pictures[source]) pictures[source] = textureFrom(model.images[source], source);
    return pictures[source];
}

// Takes all N values or none: a list of another length, such as an absent one, leaves the whole
// fallback rather than mixing the two.
template <std::size_t N>
glm::vec<N, float> factor(const std::vector<double>& values, glm::vec<N, float> fallback) {
    if (values.size() != N) return fallback;
    for (std::size_t k = 0; k < N; ++k) fallback[k] = static_cast<float>(values[k]);
    return fallback;
}

GltfMaterialData readMaterial(const tinygltf::Model& model, const tinygltf::Material& material,
                              std::string name, std::vector<std::shared_ptr<Texture>>& pictures) {
    GltfMaterialData out;
    out.name = std::move(name);
    const tinygltf::PbrMetallicRoughness& pbr = material.pbrMetallicRoughness;
    // The fallbacks are the defaults of GltfMaterialData: white, and no emission in the line
    // below.
    out.color = factor<4>(pbr.baseColorFactor, out.color);
    out.emission = factor<3>(material.emissiveFactor, out.emission);
    if (pbr.baseColorTexture.index >= 0) {
        try {
            out.baseMap = textureOf(model, pbr.baseColorTexture.index, pictures);
        } catch (const GltfFault& fault) {
            fail("material \"{}\": {}", out.name, fault.what());
        }
    }
    return out;
}

// The file's name for item `index`, or the index when it has none or an earlier item took it.
std::string itemName(const std::string& name, std::size_t index, std::set<std::string>& taken) {
    // Names "a", "a" and "" in that order become "a", "1" and "2". The chosen name is recorded
    // too, so later items are compared with it.
    std::string chosen = name.empty() || taken.contains(name) ? std::to_string(index) : name;
    taken.insert(chosen);
    return chosen;
}

// Meshes and materials keep separate name sets, so a mesh and a material may share a name.
// Textures are made as materials ask for them, so a picture that no material uses as its base
// colour is never converted.
GltfData convert(const tinygltf::Model& model) {
    GltfData out;
    std::set<std::string> meshNames;
    for (std::size_t i = 0; i < model.meshes.size(); ++i)
        out.meshes.push_back(
            readMesh(model, model.meshes[i], itemName(model.meshes[i].name, i, meshNames)));
    std::set<std::string> materialNames;
    std::vector<std::shared_ptr<Texture>> pictures(model.images.size());
    for (std::size_t i = 0; i < model.materials.size(); ++i)
        out.materials.push_back(readMaterial(model, model.materials[i],
                                             itemName(model.materials[i].name, i, materialNames),
                                             pictures));
    return out;
}

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// A picture is decoded once its size, read from its header alone, is one the engine
// takes: a small file claiming a huge picture costs nothing. It keeps the file's own
// channels (textureFrom turns them to RGBA), since the decoder's own conversion of 16-bit
// PNM files writes a buffer half the size it reports; 16 bits a channel stay 16 bits.
bool decodePicture(tinygltf::Image* image, int index, std::string* err, std::string*, int, int,
                   const unsigned char* bytes, int size, void*) {
    int w = 0, h = 0, channels = 0;
    std::string fault = stbi_info_from_memory(bytes, size, &w, &h, &channels) != 0
                            ? pictureSizeFault(w, h)
                            : "its header gives no picture that can be decoded";
    if (!fault.empty()) {
        if (err) *err += fmt::format("picture {}: {}\n", index, fault);
        return false;
    }
    // The decoder's inflation of a PNG grows its buffer for as long as the data goes on,
    // gigabytes for a few bytes made to; a PNG is read through the bounded PNG reader
    // first, which takes no more data than the picture holds.
    const std::string_view file(reinterpret_cast<const char*>(bytes),
                                static_cast<std::size_t>(size));
    if (std::string error; file.starts_with(kPngSignature) &&
                           !readPngBytes(file, fmt::format("picture {}", index), error)) {
        if (err) *err += error + "\n";
        return false;
    }
    int bits = 16;
    void* pixels = stbi_is_16_bit_from_memory(bytes, size) != 0
                       ? stbi_load_16_from_memory(bytes, size, &w, &h, &channels, 0)
                       : nullptr;
    if (!pixels) {
        bits = 8;
        pixels = stbi_load_from_memory(bytes, size, &w, &h, &channels, 0);
    }
    if (!pixels) {
        if (err) *err += fmt::format("picture {} could not be decoded\n", index);
        return false;
    }
    const auto* begin = static_cast<const unsigned char*>(pixels);
    image->width = w;
    image->height = h;
    image->component = channels;
    image->bits = bits;
    image->pixel_type =
        bits == 16 ? TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT : TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image.assign(begin, begin + static_cast<std::size_t>(w) * h * channels * (bits / 8));
    stbi_image_free(pixels);
    return true;
}

// File access for the loader goes through the reader it was given, never the disk.
bool fileExists(const std::string& path, void* user) {
    // Asks for the whole content just to learn whether it exists, so the reader can be called more
    // than once for a file and should give the same answer each time.
    return static_cast<const GltfFileReader*>(user)->operator()(path).has_value();
}
// Paths are left as they are, with no home directory or environment variables filled in.
std::string expandPath(const std::string& path, void*) { return path; }
bool readWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                   void* user) {
    const auto bytes = static_cast<const GltfFileReader*>(user)->operator()(path);
    if (!bytes) {
        if (err) *err += fmt::format("no file \"{}\"\n", path);
        return false;
    }
    out->assign(bytes->begin(), bytes->end());
    return true;
}
bool refuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are not written\n";
    return false;
}

// The most characters a message shows of a run without a space: a URI, or the text the
// loader was reading, may be a whole buffer in base64.
constexpr std::size_t kLongestWord = 80;
constexpr std::string_view kCut = "...";

// `word` cut to kLongestWord characters, its end marked, never inside a UTF-8 character.
void appendCut(std::string& out, std::string_view word) {
    if (word.size() <= kLongestWord) {
        out += word;
        return;
    }
    std::size_t keep = kLongestWord - kCut.size();
    while (keep > 0 && (static_cast<unsigned char>(word[keep]) & 0xC0) == 0x80) --keep;
    out += word.substr(0, keep);
    out += kCut;
}

// A message as one line: the loader ends each fault with a line break (LF or CR LF), and
// they join with "; "; every long run without a space is cut.
std::string oneLine(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view fault = text.substr(start, end - start);
        while (!fault.empty() && fault.back() == ' ') fault.remove_suffix(1);
        start = end + 1;
        if (fault.empty()) continue;
        if (!out.empty()) out += "; ";
        for (std::size_t at = 0; at < fault.size();) {
            const std::size_t space = std::min(fault.find(' ', at), fault.size());
            appendCut(out, fault.substr(at, space - at));
            if (space < fault.size()) out += ' ';
            at = space + 1;
        }
    }
    return out.empty() ? "the file could not be read" : out;
}

// Input shorter than four bytes is simply not binary and goes to the text parser, which reports
// the fault.
bool isBinary(std::string_view bytes) { return bytes.starts_with("glTF"); }

}  // namespace

// Normals and texture coordinates are handed over even when empty, which is how readMesh marks a
// channel the mesh does not have.
void GltfMeshData::fill(Mesh& mesh) const {
    mesh.setGeometry(positions, indices, subMeshes);
    mesh.setNormals(normals);
    mesh.setUV(uv);
}

// Without a base map or with black emission, those properties are not touched, so a material
// filled a second time keeps what it had there.
void GltfMaterialData::fill(Material& material) const {
    material.setColor("_Color", color);
    if (baseMap) material.setMainTexture(baseMap);
    if (emission != glm::vec3(0.0f)) {
        material.setColor("_EmissionColor", glm::vec4(emission, 1.0f));
        material.enableKeyword("_EMISSION");
    }
}

GltfReadResult readGltf(std::string_view bytes, const GltfFileReader& readFile) {
    if (bytes.size() > UINT_MAX) return {std::nullopt, "the file is too large"};
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&fileExists, &expandPath, &readWholeFile, &refuseWrite,
                           const_cast<GltfFileReader*>(&readFile)});
    loader.SetImageLoader(&decodePicture, nullptr);
    tinygltf::Model model;
    std::string err;
    std::string warn;
    try {
        const auto size = static_cast<unsigned int>(bytes.size());
        const bool read =
            isBinary(bytes)
                ? loader.LoadBinaryFromMemory(&model, &err, &warn,
                                              reinterpret_cast<const unsigned char*>(bytes.data()),
                                              size, "")
                : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), size, "");
        if (!read) return {std::nullopt, oneLine(err)};
        return {convert(model), {}};
    } catch (const std::exception& e) {
        return {std::nullopt, oneLine(e.what())};
    }
}

}  // namespace arl
