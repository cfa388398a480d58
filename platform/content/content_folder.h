#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_errors.h"
#include "platform/content/content_node.h"
#include "platform/content/content_source.h"
#include "platform/content/content_types.h"
#include "platform/scenes/scene_manager.h"

namespace arl {

class Component;
class EngineObject;
class Engine;
class Scene;

// One scene of the build, as build.json lists it.
struct BuildScene {
    std::string name;
    std::string file;  // the scene file's path in the content
    int loadFrames = 3;
    int line = 0;      // where build.json lists it
    std::string path;  // its path in build.json ("scenes[1]")
};

// build.json entry by entry, for `arlessons check`, which checks the entries that read
// cleanly even when others are faulty.
struct BuildList {
    std::vector<BuildScene> scenes;  // every entry with a name, in build order
    std::vector<bool> sound;         // for each of them: read without a fault
    bool listed = false;             // the file holds a list of scenes at all
    bool faulty = false;             // any fault in the file
};

// A scene named by an asset (a catalogue entry), where it is named.
struct SceneMention {
    std::string name;
    std::string file;
    int line = 0;
    std::string path;
};

// Where each component of a scene read from a file was declared, for checks that
// point at the line.
struct ComponentSite {
    Component* component;
    JsonDocument::Index value;  // the component's object in the file (ContentFile::at)
};
struct SceneSites {
    std::shared_ptr<const ContentFile> file;
    std::vector<ComponentSite> components;
};

// A content folder read into an engine: the build, the scene files and the asset files.
//
//   build.json          {"scenes": [{"name": "Startup", "file": "scenes/Startup.json",
//                                    "loadFrames": 3}, ...]}
//   scenes/<name>.json  a scene's objects (see docs/content.md)
//   assets/<path>.json  one asset each, known by <path> ("audio/music")
//   assets/<path>.gltf  a model (or .glb), known by its path with the extension
//                       ("models/body.gltf"); its meshes and materials are assets of
//                       their own, "models/body.gltf#meshes/Lungs" and
//                       "models/body.gltf#materials/Skin"
//
// Assets are read when first referred to and stay in engine.assets(). Every reader
// takes bytes and reports faults with file, line and value path; none throws.
class ContentFolder {
public:
    static constexpr std::string_view kBuildFile = "build.json";
    static constexpr std::string_view kAssetFolder = "assets";

    ContentFolder(Engine& engine, std::shared_ptr<const ContentTypes> types,
                  std::shared_ptr<const ContentSource> source);

    Engine& engine() const { return engine_; }
    const ContentTypes& types() const { return *types_; }
    const ContentSource& source() const { return *source_; }

    // The build as build.json lists it; nothing, with faults, when it is faulty.
    std::optional<std::vector<BuildScene>> readBuild(ContentErrors& errors) const;
    static std::optional<std::vector<BuildScene>> readBuild(std::string_view bytes,
                                                            ContentErrors& errors);
    BuildList readBuildList(ContentErrors& errors) const;
    static BuildList readBuildList(std::string_view bytes, ContentErrors& errors);

    // Fills `scene` from a scene file. False when anything in it is faulty; the scene is
    // then to be thrown away (the scene manager drops a scene its builder refuses).
    bool readScene(const BuildScene& entry, Scene& scene, ContentErrors& errors,
                   SceneSites* sites = nullptr);
    bool readScene(const std::string& fileName, std::string_view bytes, Scene& scene,
                   ContentErrors& errors, SceneSites* sites = nullptr);

    // How a look-up of an asset by path went.
    enum class AssetState { Ready, Missing, Faulty, BadPath };
    struct AssetLookup {
        EngineObject* asset = nullptr;
        AssetState state = AssetState::Missing;
    };
    // The asset under `path`, read from its file on first use. A faulty file's faults
    // are added to `errors` the first time it is read.
    AssetLookup asset(std::string_view path, ContentErrors& errors);
    // The asset named by path in `node`, of the class `wanted` as `accepts` tells; null,
    // with a fault at `node`, when it is missing, faulty or of another kind.
    EngineObject* assetFor(const ContentNode& node, const std::string& path,
                           std::string_view wanted,
                           const std::function<bool(const EngineObject&)>& accepts);
    // Reads an asset from bytes as if from its file; for tools and tests.
    AssetLookup readAsset(const std::string& path, std::string_view bytes, ContentErrors& errors);
    // The paths of every asset file in the content.
    std::vector<std::string> assetPaths() const;
    // "; did you mean ..." naming the asset path nearest to `path`, or nothing.
    std::string nearestAsset(std::string_view path) const;
    // The kind an asset read from a file was declared as ("" for assets made in code).
    std::string assetKind(std::string_view path) const;
    static std::string assetFile(std::string_view path);
    // The model file a path names, itself or one of its items ("models/body.gltf" for
    // "models/body.gltf#meshes/Lungs"); nothing for other paths.
    static std::optional<std::string_view> modelOf(std::string_view path);

    // Scenes named by the assets read so far.
    const std::vector<SceneMention>& sceneMentions() const { return mentions_; }

private:
    friend class AssetReadContext;

    AssetLookup modelAsset(std::string_view model, std::string_view path, ContentErrors& errors);
    // Reads a model file and makes its assets; false, with the reader's fault, when it is
    // unreadable.
    bool readModel(const std::string& model, std::string_view bytes, ContentErrors& errors);

    Engine& engine_;
    std::shared_ptr<const ContentTypes> types_;
    std::shared_ptr<const ContentSource> source_;
    std::map<std::string, std::string, std::less<>> kinds_;  // path -> kind, of assets read
    std::set<std::string, std::less<>> faulty_;
    // The assets being read, each with the reference it follows into another asset, to
    // tell where an asset that refers round to itself does so.
    struct Onward {
        int line = 0;
        std::string path;
    };
    std::map<std::string, Onward, std::less<>> reading_;
    std::vector<SceneMention> mentions_;
};

// The build's scenes as scene-manager entries, each with a builder that reads its file
// (see addContentBuild); nothing, with faults, when build.json is faulty.
std::optional<std::vector<BuildEntry>> contentBuildEntries(
    const std::shared_ptr<ContentFolder>& folder, ContentErrors& errors);

// Adds the build's scenes to the engine's build list; each scene is read from its file
// when its load reaches its last piece of work, and a faulty file fails that load. False,
// adding nothing, when build.json is faulty.
bool addContentBuild(const std::shared_ptr<ContentFolder>& folder, ContentErrors& errors);

}  // namespace arl
