/*
 * Passes glTF models built in memory to readGltf and checks either the meshes and materials it
 * returns or the message it gives instead. The tests start from the sound model of sign() and
 * mostly alter its JSON, its bytes or its picture. What reads well is poured into a Mesh or a
 * Material through fill() and compared there. What does not must leave no data, and its message is
 * checked for its content or for staying on one line. Pictures that claim or unfold to huge sizes
 * are read in a child process with a memory limit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "platform/render/gltf_model.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "support/case_names.h"
#include "support/gltf_builder.h"
#include "support/memory_limit.h"
#include "support/picture_headers.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A mesh "Sign" of two primitives, a triangle (byte indices, normals) and a quad (whole
// number indices, normals), each with texture coordinates; a material "Paint" with a
// colour, the picture above and a glow; and a material with no name.
GltfBuilder sign() {
    // The order of these calls matters: floats() returns accessor numbers counted from 0, and the
    // fault cases below name accessors by number. Number 0 is the triangle's positions and number
    // 1 its three normals.
    GltfBuilder b;
    const int tri = b.floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, 3);
    const int triNormals = b.floats({0, 0, -1, 0, 0, -1, 0, 0, -1}, 3);
    const int triUv = b.floats({0, 0, 1, 0, 0, 1}, 2);
    const int quad = b.floats({2, 0, 0, 3, 0, 0, 3, 1, 0, 2, 1, 0}, 3);
    const int quadNormals = b.floats({0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}, 3);
    const int quadUv = b.floats({0, 0, 1, 0, 1, 1, 0, 1}, 2);
    b.mesh("Sign",
           {{{"attributes", {{"POSITION", tri}, {"NORMAL", triNormals}, {"TEXCOORD_0", triUv}}},
             {"indices", b.indices({0, 2, 1}, GltfBuilder::kUnsignedByte)}},
            {{"attributes", {{"POSITION", quad}, {"NORMAL", quadNormals}, {"TEXCOORD_0", quadUv}}},
             {"indices", b.indices({0, 2, 1, 0, 3, 2}, GltfBuilder::kUnsignedInt)}}});
    const int picture = b.texture(kRedOverGreen);
    b.material(
        {{"name", "Paint"},
         {"pbrMetallicRoughness",
          {{"baseColorFactor", {1.0, 0.5, 0.25, 1.0}}, {"baseColorTexture", {{"index", picture}}}}},
         {"emissiveFactor", {0.0, 0.0, 1.0}}});
    // With no name, picture or glow, this shows what the reader fills in by itself.
    b.material({{"pbrMetallicRoughness", {{"baseColorFactor", {0.0, 0.0, 0.0, 0.5}}}}});
    return b;
}

// The returned reader owns the map, so it can outlive the caller's copy. A name that is not in the
// map gives no value, which stands for a file that cannot be read.
GltfFileReader filesFrom(std::map<std::string, std::string> files) {
    return [files = std::move(files)](const std::string& uri) -> std::optional<std::string> {
        const auto it = files.find(uri);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
}
// For models that carry everything inside them: every request for another file fails.
const GltfFileReader kNoFiles = filesFrom({});

struct Form {
    const char* name;
    std::string bytes;
    std::map<std::string, std::string> files;
};

TEST(GltfModel, ATwoPrimitiveMeshAndItsMaterialsReadTheSameFromEveryForm) {
    const GltfBuilder b = sign();
    for (const Form& form : {
             Form{"embedded", b.text(), {}},
             Form{"external buffer", b.withBuffer("sign.bin"), {{"sign.bin", b.buffer}}},
             Form{"binary", b.glb(), {}},
         }) {
        SCOPED_TRACE(form.name);
        const GltfReadResult read = readGltf(form.bytes, filesFrom(form.files));
        ASSERT_TRUE(read.data) << read.error;
        ASSERT_EQ(read.data->meshes.size(), 1u);

        Mesh mesh("");
        read.data->meshes[0].fill(mesh);
        EXPECT_EQ(read.data->meshes[0].name, "Sign");
        // Both primitives go into one vertex list, 3 from the triangle and then 4 from the quad,
        // so vertex 3 is the quad's first corner.
        EXPECT_EQ(mesh.vertices().size(), 7u);
        EXPECT_EQ(mesh.vertices()[3], glm::vec3(2, 0, 0));
        EXPECT_THAT(mesh.indices(), ElementsAre(0, 2, 1, 3, 5, 4, 3, 6, 5))
            << "the second primitive's indices count from its first vertex";
        ASSERT_EQ(mesh.subMeshCount(), 2);
        // The triangle's three indices come first, so the quad's six start at 3; with 3 added, its
        // 0, 2, 1, 0, 3, 2 became 3, 5, 4, 3, 6, 5.
        EXPECT_EQ(mesh.subMeshes()[1].indexStart, 3u);
        EXPECT_EQ(mesh.subMeshes()[1].indexCount, 6u);
        ASSERT_EQ(mesh.normals().size(), 7u);
        EXPECT_EQ(mesh.normals()[0], glm::vec3(0, 0, -1));
        EXPECT_EQ(mesh.normals()[6], glm::vec3(0, 1, 0));
        ASSERT_EQ(mesh.uv().size(), 7u);
        // The file's v runs from the top and is turned over as 1 - v: the first vertex's (0, 0)
        // becomes (0, 1), the third's (0, 1) becomes (0, 0).
        EXPECT_EQ(mesh.uv()[0], glm::vec2(0, 1)) << "v counts from the bottom";
        EXPECT_EQ(mesh.uv()[2], glm::vec2(0, 0));

        ASSERT_EQ(read.data->materials.size(), 2u);
        Material paint(read.data->materials[0].name);
        read.data->materials[0].fill(paint);
        EXPECT_EQ(paint.name(), "Paint");
        EXPECT_EQ(paint.getColor("_Color"), glm::vec4(1.0f, 0.5f, 0.25f, 1.0f));
        // The file gives three numbers for the glow; the alpha of 1 is added on reading.
        EXPECT_EQ(paint.getColor("_EmissionColor"), glm::vec4(0, 0, 1, 1));
        EXPECT_TRUE(paint.isKeywordEnabled("_EMISSION"));
        const Texture* picture = paint.mainTexture();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width(), 1);
        EXPECT_EQ(picture->height(), 2);
        EXPECT_EQ(picture->getPixel(0, 0), glm::vec4(0, 1, 0, 1)) << "row 0 is the bottom one";
        EXPECT_EQ(picture->getPixel(0, 1), glm::vec4(1, 0, 0, 1));
        // A texture has to be applied before the renderer shows its pixels, so the reader must
        // have done that already.
        EXPECT_GE(picture->applyCount(), 1);

        Material plain(read.data->materials[1].name);
        read.data->materials[1].fill(plain);
        EXPECT_EQ(plain.name(), "1") << "an unnamed material is known by its index";
        EXPECT_EQ(plain.getColor("_Color"), glm::vec4(0, 0, 0, 0.5f));
        EXPECT_FALSE(plain.isKeywordEnabled("_EMISSION")) << "no glow without an emissive factor";
        EXPECT_EQ(plain.mainTexture(), nullptr);
    }
}

// Each primitive loses a different attribute, so neither list could cover all 7 vertices. Both are
// dropped whole rather than left shorter than the positions, while the model still reads.
TEST(GltfModel, NormalsAndTextureCoordinatesAreKeptOnlyWhenEveryPrimitiveHasThem) {
    GltfBuilder b = sign();
    b.json["meshes"][0]["primitives"][1]["attributes"].erase("NORMAL");
    b.json["meshes"][0]["primitives"][0]["attributes"].erase("TEXCOORD_0");
    const GltfReadResult read = readGltf(b.text(), kNoFiles);
    ASSERT_TRUE(read.data) << read.error;
    EXPECT_TRUE(read.data->meshes[0].normals.empty());
    EXPECT_TRUE(read.data->meshes[0].uv.empty());
    EXPECT_EQ(read.data->meshes[0].positions.size(), 7u);
}

// One broken file, with a piece of text that its error has to contain; the piece need not be the
// whole message.
struct Fault {
    std::string name;
    std::string bytes;
    std::string message;
};

std::vector<Fault> faults() {
    std::vector<Fault> out;
    // Every case starts from a fresh model, so one case's damage does not carry over to the next.
    auto broken = [&](std::string name, auto&& change, std::string message) {
        GltfBuilder b = sign();
        change(b);
        out.push_back({std::move(name), b.text(), std::move(message)});
    };
    const std::string whole = sign().text();
    const std::string glb = sign().glb();
    out.push_back({"Empty", "", ""});
    out.push_back({"Garbage", "\x01\x02 not a model \xff", ""});
    out.push_back({"TruncatedText", whole.substr(0, whole.size() / 2), ""});
    out.push_back({"TruncatedBinary", glb.substr(0, glb.size() - 40), ""});
    // A binary glTF header takes 12 bytes, so 14 end inside the header of the first chunk.
    out.push_back({"BinaryHeaderOnly", glb.substr(0, 14), ""});
    // Accessor 0 really has 3 vertices of 12 bytes, 36 in all; a count of 1000 would need 12000.
    broken(
        "AccessorPastItsView", [](GltfBuilder& b) { b.json["accessors"][0]["count"] = 1000; },
        "mesh \"Sign\": accessor 0 runs past buffer view 0");
    broken(
        "AccessorOffsetPastItsView",
        [](GltfBuilder& b) { b.json["accessors"][0]["byteOffset"] = 1u << 30; },
        "accessor 0 runs past buffer view 0");
    broken(
        "ViewPastItsBuffer",
        [](GltfBuilder& b) { b.json["bufferViews"][3]["byteLength"] = 100000; },
        "buffer view 3 runs past the");
    broken(
        "NoSuchAccessor",
        [](GltfBuilder& b) { b.json["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = 99; },
        "accessor 99 does not exist");
    // The bound is the primitive's own 3 vertices, not the 7 of the merged mesh. The message's
    // "index 2" is the place in the list and 7 the value found there.
    broken(
        "IndexPastTheVertices",
        [](GltfBuilder& b) {
            b.json["meshes"][0]["primitives"][0]["indices"] =
                b.indices({0, 1, 7}, GltfBuilder::kUnsignedShort);
        },
        "index 2 is 7, but there are 3 vertices");
    // Accessor 0 holds positions, three floats to an element, where indices need single whole
    // numbers.
    broken(
        "IndicesOfFloats",
        [](GltfBuilder& b) { b.json["meshes"][0]["primitives"][0]["indices"] = 0; },
        "index accessor 0 is not of scalars");
    // Mode 1 is glTF's number for lines.
    broken(
        "NotTriangles", [](GltfBuilder& b) { b.json["meshes"][0]["primitives"][1]["mode"] = 1; },
        "mesh \"Sign\": primitive 1 is not triangles (mode 1)");
    broken(
        "NoPositions",
        [](GltfBuilder& b) {
            b.json["meshes"][0]["primitives"][0]["attributes"].erase("POSITION");
        },
        "primitive 0 has no positions");
    // Accessor 1 holds the triangle's three normals, while the second primitive is the quad with
    // four vertices.
    broken(
        "NormalsOfAnotherCount",
        [](GltfBuilder& b) { b.json["meshes"][0]["primitives"][1]["attributes"]["NORMAL"] = 1; },
        "primitive 1: 3 NORMAL values for 4 vertices");
    broken(
        "MissingTexture",
        [](GltfBuilder& b) {
            b.json["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"]["index"] = 5;
        },
        "material \"Paint\": texture 5 does not exist");
    broken(
        "UndecodablePicture",
        [](GltfBuilder& b) { b.json["images"][0]["uri"] = "data:image/png;base64,AAAA"; }, "");
    // Used for two cases: first the buffer is named as an outside file, then text() embeds it
    // again and only the picture is outside. Each message must name the file that was not found.
    GltfBuilder external = sign();
    out.push_back({"MissingBuffer", external.withBuffer("gone.bin"), "gone.bin"});
    external.json["images"][0]["uri"] = "gone.png";
    out.push_back({"MissingPicture", external.text(), "gone.png"});
    return out;
}

class GltfFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(GltfFaults, AreReportedWithAMessageAndNoData) {
    const Fault& f = GetParam();
    const GltfReadResult read = readGltf(f.bytes, kNoFiles);
    EXPECT_FALSE(read.data);
    EXPECT_FALSE(read.error.empty());
    EXPECT_THAT(read.error, HasSubstr(f.message));
    EXPECT_EQ(read.error.find('\n'), std::string::npos) << "one line: " << read.error;
}

// GoogleTest wants parameter names that are unique and made of letters, digits and underscores,
// which the names in faults() have to respect.
INSTANTIATE_TEST_SUITE_P(Files, GltfFaults, ::testing::ValuesIn(faults()), CaseName());

// Bytes changed at random, in the binary form's header, JSON and buffer alike, give a model
// or a one-line message; whatever reads, its indices name its vertices.
TEST(GltfModel, DamagedFilesNeverCrashTheReader) {
    const std::string glb = sign().glb();
    // A fixed seed repeats the same damage on each run, so the round number printed by a failure
    // is enough to find it again.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> place(0, glb.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    int read = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = glb;
        // Between one and four bytes change, depending on the round. A place may be hit twice or
        // be given the value it already had.
        for (int k = 0; k < 1 + round % 4; ++k)
            damaged[place(random)] = static_cast<char>(byte(random));
        const GltfReadResult result = readGltf(damaged, kNoFiles);
        if (!result.data) {
            ASSERT_EQ(result.error.find('\n'), std::string::npos) << result.error;
            continue;
        }
        ++read;
        for (const GltfMeshData& data : result.data->meshes) {
            Mesh mesh(data.name);
            ASSERT_NO_THROW(data.fill(mesh)) << "round " << round;
        }
    }
    // Keeps the loop from passing only because nothing was ever read and filled.
    EXPECT_GT(read, 0) << "some damage leaves the file readable";
}

// In a child whose memory could not hold the pictures the files claim to be, embedded:
// each is refused from its header, by the engine's bounds or the decoder's own.
TEST(GltfModel, PicturesLargerThanTheRendererTakesAreRefusedFromTheirHeaders) {
    if (kAddressSanitizer) GTEST_SKIP() << "a memory limit cannot hold under ASan";
    struct Case {
        std::string picture;
        std::string message;
    };
    // The first case has sides within 16384 but 67108864 pixels in all, so it meets the limit on
    // the total; the bitmap breaks the limit on a side as well. The last is as large but a PNG,
    // which the decoder turns down itself, hence the other message.
    const std::string ours = "a picture has 1 to 16384 a side and at most 16777216 in all";
    for (const Case& c : {
             Case{pngClaiming(8192, 8192), "picture 0: the picture is 8192x8192 pixels; " + ours},
             Case{bmpClaiming(30000, 30000),
                  "picture 0: the picture is 30000x30000 pixels; " + ours},
             Case{pngClaiming(30000, 30000),
                  "picture 0: its header gives no picture that can be decoded"},
         }) {
        GltfBuilder b = sign();
        b.json["images"][0]["uri"] = "data:image/png;base64," + base64(c.picture);
        // The limit is 256 MiB, which is just what 8192 by 8192 pixels of four bytes would fill,
        // so decoding the picture could not succeed. The child returns 0 when the model was
        // refused and 2 when it was read, and hands its message back through `text`.
        const auto run = runWithMemoryLimit(std::size_t{256} << 20, [&](std::string& text) {
            const GltfReadResult read = readGltf(b.text(), kNoFiles);
            text = read.error;
            return read.data ? 2 : 0;
        });
        ASSERT_EQ(run.status, 0) << run.text;
        EXPECT_EQ(run.text, c.message);
    }
}

// A PNG of 1 x 16384 pixels whose data inflates on past what its rows hold: the PNG
// reader refuses it before the model's decoder would take gigabytes for it.
TEST(GltfModel, APngWhoseDataGoesOnPastItsRowsIsRefusedWithinAMemoryLimit) {
    if (kAddressSanitizer) GTEST_SKIP() << "a memory limit cannot hold under ASan";
    GltfBuilder b = sign();
    b.json["images"][0]["uri"] =
        "data:image/png;base64,"
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAEAAAQAAAAC4OV/4AAAAOElEQVR42u3DAQ0AABkkVJeqqqqqqqqqqqqqqqqq"
        "qqqqqqqqqqqqqqqqqqqqqqqqqqqqjnNCSVTxJz8gowAAAABJRU5ErkJgSURBVIJ42u3DAQ0AAAzDoEq/9AsZ"
        "JFSXqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqo5/gpRzQklUIKMAAAAASUVORK4=";
    const auto run = runWithMemoryLimit(std::size_t{256} << 20, [&](std::string& text) {
        const GltfReadResult read = readGltf(b.text(), kNoFiles);
        text = read.error;
        return read.data ? 2 : 0;
    });
    ASSERT_EQ(run.status, 0) << run.text;
    // Only the opening is compared, as the rest is the picture reader's own wording.
    EXPECT_THAT(run.text, ::testing::StartsWith("cannot read picture 0: "));
}

// 16 bits a channel, in a kind whose decoder converts channels wrongly at that depth: the
// picture keeps its own channels and reads whole.
TEST(GltfModel, ASixteenBitPictureOfThreeChannelsReadsWhole) {
    // A binary PPM, two pixels wide and one high, with samples from 0 to 65535 written high byte
    // first. The sample 32896 is 128 * 257, so brought down to 8 bits it is exactly 128, the value
    // expected below.
    std::string ppm = "P6 2 1 65535\n";
    for (const int sample : {65535, 0, 0, 0, 32896, 65535}) {
        ppm += static_cast<char>(sample >> 8);
        ppm += static_cast<char>(sample & 0xFF);
    }
    GltfBuilder b = sign();
    b.json["images"][0]["uri"] = "data:image/png;base64," + base64(ppm);
    const GltfReadResult read = readGltf(b.text(), kNoFiles);
    ASSERT_TRUE(read.data) << read.error;
    const Texture* picture = read.data->materials[0].baseMap.get();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->width(), 2);
    EXPECT_EQ(picture->getPixel(0, 0), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(picture->getPixel(1, 0), glm::vec4(0, 128.0f / 255.0f, 1, 1));
}

// The loader quotes what it could not use: a data URI holds a whole buffer, and names
// may hold line breaks. The message stays one line and cuts every long run.
TEST(GltfModel, LoaderMessagesAreOneLineWithLongRunsCut) {
    GltfBuilder b = sign();
    const std::string uri = "data:application/octet-stream;base64," + std::string(28000, 'A');
    nlohmann::json doc = nlohmann::json::parse(b.withBuffer(uri));
    // The 28000 characters decode to 21000 bytes, so a stated length of 1 makes the loader reject
    // the URI and quote it.
    doc["buffers"][0]["byteLength"] = 1;
    const GltfReadResult read = readGltf(doc.dump(), kNoFiles);
    ASSERT_FALSE(read.data);
    // The prefix has 37 characters; with 40 more and the three dots the run comes to 80.
    EXPECT_EQ(read.error, "Failed to decode 'uri' : data:application/octet-stream;base64," +
                              std::string(40, 'A') + "... in Buffer")
        << "the run cut to 80 characters, its end marked";

    GltfBuilder named = sign();
    named.json["images"][0] = {{"name", "two\r\nlines"}, {"uri", "data:image/png;base64,!"}};
    const GltfReadResult broken = readGltf(named.text(), kNoFiles);
    ASSERT_FALSE(broken.data);
    EXPECT_EQ(broken.error.find_first_of("\r\n"), std::string::npos) << broken.error;
    // The carriage return and line feed together turn into a single "; ".
    EXPECT_THAT(broken.error, HasSubstr("two; lines"));
}

}  // namespace
}  // namespace arl::testing
