#include "platform/content/asset_reader.h"

#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "platform/animation/animator_controller.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/object_template.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/animator_controller_reader.h"
#include "platform/content/content_errors.h"
#include "platform/content/content_files.h"
#include "platform/content/content_folder.h"
#include "platform/content/content_source.h"
#include "platform/content/scene_reader.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/loop/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader.h"
#include "platform/ui/sprite.h"
#include "platform/video/video_clip.h"

namespace arl {

// The error count is noted at the start so that failed() sees only what this reading adds: with 2
// errors already in the file, a third means failure. It is taken from root_ because the parameter
// has been moved from by then, so root_ has to be declared ahead of errorsBefore_.
AssetReadContext::AssetReadContext(ContentFolder& folder, std::string kind, std::string path,
                                   ContentNode root)
    : folder_(folder),
      kind_(std::move(kind)),
      path_(std::move(path)),
      root_(std::move(root)),
      errorsBefore_(root_.file().errors().size()) {}

// Taken by value so the two members open to all kinds can be added to the caller's list.
void AssetReadContext::members(std::vector<std::string_view> known) const {
    known.push_back("kind");
    known.push_back("name");
    root_.rejectUnknownMembers(known, kind_, "member");
}

std::string AssetReadContext::name() const {
    const ContentNode node = root_["name"];
    // A name that is present but unreadable gives an empty one; only a missing name falls back to
    // the last part of the path, "view" for "textures/view".
    if (node.exists()) return node.readString().value_or("");
    const auto slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

void AssetReadContext::sceneName(const ContentNode& node, const std::string& name) {
    folder_.mentions_.push_back({name, node.file().name(), node.line(), node.path()});
}

void AssetReadContext::reference(RefBase& ref, const ContentNode& node,
                                 const DeclaredField& /*field*/) {
    ref.reset();
    if (node.isNull()) return;
    const auto accepts = [&ref](const EngineObject& o) { return ref.accepts(o); };
    if (EngineObject* asset = assetAt(node, ref.targetKind(), accepts)) ref.assign(asset);
}

void AssetReadContext::event(EventBase& /*event*/, const ContentNode& node) {
    node.error("an asset holds no event");
}

bool AssetReadContext::failed() const { return root_.file().errors().size() > errorsBefore_; }

AssetStore& AssetReadContext::store() { return folder_.engine().assets(); }

EngineObject* AssetReadContext::assetAt(const ContentNode& node, std::string_view wanted,
                                        const std::function<bool(const EngineObject&)>& accepts) {
    const auto path = node.readString();
    if (!path) return nullptr;
    folder_.reading_[path_] = {node.line(), node.path()};
    return folder_.assetFor(node, *path, wanted, accepts);
}

// Null for a kind that was not added. The pointer leads into readers_ and is good only as long as
// that entry stays.
const AssetReader* AssetKinds::find(std::string_view kind) const {
    auto it = readers_.find(kind);
    return it == readers_.end() ? nullptr : &it->second;
}

// The views refer to the keys of readers_ and must not outlive them.
std::vector<std::string_view> AssetKinds::names() const {
    std::vector<std::string_view> out;
    for (const auto& [kind, reader] : readers_) out.push_back(kind);
    return out;
}

namespace {

// {"length": 93.5}: a video clip, its length in seconds.
struct ClipRecord {
    double length = 0.0;

    void describe(Reflector& r) {
        r("length", length, Domain::notNegative().faultReads("a length cannot be negative"));
    }
};

// The longest clip, as long as the longest run: a length past it is a content fault, as
// nothing that plays or counts samples could use it.
constexpr double kMaxClipLength = 1'000'000.0;

// False, with the fault at `node`, for a declared length past kMaxClipLength.
bool lengthWithinBounds(const ContentNode& node, double length) {
    if (length <= kMaxClipLength) return true;
    node.error(fmt::format("a clip is at most {:.0f} seconds long", kMaxClipLength));
    return false;
}

void readVideoClip(AssetReadContext& ctx) {
    ClipRecord record;
    ctx.members(record);
    const std::string name = ctx.name();
    if (!ctx["length"].exists()) {
        ctx.root().error("a clip needs a \"length\" in seconds");
        return;
    }
    ctx.readFields(record);
    if (!lengthWithinBounds(ctx["length"], record.length)) return;
    ctx.create<VideoClip>(name, record.length);
}

// A file that `node` names beside the asset's own file, read as a file of `kind`.
struct FileBeside {
    std::string path;  // from the content folder's root
    std::string bytes;
};

// The file `node` names; nullopt, with the fault at `node` in `fault`, when it is outside
// the content, missing or cannot be read. `what` names the kind of file in the faults.
std::optional<FileBeside> fileBeside(AssetReadContext& ctx, const ContentNode& node,
                                     ContentFileKind kind, std::string_view what,
                                     std::optional<ContentError>& fault) {
    const auto name = node.readString();
    if (!name) return std::nullopt;
    const std::string folder = std::filesystem::path(ctx.path()).parent_path().string();
    const std::string file = (std::filesystem::path(ContentFolder::kAssetFolder) / folder / *name)
                                 .lexically_normal()
                                 .generic_string();
    auto faultAt = [&](std::string message) {
        fault = ContentError{node.file().name(), node.line(), node.path(), std::move(message)};
    };
    if (!isContentPath(file)) {
        faultAt(fmt::format("\"{}\" is not a path inside the content", *name));
        return std::nullopt;
    }
    ContentRead read = readContentFile(ctx.folder().source(), file, kind);
    if (read.outcome == ContentRead::Outcome::Missing) {
        faultAt(fmt::format("no {} file \"{}\"", what, file));
        return std::nullopt;
    }
    if (!read.read()) {
        faultAt(fmt::format("cannot read the {} file \"{}\": {}", what, file, read.reason));
        return std::nullopt;
    }
    return FileBeside{file, std::move(read.bytes)};
}

// {"file": "music.ogg"}: a sound, its length the file's; or {"length": 4}: silence as long.
// Both: the length is a check on the file's. A file that cannot be used is a fault the
// clip keeps, so scenes that play it still load and it plays silence.
struct AudioClipRecord {
    double length = 0.0;
    std::string file;

    void describe(Reflector& r) {
        r("length", length, Domain::notNegative().faultReads("a length cannot be negative"));
        r("file", file);
    }
};

// How far a declared length may be from its file's: a millisecond.
constexpr double kLengthTolerance = 0.001;

void readAudioClip(AssetReadContext& ctx) {
    AudioClipRecord record;
    ctx.members(record);
    const std::string name = ctx.name();
    const ContentNode lengthNode = ctx["length"];
    const ContentNode fileNode = ctx["file"];
    if (!lengthNode.exists() && !fileNode.exists()) {
        ctx.root().error("an audio clip needs a sound \"file\" or a \"length\" in seconds");
        return;
    }
    ctx.readFields(record);
    if (lengthNode.exists() && !lengthWithinBounds(lengthNode, record.length)) return;
    if (!fileNode.exists()) {
        ctx.create<AudioClip>(name, record.length);
        return;
    }
    std::optional<ContentError> fault;
    std::shared_ptr<const SoundSamples> samples;
    if (auto file = fileBeside(ctx, fileNode, ContentFileKind::Sound, "sound", fault)) {
        std::string error;
        samples = decodeSound(file->bytes, error);
        if (!samples)
            fault = ContentError{fileNode.file().name(), fileNode.line(), fileNode.path(),
                                 fmt::format("\"{}\": {}", file->path, error)};
    }
    if (samples && lengthNode.exists() &&
        std::abs(record.length - samples->seconds()) > kLengthTolerance) {
        lengthNode.error(fmt::format("the length {:g} s disagrees with the sound file's {:.3f} s",
                                     record.length, samples->seconds()));
        return;
    }
    const double length = samples ? samples->seconds() : record.length;
    ctx.create<AudioClip>(name, length, std::move(samples), std::move(fault));
}

// The PNG file a sprite's "picture" names, beside the sprite's own file; null, with the
// fault at `node` in `fault`, when it is missing or not a picture.
std::shared_ptr<const Picture> spritePicture(AssetReadContext& ctx, const ContentNode& node,
                                             std::optional<ContentError>& fault) {
    const auto file = fileBeside(ctx, node, ContentFileKind::Picture, "picture", fault);
    if (!file) return nullptr;
    std::string error;
    auto picture = sharedPicture(file->path, file->bytes, error);
    if (!picture)
        fault = ContentError{node.file().name(), node.line(), node.path(), std::move(error)};
    return picture;
}

// {"rect": [x, y, width, height], "picture": "heat.png"}: the rect in the picture's
// pixels from its bottom-left corner.
void readSprite(AssetReadContext& ctx) {
    ctx.members({"rect", "picture"});
    const std::string name = ctx.name();
    const ContentNode rectNode = ctx["rect"];
    if (!rectNode.exists()) {
        ctx.root().error("a sprite needs a \"rect\": x, y, width, height");
        return;
    }
    const auto rect = rectNode.readVec4();
    if (rect && (rect->z < 0.0f || rect->w < 0.0f)) rectNode.error("a size cannot be negative");
    // A picture that cannot be used is not the sprite's fault alone: the sprite is made
    // without it, so what refers to it still reads, and carries the fault to be told.
    std::shared_ptr<const Picture> picture;
    std::optional<ContentError> fault;
    if (const ContentNode pictureNode = ctx["picture"]; pictureNode.exists())
        picture = spritePicture(ctx, pictureNode, fault);
    // The rect may touch the picture's edge: in a picture 32 wide, x 12 with width 20 ends at 32
    // and passes, while x 16 ends at 36 and does not. A picture is present only when
    // spritePicture() set no fault, so no earlier fault is overwritten here.
    if (rect && picture &&
        (rect->x < 0.0f || rect->y < 0.0f ||
         rect->x + rect->z > static_cast<float>(picture->width) ||
         rect->y + rect->w > static_cast<float>(picture->height))) {
        fault = ContentError{rectNode.file().name(), rectNode.line(), rectNode.path(),
                             fmt::format("the rect reaches outside the {}x{} picture",
                                         picture->width, picture->height)};
        picture = nullptr;
    }
    if (rect) ctx.create<Sprite>(name, *rect, picture, fault);
}

// A texture asset lives as long as the engine, so a material showing it need not own it.
std::shared_ptr<Texture> unowned(Texture* texture) {
    // The deleter does nothing, so dropping the last shared_ptr leaves the texture alone. Null
    // gives an empty pointer.
    return texture ? std::shared_ptr<Texture>(texture, [](Texture*) {}) : nullptr;
}

// One of a material's textures: {"texture": "textures/view", "offset": [0, 0], "scale": [1, 1]}.
struct TextureSlot {
    static constexpr std::string_view kRecordName = "texture";

    Ref<RenderTexture> texture;
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};

    void describe(Reflector& r) {
        r("texture", texture);
        r("offset", offset);
        r("scale", scale);
    }
};

// {"shader": "Internal/Dissolve", "floats": {"_Cutoff": 0.5}, "vectors": {"_Color": "#ff0000"},
//  "textures": {"_BaseMap": {...}}, "keywords": ["_EMISSION"]}; without a shader, the lit
// surface.
struct MaterialRecord {
    std::string shader;
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, glm::vec4>> vectors;
    std::vector<std::pair<std::string, TextureSlot>> textures;
    std::vector<std::string> keywords;

    void describe(Reflector& r) {
        r("shader", shader, Domain::name("built-in shader", &Shader::names));
        r("floats", floats);
        r("vectors", vectors);
        r("textures", textures);
        r("keywords", keywords);
    }
};

void readMaterial(AssetReadContext& ctx) {
    MaterialRecord record;
    ctx.read(record);
    const std::string name = ctx.name();
    const Shader* shader = record.shader.empty() ? nullptr : Shader::find(record.shader);
    Material* material = ctx.create<Material>(name, shader);
    if (!material) return;
    for (const auto& [property, value] : record.floats) material->setFloat(property, value);
    for (const auto& [property, value] : record.vectors) material->setVector(property, value);
    for (const auto& [property, slot] : record.textures) {
        material->setTextureOffset(property, slot.offset);
        material->setTextureScale(property, slot.scale);
        if (RenderTexture* texture = slot.texture.tryGet())
            material->setTexture(property, unowned(texture));
    }
    for (const auto& keyword : record.keywords) material->enableKeyword(keyword);
}

// {"width": 256, "height": 256}: what a camera draws into and materials show.
struct RenderTextureRecord {
    static constexpr Domain kSide = Domain::between(1, RenderTexture::kMaxSize)
                                        .faultReads("a side is from {min} to {max} pixels");

    std::int32_t width = 0;
    std::int32_t height = 0;

    void describe(Reflector& r) {
        r("width", width, kSide);
        r("height", height, kSide);
    }
};

void readRenderTexture(AssetReadContext& ctx) {
    RenderTextureRecord record;
    ctx.members(record);
    if (!ctx["width"].exists() || !ctx["height"].exists()) {
        ctx.root().error("a render texture needs a \"width\" and a \"height\" in pixels");
        return;
    }
    ctx.readFields(record);
    // A side that could not be read is left at 0.
    if (record.width > 0 && record.height > 0)
        ctx.create<RenderTexture>(record.width, record.height, ctx.name());
}

// A whole number that is not negative: an index or a count.
constexpr Domain kCount = Domain::notNegative().faultReads("cannot be negative");

// {"start": 0, "count": 3}: a run of a mesh's indices.
struct SubMeshRecord {
    static constexpr std::string_view kRecordName = "sub-mesh";

    std::int32_t start = 0;
    std::int32_t count = 0;

    void describe(Reflector& r) {
        r("start", start, kCount.required());
        r("count", count, kCount.required());
    }
};

// {"vertices": [[x, y, z], ...], "indices": [0, 1, 2, ...],
//  "subMeshes": [{"start": 0, "count": 3}, ...]}; without sub-meshes, one over all indices.
struct MeshRecord {
    std::vector<glm::vec3> vertices;
    std::vector<std::int32_t> indices;
    std::vector<SubMeshRecord> subMeshes;

    void describe(Reflector& r) {
        r("vertices", vertices);
        r("indices", indices, kCount);
        r("subMeshes", subMeshes);
    }
};

void readMesh(AssetReadContext& ctx) {
    MeshRecord record;
    ctx.members(record);
    if (!ctx["vertices"].exists() || !ctx["indices"].exists()) {
        ctx.root().error("a mesh needs \"vertices\" and \"indices\"");
        return;
    }
    ctx.readFields(record);
    if (ctx.failed()) return;
    std::vector<std::uint32_t> indices(record.indices.begin(), record.indices.end());
    std::vector<SubMesh> subMeshes;
    for (const SubMeshRecord& sub : record.subMeshes)
        subMeshes.push_back(
            {static_cast<std::uint32_t>(sub.start), static_cast<std::uint32_t>(sub.count)});
    if (const std::string fault = Mesh::geometryFault(record.vertices.size(), indices, subMeshes);
        !fault.empty()) {
        ctx["indices"].error(fault);
        return;
    }
    if (Mesh* mesh = ctx.create<Mesh>(ctx.name()))
        mesh->setGeometry(std::move(record.vertices), std::move(indices), std::move(subMeshes));
}

// {"object": {...}}: one object tree as a scene file writes an object. It is read into a
// scene of its own, so a faulty tree is thrown away whole, and only a sound one moves to
// the engine's templates.
void readObjectTemplate(AssetReadContext& ctx) {
    ctx.members({"object"});
    const ContentNode node = ctx["object"];
    if (!node.exists()) {
        ctx.root().error("an object template needs an \"object\"");
        return;
    }
    Engine& engine = ctx.folder().engine();
    Scene scratch(engine, engine.lifecycle(), ctx.path(), -1);
    SceneObject* root = readObjectTree(ctx.folder(), node, scratch);
    // A tree can come back non-null and still have recorded faults, hence both tests. Returning
    // here ends `scratch` with whatever was read into it.
    if (!root || ctx.failed()) return;
    // ObjectTemplate holds the root only weakly and `scratch` ends with this function, so the tree
    // has to be handed to the engine's templates for the asset to have anything to copy from
    // later.
    engine.templates().adoptRoot(*root);
    ctx.create<ObjectTemplate>(ctx.name(), *root);
}

}  // namespace

void addPlatformAssetKinds(AssetKinds& kinds) {
    kinds.add<AudioClip>(readAudioClip);
    kinds.add<VideoClip>(readVideoClip);
    kinds.add<Sprite>(readSprite);
    kinds.add<Material>(readMaterial);
    kinds.add<Mesh>(readMesh);
    kinds.add<RenderTexture>(readRenderTexture);
    kinds.add<ObjectTemplate>(readObjectTemplate);
    kinds.add<AnimatorController>(readAnimatorController);
}

}  // namespace arl
