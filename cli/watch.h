#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arl {
class Engine;
class SceneObject;
}  // namespace arl

namespace arl::cli {

// A watched value: `PATH.PROPERTY` for an object (active, activeInHierarchy, position,
// localPosition, rotation, eulerAngles, localEulerAngles, scale) or
// `PATH:Component.field` for any declared field of a component, private ones included,
// and `PATH:AudioSource.playing`, `PATH:MeshRenderer.material.PROPERTY` for state.
// PATH is an object path, optionally starting with its scene's name
// ("Scene1/Menu/Carousel:swipe_menu.scroll_pos").
class Watch {
public:
    // Null, with `error` set, when the expression cannot be read.
    static std::optional<Watch> parse(std::string_view expression, std::string& error);

    const std::string& expression() const { return expression_; }
    // The value now as the log shows values, or a note saying why there is none.
    std::string read(Engine& engine) const;
    // The value when it differs from the last one read through here.
    std::optional<std::string> changed(Engine& engine);

private:
    SceneObject* findObject(Engine& engine) const;

    std::string expression_;
    std::string path_;
    std::string component_;  // empty: an object property
    std::string member_;
    std::optional<std::string> last_;
};

}  // namespace arl::cli
