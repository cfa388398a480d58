#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/engine_object.h"

namespace arl {

// The engine's assets (sprites, clips, catalogues, materials), each under its path. An
// asset is made once and shared by everything that refers to it; scenes come and go
// but assets stay for the engine's life.
class AssetStore {
public:
    // Makes an asset under `path`; an asset already there is replaced.
    template <class T, class... Args>
    T& add(std::string path, Args&&... args) {
        return adopt(std::move(path), std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Keeps an asset made elsewhere under `path`; an asset already there is replaced.
    template <class T>
    T& adopt(std::string path, std::unique_ptr<T> asset) {
        T& ref = *asset;
        assets_[std::move(path)] = std::move(asset);
        return ref;
    }

    // Makes, on demand, an asset asked for by path that is not made yet (a content folder
    // reads its file); null when there is none. Code that names assets by path at run
    // time (a menu given a catalogue's path) so finds assets nothing else referred to.
    using Loader = std::function<EngineObject*(std::string_view path)>;
    void setLoader(Loader loader) { loader_ = std::move(loader); }

    // The asset under `path` if it is a T, else null; one not made yet comes from the loader.
    template <class T>
    T* find(std::string_view path) const {
        return dynamic_cast<T*>(findAny(path));
    }
    EngineObject* findAny(std::string_view path) const {
        if (EngineObject* made = findMade(path)) return made;
        return loader_ ? loader_(path) : nullptr;
    }
    // Only the assets made so far.
    EngineObject* findMade(std::string_view path) const {
        auto it = assets_.find(path);
        return it == assets_.end() ? nullptr : it->second.get();
    }
    std::size_t size() const { return assets_.size(); }

private:
    std::map<std::string, std::unique_ptr<EngineObject>, std::less<>> assets_;
    Loader loader_;
};

}  // namespace arl
