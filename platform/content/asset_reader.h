#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/content/content_node.h"
#include "platform/content/record_reader.h"

namespace arl {

class ContentFolder;

// What an asset reader works with: the asset file's root object and its path, the
// other assets it may refer to, and the engine's asset store it adds the asset to. An
// asset file is one JSON object whose "kind" names its reader:
//   {"kind": "AudioClip", "name": "music", "length": 93.5}
// A reader checks every value first and creates the asset last; create() refuses once
// a fault has been found, so a faulty file never leaves half an asset behind.
class AssetReadContext final : public RecordTargets {
public:
    AssetReadContext(ContentFolder& folder, std::string kind, std::string path, ContentNode root);

    // The asset's path: its file's path below "assets/" without ".json" ("audio/music").
    const std::string& path() const { return path_; }
    ContentFolder& folder() const { return folder_; }
    const ContentNode& root() const { return root_; }
    ContentNode operator[](std::string_view key) const { return root_[key]; }

    // The members this kind reads, besides "kind" and "name"; others are reported.
    void members(std::vector<std::string_view> known) const;
    // The same for a kind whose members are the fields of `record`, and the fields read
    // into it (RecordReader); read() does both.
    template <DescribedRecord T>
    void members(T& record) {
        RecordReader(*this).rejectUnknown(root_, RecordField(record), kind_, {"kind", "name"});
    }
    template <DescribedRecord T>
    void readFields(T& record) {
        RecordReader(*this).readFields(root_, RecordField(record));
    }
    template <DescribedRecord T>
    void read(T& record) {
        members(record);
        readFields(record);
    }
    // The "name" member, or the last part of the path when there is none.
    std::string name() const;

    // Another asset, named by path in `node`; null, with a fault at `node`, when it is
    // missing, faulty or of another kind.
    template <class T>
    T* asset(const ContentNode& node) {
        return dynamic_cast<T*>(assetAt(node, T::kTypeName, [](const EngineObject& o) {
            return dynamic_cast<const T*>(&o) != nullptr;
        }));
    }
    // Notes a scene named in the asset, so a check can look for it in the build.
    void sceneName(const ContentNode& node, const std::string& name) override;
    // A reference in a record: an asset's path, or null for none.
    void reference(RefBase& ref, const ContentNode& node, const DeclaredField& field) override;
    void event(EventBase& event, const ContentNode& node) override;

    // True once a fault has been found in this asset.
    bool failed() const;

    // Makes the asset in the engine's store under path(); null, making nothing, when a
    // fault has been found.
    template <class T, class... Args>
    T* create(Args&&... args) {
        if (failed()) return nullptr;
        return keep(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Keeps `asset`, read into before it was known to be sound, in the store under path();
    // null, keeping nothing, when a fault has been found.
    template <class T>
    T* keep(std::unique_ptr<T> asset) {
        if (failed()) return nullptr;
        T& made = store().adopt(path_, std::move(asset));
        created_ = &made;
        return &made;
    }
    EngineObject* created() const { return created_; }

private:
    EngineObject* assetAt(const ContentNode& node, std::string_view wanted,
                          const std::function<bool(const EngineObject&)>& accepts);
    AssetStore& store();

    ContentFolder& folder_;
    std::string kind_;
    std::string path_;
    ContentNode root_;
    std::size_t errorsBefore_;
    EngineObject* created_ = nullptr;
};

using AssetReader = std::function<void(AssetReadContext&)>;

// The asset kinds content can hold, each with its reader. The kind's name is the name
// of the class the reader makes (AudioClip, TopicMenuData); references to that class
// in scene files are paths of assets.
class AssetKinds {
public:
    template <class T>
    void add(AssetReader reader) {
        add(std::string(T::kTypeName), std::move(reader));
    }
    void add(std::string kind, AssetReader reader) {
        readers_[std::move(kind)] = std::move(reader);
    }

    const AssetReader* find(std::string_view kind) const;
    bool contains(std::string_view kind) const { return find(kind) != nullptr; }
    std::vector<std::string_view> names() const;

private:
    std::map<std::string, AssetReader, std::less<>> readers_;
};

// Readers of the platform's assets: audio and video clips, sprites, materials, animator
// controllers.
void addPlatformAssetKinds(AssetKinds& kinds);

}  // namespace arl
