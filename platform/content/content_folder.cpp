/*
 * Turns the files of a content source into build entries, scenes and assets, gathering faults in a
 * ContentErrors. addContentBuild registers a builder for each scene, which calls readScene, and a
 * loader for assets asked for by path. References to assets go through assetFor to asset, which
 * hands over to modelAsset or readAsset. Build and asset reads judge success by whether the error
 * list grew, so nested reads must report into the same list. kinds_, faulty_ and reading_ carry
 * what was read, what failed and what is under way from one look-up to the next.
 */
#include "platform/content/content_folder.h"

#include <algorithm>
#include <array>
#include <exception>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "platform/assets/asset_store.h"
#include "platform/content/content_files.h"
#include "platform/content/scene_reader.h"
#include "platform/loop/engine.h"
#include "platform/render/gltf_model.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scenes/scene_manager.h"

namespace arl {

namespace {

constexpr std::string_view kJson = ".json";
constexpr std::array<std::string_view, 2> kModelExtensions{".gltf", ".glb"};
// Separates a model file's path from the item within it: "models/body.gltf#meshes/Lungs".
constexpr char kModelItem = '#';
// Both item markers begin with kModelItem because modelOf cuts a path at the first '#'. A marker
// without it would leave the item's name attached to the model's file name.
constexpr std::string_view kMeshItems = "#meshes/";
constexpr std::string_view kMaterialItems = "#materials/";

// The match is case-sensitive: "body.glb" is a model, while "body.GLB" is taken for an ordinary
// asset and looked for as "assets/body.GLB.json".
bool isModelFile(std::string_view path) {
    return std::ranges::any_of(kModelExtensions,
                               [&](std::string_view e) { return path.ends_with(e); });
}

// A model's file in the content: "assets/models/body.gltf" for "models/body.gltf".
std::string modelFile(std::string_view model) {
    return fmt::format("{}/{}", ContentFolder::kAssetFolder, model);
}

std::string itemPath(std::string_view model, std::string_view kind, std::string_view name) {
    return fmt::format("{}{}{}", model, kind, name);
}

std::vector<std::string> itemPaths(std::string_view model, std::string_view kind,
                                   const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& name : names) out.push_back(itemPath(model, kind, name));
    return out;
}

// A content file that is there but cannot be taken is a fault of the file as a whole.
void fileFault(ContentErrors& errors, const std::string& file, const ContentRead& read) {
    errors.add(file, 0, "", read.reason);
}

bool readParsedScene(ContentFolder& folder, const std::shared_ptr<const ContentFile>& file,
                     Scene& scene, SceneSites* sites) {
    // Parsing gives null only after adding its own fault, so none is added here.
    if (!file) return false;
    // Component sites are indexes into this document, so the caller gets shared ownership of it.
    // The file also points at the error list it was parsed with, which must live as long as
    // anything reports through the kept file.
    if (sites) sites->file = file;
    return readSceneObjects(folder, file, scene, sites);
}

}  // namespace

ContentFolder::ContentFolder(Engine& engine, std::shared_ptr<const ContentTypes> types,
                             std::shared_ptr<const ContentSource> source)
    : engine_(engine), types_(std::move(types)), source_(std::move(source)) {}

std::optional<std::vector<BuildScene>> ContentFolder::readBuild(ContentErrors& errors) const {
    BuildList list = readBuildList(errors);
    // One faulty entry withholds the whole build, even the entries that read cleanly;
    // readBuildList gives access to those.
    if (list.faulty) return std::nullopt;
    return std::move(list.scenes);
}

std::optional<std::vector<BuildScene>> ContentFolder::readBuild(std::string_view bytes,
                                                                ContentErrors& errors) {
    BuildList list = readBuildList(bytes, errors);
    if (list.faulty) return std::nullopt;
    return std::move(list.scenes);
}

BuildList ContentFolder::readBuildList(ContentErrors& errors) const {
    const std::string file(kBuildFile);
    const ContentRead read = readContentFile(*source_, file, ContentFileKind::Build);
    if (!read.read()) {
        if (read.outcome == ContentRead::Outcome::Missing)
            errors.add(file, 0, "", "no build file in the content");
        else
            fileFault(errors, file, read);
        BuildList none;
        none.faulty = true;
        return none;
    }
    return readBuildList(read.bytes, errors);
}

namespace {

// About four and a half hours of frames at 60 a second.
constexpr int kMostLoadFrames = 1'000'000;

// One entry of the build: {"name": "Scene1", "file": "scenes/Scene1.json", "loadFrames": 3}.
// Nothing when it has no name; `firstAt` holds the path of the entry that first took
// each name.
std::optional<BuildScene> readBuildEntry(const ContentNode& entry,
                                         std::unordered_map<std::string, std::string>& firstAt) {
    if (!entry.expectObject()) return std::nullopt;
    entry.rejectUnknownMembers({"name", "file", "loadFrames"}, "a build scene", "member");
    BuildScene scene;
    scene.line = entry.line();
    scene.path = entry.path();
    // An entry without a "name" is left out of the list, while one whose name is empty or of the
    // wrong type is returned with its fault. Positions can therefore shift: if scenes[0] has no
    // name, scenes[1] lands at position 0, and scene.path still says "scenes[1]".
    if (!entry["name"].exists()) {
        entry.error("a build scene needs a \"name\"");
        return std::nullopt;
    }
    scene.name = entry["name"].readString().value_or("");
    // Only a string is tested for being empty. For a value of another type readString has already
    // added a fault, and a second would describe the same mistake.
    if (entry["name"].isString() && scene.name.empty())
        entry["name"].error("a scene name cannot be empty");
    // try_emplace keeps the first entry, so a third scene of the same name is also reported
    // against the first, not the second. Empty names are skipped, or two of them would count as
    // duplicates of each other.
    if (!scene.name.empty())
        if (const auto [at, added] = firstAt.try_emplace(scene.name, scene.path); !added)
            entry["name"].error(
                fmt::format("scene \"{}\" is already in the build at {}", scene.name, at->second));
    // This default stands when "file" is absent: "Scene1" gives "scenes/Scene1.json". readScene
    // tests the path again before reading, whether it was written out or made here.
    scene.file = fmt::format("scenes/{}.json", scene.name);
    if (const ContentNode f = entry["file"]; f.exists()) {
        scene.file = f.readString().value_or("");
        if (f.isString() && !isContentPath(scene.file))
            f.error(fmt::format("\"{}\" is not a path inside the content", scene.file));
    }
    if (const ContentNode frames = entry["loadFrames"]; frames.exists()) {
        const auto n = frames.readInt();
        if (n && *n < 0) frames.error("loadFrames cannot be negative");
        // A load at low priority takes four times as long, which an int still counts.
        if (n && *n > kMostLoadFrames)
            frames.error(fmt::format("loadFrames is at most {}", kMostLoadFrames));
        // A value over the cap is stored as the cap: 2000000 adds a fault and leaves 1000000. When
        // readInt gives nothing, the default of 3 stays.
        if (n) scene.loadFrames = std::min(*n, kMostLoadFrames);
    }
    return scene;
}

// {"scenes": [entry, ...]}
void readBuildScenes(const ContentNode& root, BuildList& out) {
    if (!root.expectObject()) return;
    root.rejectUnknownMembers({"scenes"}, "the build", "member");
    const ContentNode list = root["scenes"];
    if (!list.exists()) root.error("the build needs a list of \"scenes\"");
    // Existence is tested first so that a missing list gets only the fault above, not one about
    // its type as well.
    out.listed = list.exists() && list.expectArray();
    if (!out.listed) return;
    const ContentErrors& errors = root.file().errors();
    std::unordered_map<std::string, std::string> firstAt;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The count around each entry tells whether that entry added a fault. A flag is pushed
        // with each scene, so the two vectors match index for index: three entries whose second
        // repeats the first's name give true, false, true.
        const std::size_t before = errors.size();
        if (auto scene = readBuildEntry(list[i], firstAt)) {
            out.scenes.push_back(std::move(*scene));
            out.sound.push_back(errors.size() == before);
        }
    }
}

}  // namespace

BuildList ContentFolder::readBuildList(std::string_view bytes, ContentErrors& errors) {
    const std::size_t before = errors.size();
    BuildList out;
    if (const auto file = ContentFile::parse(std::string(kBuildFile), bytes, errors))
        readBuildScenes(file->root(), out);
    // The count is compared with its starting value, not with zero, because the caller's list may
    // already hold faults from elsewhere. A parse failure adds a fault too, so it also ends up
    // here as faulty.
    out.faulty = errors.size() > before;
    return out;
}

bool ContentFolder::readScene(const BuildScene& entry, Scene& scene, ContentErrors& errors,
                              SceneSites* sites) {
    // A path that isContentPath turns down is never passed to the source.
    ContentRead read = isContentPath(entry.file)
                           ? readContentFile(*source_, entry.file, ContentFileKind::Scene)
                           : ContentRead{};
    // With no scene file to point into, the fault is placed on the build entry that names it, at
    // its "file" member. Other read failures are placed on the scene file itself.
    if (read.outcome == ContentRead::Outcome::Missing) {
        errors.add(std::string(kBuildFile), entry.line,
                   JsonDocument::memberPath(entry.path, "file"),
                   fmt::format("no scene file \"{}\" in the content", entry.file));
        return false;
    }
    if (!read.read()) {
        fileFault(errors, entry.file, read);
        return false;
    }
    // The parsed file holds all the objects need; the text goes before they are made.
    const auto file = ContentFile::parse(entry.file, std::exchange(read.bytes, {}), errors);
    return readParsedScene(*this, file, scene, sites);
}

bool ContentFolder::readScene(const std::string& fileName, std::string_view bytes, Scene& scene,
                              ContentErrors& errors, SceneSites* sites) {
    return readParsedScene(*this, ContentFile::parse(fileName, bytes, errors), scene, sites);
}

std::string ContentFolder::assetFile(std::string_view path) {
    return fmt::format("{}/{}{}", kAssetFolder, path, kJson);
}

std::vector<std::string> ContentFolder::assetPaths() const {
    std::vector<std::string> out;
    const std::string prefix = std::string(kAssetFolder) + "/";
    for (const std::string& file : source_->list(std::string(kAssetFolder))) {
        if (!file.starts_with(prefix) || !file.ends_with(kJson)) continue;
        // "assets/audio/music.json" has 23 characters, so 23 - 7 - 5 = 11 are kept: "audio/music".
        // The subtraction cannot wrap, since the prefix ends in '/' and the suffix starts with
        // '.', so the two cannot overlap.
        const std::string path =
            file.substr(prefix.size(), file.size() - prefix.size() - kJson.size());
        // "assets/ui/.json" names no asset: its name would be empty.
        if (!path.empty() && !path.ends_with('/')) out.push_back(path);
    }
    // Models follow the JSON assets and keep their extension, because it is part of the path they
    // are known by. Their meshes and materials are not listed, as those are known only once the
    // model is read.
    for (const std::string& file : source_->list(std::string(kAssetFolder)))
        if (file.starts_with(prefix) && isModelFile(file) && isContentPath(file))
            out.push_back(file.substr(prefix.size()));
    return out;
}

std::string ContentFolder::nearestAsset(std::string_view path) const {
    std::vector<std::string> paths = assetPaths();
    // Within a model that was read, the nearest of its own meshes and materials.
    if (const auto model = modelOf(path); model && *model != path)
        if (const auto* read = dynamic_cast<const Model*>(engine_.assets().findMade(*model))) {
            paths = itemPaths(*model, kMeshItems, read->meshes());
            const auto materials = itemPaths(*model, kMaterialItems, read->materials());
            paths.insert(paths.end(), materials.begin(), materials.end());
        }
    return didYouMean(path, std::vector<std::string_view>(paths.begin(), paths.end()));
}

std::optional<std::string_view> ContentFolder::modelOf(std::string_view path) {
    // Without a '#' find gives npos and substr keeps the whole path; in
    // "models/body.gltf#meshes/Lungs" it gives 16, leaving "models/body.gltf". The result is a
    // view into `path` and is valid only as long as the caller's text.
    const std::string_view file = path.substr(0, path.find(kModelItem));
    if (!isModelFile(file)) return std::nullopt;
    return file;
}

std::string ContentFolder::assetKind(std::string_view path) const {
    auto it = kinds_.find(path);
    return it == kinds_.end() ? std::string() : it->second;
}

ContentFolder::AssetLookup ContentFolder::asset(std::string_view path, ContentErrors& errors) {
    if (!isContentPath(path)) return {nullptr, AssetState::BadPath};
    // A name that builtinMesh does not know falls through to the ordinary look-up. A mesh returned
    // here gets no entry in kinds_, so assetKind has nothing to say about it.
    if (path.starts_with(kBuiltinMeshPrefix))
        if (Mesh* mesh = builtinMesh(engine_.assets(), path.substr(kBuiltinMeshPrefix.size())))
            return {mesh, AssetState::Ready};
    if (const auto model = modelOf(path)) return modelAsset(*model, path, errors);
    if (EngineObject* ready = engine_.assets().findMade(path)) return {ready, AssetState::Ready};
    // A file that failed before is not read again, which keeps its faults from being repeated for
    // each further reference to it.
    if (faulty_.contains(path)) return {nullptr, AssetState::Faulty};
    const std::string file = assetFile(path);
    const ContentRead read = readContentFile(*source_, file, ContentFileKind::Asset);
    // A missing file is not remembered in faulty_, so the next look-up asks the source again. No
    // fault is added here; assetFor adds one at the place that refers to it.
    if (read.outcome == ContentRead::Outcome::Missing) return {nullptr, AssetState::Missing};
    if (!read.read()) {
        fileFault(errors, file, read);
        faulty_.insert(std::string(path));
        return {nullptr, AssetState::Faulty};
    }
    return readAsset(std::string(path), read.bytes, errors);
}

ContentFolder::AssetLookup ContentFolder::readAsset(const std::string& path, std::string_view bytes,
                                                    ContentErrors& errors) {
    if (!isContentPath(path)) return {nullptr, AssetState::BadPath};
    const std::string fileName = assetFile(path);
    // If "a" refers to "b" and "b" back to "a", the second request for "a" finds it still in
    // reading_. The fault goes into a's file, at the reference recorded as leading onward, and the
    // recursion stops here.
    if (const auto round = reading_.find(path); round != reading_.end()) {
        errors.add(fileName, round->second.line, round->second.path,
                   "the asset refers back to itself through other assets");
        return {nullptr, AssetState::Faulty};
    }
    const std::size_t before = errors.size();
    EngineObject* made = nullptr;
    reading_.emplace(path, Onward{});
    if (const auto file = ContentFile::parse(fileName, bytes, errors)) {
        const ContentNode root = file->root();
        const ContentNode kindNode = root["kind"];
        // The empty branch is deliberate: expectObject has already added the fault. Asking for
        // "kind" beforehand is harmless, since an absent member is just a node that does not
        // exist.
        if (!root.expectObject()) {
        } else if (!kindNode.exists()) {
            root.error("an asset needs a \"kind\"");
        } else if (const auto kind = kindNode.readString()) {
            const AssetReader* reader = types_->assets.find(*kind);
            if (!reader) {
                kindNode.error(fmt::format("unknown asset kind \"{}\"{}", *kind,
                                           didYouMean(*kind, types_->assets.names())));
            } else {
                AssetReadContext context(*this, *kind, path, root);
                // A standard exception becomes a fault here, so control still reaches the erase of
                // reading_ below. Were the path left in it, a later read would be reported as an
                // asset referring to itself.
                try {
                    (*reader)(context);
                } catch (const std::exception& e) {
                    root.error(fmt::format("the {} reader failed: {}", *kind, e.what()));
                }
                // Faults from assets this one refers to land in the same list, so a broken
                // reference makes this asset faulty too. "Made no asset" is reported only when
                // nothing else explains the absence.
                if (errors.size() == before) {
                    made = context.created();
                    if (!made) root.error(fmt::format("the {} reader made no asset", *kind));
                }
                if (made) kinds_[path] = *kind;
            }
        }
    }
    reading_.erase(path);
    if (errors.size() > before || !made) {
        faulty_.insert(path);
        return {nullptr, AssetState::Faulty};
    }
    return {made, AssetState::Ready};
}

// A model is read whole the first time the file or any item of it is asked for.
ContentFolder::AssetLookup ContentFolder::modelAsset(std::string_view model, std::string_view path,
                                                     ContentErrors& errors) {
    AssetStore& store = engine_.assets();
    // The Model object in the store is the sign that the whole file was read, so asking for a
    // second item of it costs no further read.
    if (!store.findMade(model)) {
        if (faulty_.contains(model)) return {nullptr, AssetState::Faulty};
        const std::string file = modelFile(model);
        const ContentRead read = readContentFile(*source_, file, ContentFileKind::Model);
        if (read.outcome == ContentRead::Outcome::Missing) return {nullptr, AssetState::Missing};
        if (!read.read()) fileFault(errors, file, read);
        if (!read.read() || !readModel(std::string(model), read.bytes, errors)) {
            faulty_.insert(std::string(model));
            return {nullptr, AssetState::Faulty};
        }
    }
    // The model is in the store by now, so a path not found here names an item the file does not
    // hold. Missing lets assetFor suggest the nearest item.
    if (EngineObject* ready = store.findMade(path)) return {ready, AssetState::Ready};
    return {nullptr, AssetState::Missing};
}

bool ContentFolder::readModel(const std::string& model, std::string_view bytes,
                              ContentErrors& errors) {
    const std::string file = modelFile(model);
    // The files a model names lie in its folder or below it.
    const std::string folder = file.substr(0, file.rfind('/') + 1);
    // A file beside the model that is there but cannot be taken is the model's fault,
    // whatever the loader makes of its absence (a picture it would go on without).
    std::optional<ContentError> refused;
    // Paths are resolved against the model's folder: "skin.png" named by "assets/models/body.gltf"
    // becomes "assets/models/skin.png". One that leaves the content is given to the loader as
    // absent, without being recorded in `refused`.
    const auto readBeside = [&](const std::string& uri) -> std::optional<std::string> {
        const std::string beside = folder + uri;
        if (!isContentPath(beside)) return std::nullopt;
        ContentRead read = readContentFile(*source_, beside, ContentFileKind::Model);
        if (read.read()) return std::move(read.bytes);
        // Only the first refused file is kept for the report. A missing one is left for the loader
        // to judge.
        if (read.outcome != ContentRead::Outcome::Missing && !refused)
            refused = ContentError{beside, 0, "", std::move(read.reason)};
        return std::nullopt;
    };
    const GltfReadResult read = readGltf(bytes, readBeside);
    // This comes before the test of read.data because the loader may succeed without the refused
    // file, or fail with a less direct reason. Both tests precede the first store.add, so a model
    // that fails them leaves no meshes or materials behind.
    if (refused) {
        errors.add(std::move(*refused));
        return false;
    }
    if (!read.data) {
        errors.add(file, 0, "", read.error);
        return false;
    }
    AssetStore& store = engine_.assets();
    std::vector<std::string> meshes;
    for (const GltfMeshData& mesh : read.data->meshes) {
        // A mesh "Lungs" in "models/body.gltf" is stored as "models/body.gltf#meshes/Lungs", the
        // same path a reference to it spells out.
        const std::string path = itemPath(model, kMeshItems, mesh.name);
        mesh.fill(store.add<Mesh>(path, mesh.name));
        kinds_[path] = Mesh::kTypeName;
        meshes.push_back(mesh.name);
    }
    std::vector<std::string> materials;
    for (const GltfMaterialData& material : read.data->materials) {
        const std::string path = itemPath(model, kMaterialItems, material.name);
        material.fill(store.add<Material>(path, material.name));
        kinds_[path] = Material::kTypeName;
        materials.push_back(material.name);
    }
    // The Model is added after its meshes and materials, because modelAsset takes its presence to
    // mean they are all there. Its name is the last part of the path: "models/body.gltf" gives
    // "body.gltf", and a path without a slash is used whole.
    const auto slash = model.rfind('/');
    store.add<Model>(model, model.substr(slash == std::string::npos ? 0 : slash + 1),
                     std::move(meshes), std::move(materials));
    kinds_[model] = Model::kTypeName;
    return true;
}

EngineObject* ContentFolder::assetFor(const ContentNode& node, const std::string& path,
                                      std::string_view wanted,
                                      const std::function<bool(const EngineObject&)>& accepts) {
    // Faults of the asset's own file go to the list of the file that refers to it, so one list
    // tells the whole story of a read.
    const AssetLookup found = asset(path, node.file().errors());
    switch (found.state) {
        case AssetState::Ready:
            if (accepts(*found.asset)) return found.asset;
            // The declared kind is known only for assets in kinds_; others, such as built-in
            // meshes, get the shorter message.
            if (const std::string kind = assetKind(path); !kind.empty())
                node.error(fmt::format("asset \"{}\" is {}, not {}", path, withArticle(kind),
                                       withArticle(wanted)));
            else
                node.error(fmt::format("asset \"{}\" is not {}", path, withArticle(wanted)));
            return nullptr;
        case AssetState::Missing:
            node.error(fmt::format("asset \"{}\" does not exist{}", path, nearestAsset(path)));
            return nullptr;
        // The file's own faults are added only when it is first read; this one marks each place
        // that refers to it.
        case AssetState::Faulty:
            node.error(fmt::format("asset \"{}\" could not be read", path));
            return nullptr;
        case AssetState::BadPath:
            node.error(fmt::format("\"{}\" is not a path inside the content", path));
            return nullptr;
    }
    return nullptr;
}

std::optional<std::vector<BuildEntry>> contentBuildEntries(
    const std::shared_ptr<ContentFolder>& folder, ContentErrors& errors) {
    const auto build = folder->readBuild(errors);
    if (!build) return std::nullopt;
    std::vector<BuildEntry> entries;
    // Each builder holds its own copy of the scene entry and a share in the folder, because it
    // runs long after `build` is gone.
    for (const BuildScene& scene : *build) {
        // The builder runs when the load reaches its last piece of work; a faulty file
        // fails the load, and the scene manager reports it as it does an unknown scene.
        SceneBuilder builder = [folder, scene](Scene& made, std::string& error) {
            // Each run starts with an empty list, so faults of an earlier load do not show up in
            // this one's message.
            ContentErrors faults;
            if (folder->readScene(scene, made, faults)) return true;
            error = faults.summary();
            return false;
        };
        entries.push_back({scene.name, std::move(builder), scene.loadFrames, {}});
    }
    return entries;
}

bool addContentBuild(const std::shared_ptr<ContentFolder>& folder, ContentErrors& errors) {
    // The whole build is read before the engine is touched, so a faulty build.json leaves both the
    // build list and the asset loader as they were.
    auto entries = contentBuildEntries(folder, errors);
    if (!entries) return false;
    SceneManager& scenes = folder->engine().scenes();
    for (BuildEntry& entry : *entries)
        scenes.addToBuild(std::move(entry.name), std::move(entry.build), entry.loadFrames);
    // Assets named by path at run time (a catalogue passed to a menu by a binding) are
    // read from the folder when first asked for; the build's builders keep it alive.
    std::weak_ptr<ContentFolder> weak = folder;
    folder->engine().assets().setLoader([weak](std::string_view path) -> EngineObject* {
        // With an empty scene list no builder holds the folder, so once the caller lets go of it
        // this gives null and the asset counts as absent.
        const auto content = weak.lock();
        if (!content) return nullptr;
        ContentErrors faults;  // `arlessons check` reports them; here the asset is just absent
        return content->asset(path, faults).asset;
    });
    return true;
}

}  // namespace arl
