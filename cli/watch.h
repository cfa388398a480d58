#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arl {
class ComponentRegistry;
class Engine;
class EngineObject;
class SceneObject;
}  // namespace arl

namespace arl::cli {

// How watched values are shown.
struct WatchStyle {
    // Every number, vectors' included, in shortest round-trip form instead of the log's
    // two decimals for vectors.
    bool precise = false;
    // The path an asset is known by ("audio/music"); "" for one that has none.
    std::function<std::string(const EngineObject&)> assetPath;
};

// A watched value: `PATH.PROPERTY` for an object (active, activeInHierarchy, position,
// localPosition, rotation, eulerAngles, localEulerAngles, scale) or
// `PATH:Component.field` for any declared field of a component, private ones included,
// and for the working state it declares beside its fields (Reflector::state), read by the
// same lookup: `enabled` of any component that can be switched off, `playing` of audio
// sources, video players and particle systems, `material.PROPERTY` of renderers (with
// `.offset`, `.pixel(X,Y)` and `.applyCount` of a texture property), `touching` of
// colliders, `particleCount` of particle systems, and of animators `state` (the current
// state's name) and each parameter of their controller by its name.
// PATH is an object path, optionally starting with its scene's name
// ("Scene1/Menu/Carousel:swipe_menu.scroll_pos"), and may end in `#N` for the Nth of the
// objects that share it ("List/Item#2.active"); `PATH.count` counts them.
// `location.status` watches the device's location service, whatever is loaded, and
// `location.desiredAccuracy` and `location.updateDistance` what the app's last start of it asked
// for. `draws.instanced`, `draws.lines` and `draws.debugLines` count the instanced draw calls,
// immediate-mode line segments and live debug lines of the frame just run;
// `draws.instance(CALL,INDEX)` is the matrix of one instance of one instanced call and
// `draws.line(INDEX)` one line segment's ends and colours.
class Watch {
public:
    // Null, with `error` set, when the expression cannot be read. Given the registry of
    // the content's classes, a class or field it does not know is refused too.
    static std::optional<Watch> parse(std::string_view expression, std::string& error,
                                      const ComponentRegistry* registry = nullptr);

    const std::string& expression() const { return expression_; }
    // The value now as the log shows values, or a note in brackets saying why there is none.
    std::string read(Engine& engine, const WatchStyle& style = {}) const;
    // The value when it differs from the last one read through here.
    std::optional<std::string> changed(Engine& engine, const WatchStyle& style = {});
    // Whether any read through `changed` found the value.
    bool resolved() const { return resolved_; }
    // Why there is no value now, naming the nearest of `knownPaths`, or of the object's
    // components and fields, that could have been meant.
    std::string whyMissing(Engine& engine, const std::vector<std::string>& knownPaths) const;

private:
    // The value, or nothing with `note` saying what is missing.
    std::optional<std::string> value(Engine& engine, const WatchStyle& style,
                                     std::string& note) const;
    // The object the path names, or its Nth of those that share it; null when missing.
    SceneObject* object(Engine& engine) const;

    std::string expression_;
    std::string path_;
    std::string component_;  // empty: an object property
    std::string member_;
    std::size_t number_ = 0;  // PATH#N: the Nth object at the path; 0 for the first found
    bool location_ = false;   // the device's location service, not an object
    bool drawList_ = false;   // the engine's draw list, not an object's
    std::optional<std::string> last_;
    bool resolved_ = false;
};

}  // namespace arl::cli
