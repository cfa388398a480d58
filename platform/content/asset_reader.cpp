#include "platform/content/asset_reader.h"

#include <filesystem>

#include <fmt/format.h>

#include "platform/animation/animator_controller.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/object_template.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/animator_controller_reader.h"
#include "platform/content/content_errors.h"
#include "platform/content/content_folder.h"
#include "platform/content/content_source.h"
#include "platform/content/scene_reader.h"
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

AssetReadContext::AssetReadContext(ContentFolder& folder, std::string kind, std::string path,
                                   ContentNode root)
    : folder_(folder),
      kind_(std::move(kind)),
      path_(std::move(path)),
      root_(std::move(root)),
      errorsBefore_(root_.file().errors().size()) {}

void AssetReadContext::members(std::vector<std::string_view> known) const {
    known.push_back("kind");
    known.push_back("name");
    root_.rejectUnknownMembers(known, kind_, "member");
}

std::string AssetReadContext::name() const {
    const ContentNode node = root_["name"];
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

const AssetReader* AssetKinds::find(std::string_view kind) const {
    auto it = readers_.find(kind);
    return it == readers_.end() ? nullptr : &it->second;
}

std::vector<std::string_view> AssetKinds::names() const {
    std::vector<std::string_view> out;
    for (const auto& [kind, reader] : readers_) out.push_back(kind);
    return out;
}

namespace {

// A clip's length: a number of seconds, not negative.
std::optional<double> readLength(const AssetReadContext& ctx) {
    const ContentNode node = ctx["length"];
    if (!node.exists()) {
        ctx.root().error("a clip needs a \"length\" in seconds");
        return std::nullopt;
    }
    auto length = node.readDouble();
    if (length && *length < 0.0) {
        node.error("a length cannot be negative");
        return std::nullopt;
    }
    return length;
}

template <class Clip>
void readClip(AssetReadContext& ctx) {
    ctx.members({"length"});
    const std::string name = ctx.name();
    const auto length = readLength(ctx);
    if (length) ctx.create<Clip>(name, *length);
}

// The PNG file a sprite's "picture" names, beside the sprite's own file; null, with the
// fault at `node` in `fault`, when it is missing or not a picture.
std::shared_ptr<const Picture> spritePicture(AssetReadContext& ctx, const ContentNode& node,
                                             std::optional<ContentError>& fault) {
    const auto name = node.readString();
    if (!name) return nullptr;
    const std::string folder = std::filesystem::path(ctx.path()).parent_path().string();
    const std::string file = (std::filesystem::path(ContentFolder::kAssetFolder) / folder / *name)
                                 .lexically_normal()
                                 .generic_string();
    auto faultAt = [&](std::string message) {
        fault = ContentError{node.file().name(), node.line(), node.path(), std::move(message)};
    };
    const auto bytes = ctx.folder().source().read(file);
    if (!bytes) {
        faultAt(fmt::format("no picture file \"{}\"", file));
        return nullptr;
    }
    std::string error;
    auto picture = sharedPicture(file, *bytes, error);
    if (!picture) faultAt(error);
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

// A built-in shader named at `node`; null, with a fault naming the nearest, when there is
// none of that name.
const Shader* readShader(const ContentNode& node) {
    const auto name = node.readString();
    if (!name) return nullptr;
    const Shader* shader = Shader::find(*name);
    if (!shader)
        node.error(
            fmt::format("no built-in shader \"{}\"{}", *name, didYouMean(*name, Shader::names())));
    return shader;
}

// A texture asset lives as long as the engine, so a material showing it need not own it.
std::shared_ptr<Texture> unowned(Texture* texture) {
    return texture ? std::shared_ptr<Texture>(texture, [](Texture*) {}) : nullptr;
}

// {"shader": "Internal/Dissolve", "floats": {"_Cutoff": 0.5}, "vectors": {"_Color": "#ff0000"},
//  "textures": {"_BaseMap": {"texture": "textures/view", "offset": [0, 0], "scale": [1, 1]}},
//  "keywords": ["_EMISSION"]}; without a shader, the lit surface.
void readMaterial(AssetReadContext& ctx) {
    ctx.members({"shader", "floats", "vectors", "textures", "keywords"});
    struct TextureSlot {
        std::string property;
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
        RenderTexture* texture = nullptr;
    };
    const Shader* shader = nullptr;
    if (const ContentNode node = ctx["shader"]; node.exists()) shader = readShader(node);
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, glm::vec4>> vectors;
    std::vector<TextureSlot> textures;
    std::vector<std::string> keywords;

    if (const ContentNode node = ctx["floats"]; node.exists() && node.expectObject())
        for (std::size_t i = 0; i < node.size(); ++i)
            if (const ContentNode m = node.memberAt(i); auto v = m.readFloat())
                floats.emplace_back(m.key(), *v);
    if (const ContentNode node = ctx["vectors"]; node.exists() && node.expectObject())
        for (std::size_t i = 0; i < node.size(); ++i)
            if (const ContentNode m = node.memberAt(i); auto v = m.readVec4())
                vectors.emplace_back(m.key(), *v);
    if (const ContentNode node = ctx["textures"]; node.exists() && node.expectObject()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            const ContentNode t = node.memberAt(i);
            if (!t.expectObject()) continue;
            t.rejectUnknownMembers({"texture", "offset", "scale"}, "a texture", "member");
            TextureSlot texture{std::string(t.key())};
            if (t["texture"].exists()) texture.texture = ctx.asset<RenderTexture>(t["texture"]);
            if (t["offset"].exists())
                texture.offset = t["offset"].readVec2().value_or(glm::vec2(0));
            if (t["scale"].exists()) texture.scale = t["scale"].readVec2().value_or(glm::vec2(1));
            textures.push_back(texture);
        }
    }
    if (const ContentNode node = ctx["keywords"]; node.exists() && node.expectArray())
        for (std::size_t i = 0; i < node.size(); ++i)
            if (auto k = node[i].readString()) keywords.push_back(*k);

    const std::string name = ctx.name();
    Material* material = ctx.create<Material>(name, shader);
    if (!material) return;
    for (const auto& [property, value] : floats) material->setFloat(property, value);
    for (const auto& [property, value] : vectors) material->setVector(property, value);
    for (const auto& t : textures) {
        material->setTextureOffset(t.property, t.offset);
        material->setTextureScale(t.property, t.scale);
        if (t.texture) material->setTexture(t.property, unowned(t.texture));
    }
    for (const auto& k : keywords) material->enableKeyword(k);
}

// {"width": 256, "height": 256}: what a camera draws into and materials show.
void readRenderTexture(AssetReadContext& ctx) {
    ctx.members({"width", "height"});
    const ContentNode width = ctx["width"];
    const ContentNode height = ctx["height"];
    if (!width.exists() || !height.exists()) {
        ctx.root().error("a render texture needs a \"width\" and a \"height\" in pixels");
        return;
    }
    const auto side = [](const ContentNode& node) {
        auto value = node.readInt();
        if (value && (*value < 1 || *value > RenderTexture::kMaxSize)) {
            node.error(fmt::format("a side is from 1 to {} pixels", RenderTexture::kMaxSize));
            value.reset();
        }
        return value;
    };
    const auto w = side(width);
    const auto h = side(height);
    if (w && h) ctx.create<RenderTexture>(*w, *h, ctx.name());
}

// A whole number at `node` that is not negative.
std::optional<std::uint32_t> readCount(const ContentNode& node) {
    const auto value = node.readInt();
    if (!value) return std::nullopt;
    if (*value < 0) {
        node.error("cannot be negative");
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value);
}

// {"vertices": [[x, y, z], ...], "indices": [0, 1, 2, ...],
//  "subMeshes": [{"start": 0, "count": 3}, ...]}; without sub-meshes, one over all indices.
void readMesh(AssetReadContext& ctx) {
    ctx.members({"vertices", "indices", "subMeshes"});
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    const ContentNode vertexList = ctx["vertices"];
    const ContentNode indexList = ctx["indices"];
    if (!vertexList.exists() || !indexList.exists()) {
        ctx.root().error("a mesh needs \"vertices\" and \"indices\"");
        return;
    }
    if (vertexList.expectArray())
        for (std::size_t i = 0; i < vertexList.size(); ++i)
            if (auto v = vertexList[i].readVec3()) vertices.push_back(*v);
    if (indexList.expectArray())
        for (std::size_t i = 0; i < indexList.size(); ++i)
            if (auto index = readCount(indexList[i])) indices.push_back(*index);
    if (const ContentNode list = ctx["subMeshes"]; list.exists() && list.expectArray()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const ContentNode sub = list[i];
            if (!sub.expectObject()) continue;
            sub.rejectUnknownMembers({"start", "count"}, "a sub-mesh", "member");
            const auto start = readCount(sub["start"]);
            const auto count = readCount(sub["count"]);
            if (start && count) subMeshes.push_back({*start, *count});
        }
    }
    if (ctx.failed()) return;
    if (const std::string fault = Mesh::geometryFault(vertices.size(), indices, subMeshes);
        !fault.empty()) {
        indexList.error(fault);
        return;
    }
    if (Mesh* mesh = ctx.create<Mesh>(ctx.name()))
        mesh->setGeometry(std::move(vertices), std::move(indices), std::move(subMeshes));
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
    if (!root || ctx.failed()) return;
    engine.templates().adoptRoot(*root);
    ctx.create<ObjectTemplate>(ctx.name(), *root);
}

}  // namespace

void addPlatformAssetKinds(AssetKinds& kinds) {
    kinds.add<AudioClip>(readClip<AudioClip>);
    kinds.add<VideoClip>(readClip<VideoClip>);
    kinds.add<Sprite>(readSprite);
    kinds.add<Material>(readMaterial);
    kinds.add<Mesh>(readMesh);
    kinds.add<RenderTexture>(readRenderTexture);
    kinds.add<ObjectTemplate>(readObjectTemplate);
    kinds.add<AnimatorController>(readAnimatorController);
}

}  // namespace arl
