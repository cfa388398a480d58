/*
 * Tests reading content from a real folder on disk, covering which paths may be read, how large a
 * file may be, and how a refusal is worded. The fixtures build a content folder with a sibling
 * folder outside it; the derived one fills the content with a small build that checks without
 * faults. Tests at the lower level ask a source for one file and compare outcome, bytes and
 * reason. The others change one file on disk, run the whole content check again and compare its
 * fault texts in order. Cases in a loop share one folder, so each must put back what it changed
 * before the next begins.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content_fixture.h"
#include "platform/content/content_check.h"
#include "platform/content/content_files.h"
#include "platform/content/content_source.h"
#include "support/gltf_builder.h"
#include "support/temp_folder.h"

namespace arl::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Faults = std::vector<::testing::Matcher<std::string>>;

// 1,048,576 bytes, far more than the few bytes written to the files read with it, so the size
// limit never decides those outcomes.
constexpr std::size_t kAnySize = std::size_t{1} << 20;

// A content folder on disk, beside a folder outside it that links may reach for.
class FolderOnDisk : public ::testing::Test {
protected:
    // The folders come first because an ofstream does not create missing parents. The two files
    // hold different words, so the bytes that come back tell which one was read.
    FolderOnDisk() {
        fs::create_directories(content / "assets");
        fs::create_directories(outside);
        put("assets/a.json", "inside");
        std::ofstream(outside / "secret.json") << "outside";
    }
    // Replaces whatever the file held, since opening for output truncates. The temporary stream
    // closes at the end of its statement, so the bytes can be read back as soon as this returns.
    // Writing to a path that is a link would change the file it leads to.
    void put(const std::string& path, const std::string& bytes) {
        fs::create_directories((content / path).parent_path());
        std::ofstream(content / path, std::ios::binary) << bytes;
    }
    // Makes a sparse file of `size` bytes: nothing of it is written.
    void putSized(const std::string& path, std::size_t size) {
        // Emptying the file first makes the resize grow it from nothing, so its whole length is a
        // hole that reads as zero bytes.
        put(path, "");
        fs::resize_file(content / path, size);
    }

    // Must stay ahead of the two paths: members are initialised in the order they are declared,
    // and both paths are built from this one.
    TempFolder temp{"arl-content-files"};
    const fs::path content = temp.path() / "content";
    const fs::path outside = temp.path() / "outside";
};

TEST_F(FolderOnDisk, AFileIsReadWhereItResolvesToOnlyWhenThatIsInsideTheFolder) {
    // A relative link target is resolved from the folder that holds the link, not from the working
    // directory. From content/assets, "../assets/a.json" comes back to a.json, while
    // "../../outside/secret.json" climbs past content to the folder beside it.
    fs::create_symlink("a.json", content / "assets/same.json");
    fs::create_symlink("../assets/a.json", content / "assets/up-and-back.json");
    fs::create_symlink(outside / "secret.json", content / "assets/out.json");
    fs::create_symlink("../../outside/secret.json", content / "assets/up-and-out.json");
    // Here the folder is the link and secret.json below it is an ordinary file, so looking at the
    // last part of the path alone would not show that it leads out.
    fs::create_symlink(outside, content / "assets/elsewhere");
    fs::create_symlink("gone.json", content / "assets/dangling.json");
    // The link names itself, so resolving it never ends at a file and the system gives up with its
    // own error text, which the case below expects.
    fs::create_symlink("loop.json", content / "assets/loop.json");
    fs::create_directories(content / "assets/folder.json");
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test instead of failing it.
    ASSERT_EQ(::mkfifo((content / "assets/pipe.json").c_str(), 0600), 0);

    const FolderSource source(content);
    using Outcome = ContentRead::Outcome;
    const std::string leads = "it is a link that leads out of the content folder";
    struct Case {
        std::string path;
        Outcome outcome;
        std::string bytesOrReason;
    };
    // A link that leads out is Refused with a reason, but a path that itself climbs out with ".."
    // is Missing, in the same words as a file that does not exist, although secret.json is there
    // on disk.
    for (const Case& c : {
             Case{"assets/a.json", Outcome::Read, "inside"},
             Case{"assets/same.json", Outcome::Read, "inside"},
             Case{"assets/up-and-back.json", Outcome::Read, "inside"},
             Case{"assets/out.json", Outcome::Refused, leads},
             Case{"assets/up-and-out.json", Outcome::Refused, leads},
             Case{"assets/elsewhere/secret.json", Outcome::Refused, leads},
             Case{"assets/dangling.json", Outcome::Missing, "No such file or directory"},
             Case{"assets/none.json", Outcome::Missing, "No such file or directory"},
             Case{"../outside/secret.json", Outcome::Missing, "No such file or directory"},
             Case{"assets/loop.json", Outcome::Refused, "Too many levels of symbolic links"},
             Case{"assets/folder.json", Outcome::Refused, "it is a folder, not a regular file"},
             Case{"assets/pipe.json", Outcome::Refused, "it is a named pipe, not a regular file"},
         }) {
        SCOPED_TRACE(c.path);
        const ContentRead read = source.read(c.path, kAnySize);
        EXPECT_EQ(read.outcome, c.outcome);
        // One column serves both results: the bytes when the read succeeded, otherwise the reason
        // it did not.
        EXPECT_EQ(read.read() ? read.bytes : read.reason, c.bytesOrReason);
    }

    // A file is listed by its own name, wherever it leads.
    EXPECT_THAT(source.list("assets"),
                ::testing::IsSupersetOf({"assets/same.json", "assets/out.json"}));

    // The folder itself may be reached through a link: what matters is where its files
    // lie against where it lies.
    fs::create_symlink(content, temp.path() / "named");
    const FolderSource named(temp.path() / "named");
    EXPECT_EQ(named.read("assets/same.json", kAnySize).bytes, "inside");
    EXPECT_EQ(named.read("assets/out.json", kAnySize).reason, leads);
}

TEST_F(FolderOnDisk, AFileOfTheMostBytesIsReadAndOneByteMoreIsNot) {
    put("assets/b.json", "12345");
    // Both kinds of source must keep the same limit, which is inclusive: the five bytes "12345"
    // are read with a limit of 5 and are TooLarge with a limit of 4. Both are cast to one pointer
    // type because a braced list in a range-for needs a single element type.
    for (const auto& source :
         {std::shared_ptr<const ContentSource>(std::make_shared<FolderSource>(content)),
          std::shared_ptr<const ContentSource>(std::make_shared<MemorySource>(
              std::map<std::string, std::string>{{"assets/b.json", "12345"}}))}) {
        EXPECT_EQ(source->read("assets/b.json", 5).bytes, "12345");
        const ContentRead over = source->read("assets/b.json", 4);
        EXPECT_EQ(over.outcome, ContentRead::Outcome::TooLarge);
        EXPECT_EQ(over.reason, "it is larger than 4 bytes");
    }
}

// The demo's files, small as they are, and one of each kind made larger than its kind may
// be: a sparse file, so nothing of it is written, and nothing of it is read either.
class ContentFileSizes : public FolderOnDisk {
protected:
    ContentFileSizes() {
        put("build.json", R"({"scenes": [{"name": "S"}]})");
        // The scene reaches the other files by name: "audio/music" is assets/audio/music.json, and
        // the part after "#" picks the mesh Tri within the model. The sprite is named by no scene.
        put("scenes/S.json", R"({"objects": [{"name": "Player", "components": [
            {"type": "Sample", "clip": "audio/music"},
            {"type": "MeshFilter", "mesh": "models/tri.gltf#meshes/Tri"}]}]})");
        put("assets/audio/music.json", R"({"kind": "AudioClip", "length": 93.5})");
        put("assets/ui/logo.json",
            R"({"kind": "Sprite", "picture": "logo.png", "rect": [0, 0, 1, 2]})");
        put("assets/ui/logo.png", kRedOverGreen);
        GltfBuilder model;
        // Nine floats in groups of three make the three corners of one triangle; the returned
        // index is what the mesh's POSITION attribute refers to.
        const int positions = model.floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, 3);
        model.mesh("Tri", {{{"attributes", {{"POSITION", positions}}}}});
        // The buffer's name is relative to the model's own folder, so "parts/tri.bin" has to be
        // written at assets/models/parts/tri.bin.
        put("assets/models/tri.gltf", model.withBuffer("parts/tri.bin"));
        put("assets/models/parts/tri.bin", model.buffer);
        // The base fixture's file holds the bare word "inside", which is not JSON. Assets that no
        // scene names are checked too, as the sprite's faults below show, so leaving it would
        // spoil the faultless start.
        fs::remove(content / "assets/a.json");
    }
    // Builds a new source and new types on each call, so a check sees the files as they are now
    // and takes nothing from an earlier source.
    std::vector<std::string> faults() const {
        return texts(checkContent(testTypes(), std::make_shared<FolderSource>(content)).errors);
    }
};

TEST_F(ContentFileSizes, EachKindOfFileHasItsMostBytesAndALargerFileIsAFaultOfTheFile) {
    // Without a faultless start, the faults expected below could not be put down to the one file
    // each case enlarges.
    ASSERT_THAT(faults(), IsEmpty());
    // The limit is asked for rather than written out, so the expected words follow a change to any
    // kind's limit.
    const auto over = [](ContentFileKind kind, const char* what) {
        return fmt::format("it is larger than {} bytes, the most {} may hold",
                           maxContentFileBytes(kind), what);
    };
    struct Case {
        std::string file;
        ContentFileKind kind;
        Faults faults;
    };
    // An oversized asset or model gives two faults in order: its own, then one where the scene's
    // component names it. The picture gives one, placed at the sprite that names it, because no
    // scene uses that sprite.
    for (const Case& c : {
             Case{"build.json",
                  ContentFileKind::Build,
                  {"build.json: " + over(ContentFileKind::Build, "a build file")}},
             Case{"scenes/S.json",
                  ContentFileKind::Scene,
                  {"scenes/S.json: " + over(ContentFileKind::Scene, "a scene file")}},
             Case{"assets/audio/music.json",
                  ContentFileKind::Asset,
                  {"assets/audio/music.json: " + over(ContentFileKind::Asset, "an asset file"),
                   HasSubstr("clip: asset \"audio/music\" could not be read")}},
             Case{"assets/models/tri.gltf",
                  ContentFileKind::Model,
                  {"assets/models/tri.gltf: " + over(ContentFileKind::Model, "a model file"),
                   HasSubstr("mesh: asset \"models/tri.gltf#meshes/Tri\" could not be read")}},
             // A buffer beside the model is as much of the model as its own file.
             Case{"assets/models/parts/tri.bin",
                  ContentFileKind::Model,
                  {"assets/models/parts/tri.bin: " + over(ContentFileKind::Model, "a model file"),
                   HasSubstr("mesh: asset \"models/tri.gltf#meshes/Tri\" could not be read")}},
             Case{"assets/ui/logo.png",
                  ContentFileKind::Picture,
                  {"assets/ui/logo.json:1: picture: cannot read the picture file "
                   "\"assets/ui/logo.png\": " +
                   over(ContentFileKind::Picture, "a picture file")}},
         }) {
        SCOPED_TRACE(c.file);
        // Keeps the real bytes for putting back; the stream is closed when the lambda returns,
        // before the file is overwritten.
        const std::string before = [&] {
            std::ifstream in(content / c.file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        // One byte over the limit is the smallest size that must be refused.
        putSized(c.file, maxContentFileBytes(c.kind) + 1);
        EXPECT_THAT(faults(), ElementsAreArray(c.faults));
        put(c.file, before);
    }
}

TEST_F(ContentFileSizes, ABuildFileOfTheMostBytesIsRead) {
    std::string build = R"({"scenes": [{"name": "S"}]})";
    // JSON allows spaces after the value, so the padded text is exactly as long as the limit and
    // still parses.
    build.resize(maxContentFileBytes(ContentFileKind::Build), ' ');
    put("build.json", build);
    EXPECT_THAT(faults(), IsEmpty());
}

TEST_F(ContentFileSizes, ALinkOutOfTheFolderIsAFaultOfTheFileItIsNamedBy) {
    const std::string leads = ": it is a link that leads out of the content folder";
    struct Case {
        std::string file;
        Faults faults;
    };
    for (const Case& c : {
             Case{"scenes/S.json", {"scenes/S.json" + leads}},
             Case{"assets/audio/music.json",
                  {"assets/audio/music.json" + leads,
                   HasSubstr("clip: asset \"audio/music\" could not be read")}},
             Case{"assets/models/parts/tri.bin",
                  {"assets/models/parts/tri.bin" + leads,
                   HasSubstr("mesh: asset \"models/tri.gltf#meshes/Tri\" could not be read")}},
             Case{"assets/ui/logo.png",
                  {"assets/ui/logo.json:1: picture: cannot read the picture file "
                   "\"assets/ui/logo.png\"" +
                   leads}},
         }) {
        SCOPED_TRACE(c.file);
        // The real file waits outside the content folder, where the check does not come across it,
        // yet within the same temporary folder, so a rename is enough to move it.
        const fs::path kept = temp.path() / "kept";
        fs::rename(content / c.file, kept);
        fs::create_symlink(outside / "secret.json", content / c.file);
        EXPECT_THAT(faults(), ElementsAreArray(c.faults));
        // Removes the link itself, not its target, so secret.json is still there for the next
        // case.
        fs::remove(content / c.file);
        fs::rename(kept, content / c.file);
    }

    // A picture the model names beside it, led out to a picture the loader would take.
    std::ofstream(outside / "secret.png", std::ios::binary) << kRedOverGreen;
    fs::create_symlink(outside / "secret.png", content / "assets/models/parts/pic.png");
    GltfBuilder pictured;
    const int positions = pictured.floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, 3);
    pictured.mesh("Tri", {{{"attributes", {{"POSITION", positions}}}}});
    // Also relative to the model's folder, so it names the link just made at
    // assets/models/parts/pic.png. The triangle is the same as before, so the tri.bin already on
    // disk still fits.
    pictured.json["images"] = {{{"uri", "parts/pic.png"}}};
    put("assets/models/tri.gltf", pictured.withBuffer("parts/tri.bin"));
    EXPECT_THAT(faults(), ElementsAre("assets/models/parts/pic.png" + leads,
                                      HasSubstr("mesh: asset \"models/tri.gltf#meshes/Tri\" "
                                                "could not be read")));
    // The link has to go first, as copy_file fails by default when the destination exists. The
    // same picture as a regular file gives no fault, which shows that the link was what was
    // refused.
    fs::remove(content / "assets/models/parts/pic.png");
    fs::copy_file(outside / "secret.png", content / "assets/models/parts/pic.png");
    EXPECT_THAT(faults(), IsEmpty());

    // A link that stays inside is the file it leads to.
    fs::rename(content / "assets/audio/music.json", content / "assets/audio/tune.json");
    fs::create_symlink("tune.json", content / "assets/audio/music.json");
    EXPECT_THAT(faults(), IsEmpty());
}

TEST_F(ContentFileSizes, APictureNameThatClimbsOutOfTheContentIsNoPathInsideIt) {
    // From assets/ui, three steps up pass assets and content and reach the temporary folder, so
    // this names a file that exists. The fault is about the name itself, not about a failed read.
    put("assets/ui/logo.json",
        R"({"kind": "Sprite", "picture": "../../../outside/secret.json", "rect": [0, 0, 1, 2]})");
    EXPECT_THAT(faults(), ElementsAre("assets/ui/logo.json:1: picture: "
                                      "\"../../../outside/secret.json\" is not a path inside "
                                      "the content"));
    // Climbing within it is how a picture in a folder above is named.
    put("assets/logo.png", kRedOverGreen);
    // One step up from assets/ui is assets, so this names assets/logo.png, still inside the
    // content.
    put("assets/ui/logo.json",
        R"({"kind": "Sprite", "picture": "../logo.png", "rect": [0, 0, 1, 2]})");
    EXPECT_THAT(faults(), IsEmpty());
}

}  // namespace
}  // namespace arl::testing
