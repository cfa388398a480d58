/*
 * Prints the object tree of the open scenes at a chosen moment of a run. treeCommand checks the
 * content folder, registers the app's types, adds the build and opens the first scene, in that
 * order because each step uses the one before; runToMoment then steps the engine, and printScene
 * writes one line for each object. A missing content folder returns 2, other failures return 1,
 * and their messages go to err.
 */
#include "cli/tree_command.h"

#include <fmt/format.h>

#include "app/registry.h"
#include "cli/content_dir.h"
#include "cli/moment.h"
#include "cli/run_command.h"
#include "cli/scene_paths.h"
#include "platform/content/content_errors.h"
#include "platform/content/content_types.h"
#include "platform/core/log.h"
#include "platform/core/log_format.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/scenes/scene_manager.h"
#include "platform/ui/rect_transform.h"

namespace arl::cli {

namespace {

constexpr int kFaults = 1;
constexpr int kUsageError = 2;

// {:g} drops trailing zeros and keeps six significant digits, so 540.0 prints as 540. The depth z
// is left out.
std::string pixels(glm::vec3 p) { return fmt::format("({:g}, {:g})", p.x, p.y); }

// Where `@PATH` points and the rectangle a user-interface element covers.
std::string screenPlace(const SceneObject& o) {
    const auto* rect = o.getComponent<RectTransform>();
    // An object without a RectTransform gets no place text, so its line ends after the components.
    if (!rect) return {};
    const auto corners = rect->worldCorners();
    return fmt::format("  at {}, rect {}-{}", pixels(o.transform().position()), pixels(corners[0]),
                       pixels(corners[2]));
}

std::string componentList(const SceneObject& o) {
    std::vector<std::string_view> names;
    // RectTransform is left out of the list because screenPlace already shows what it holds.
    for (const auto& c : o.components())
        if (c->typeName() != RectTransform::kTypeName) names.push_back(c->typeName());
    return names.empty() ? std::string() : fmt::format("  [{}]", fmt::join(names, ", "));
}

// Names come from content: a control character in one shows as \xNN, so that each
// object stays one line.
void printScene(const Scene& scene, std::ostream& out) {
    // The line break is added after the escaping; inside it, it would be escaped like any other
    // control character.
    out << withControlsEscaped(fmt::format("scene \"{}\"", scene.name())) << "\n";
    forEachObject(scene, [&out](SceneObject& o, int depth) {
        // The inner {} takes the width for an empty string, which makes the indent: depth 0 gives
        // 2 spaces, depth 2 gives 6.
        out << withControlsEscaped(fmt::format(
                   "{:{}}{}  {}{}{}", "", 2 * (depth + 1), objectPath(o),
                   o.activeSelf() ? "active" : "inactive", componentList(o), screenPlace(o)))
            << "\n";
    });
}

Scene* openScene(Engine& engine, std::string_view name) {
    for (Scene* s : searchedScenes(engine))
        if (s->name() == name) return s;
    return nullptr;
}

// Steps the engine to the moment the tree shows.
void runToMoment(Engine& engine, const TreeOptions& options) {
    // A given time decides alone, even when a scene is named too. With only a scene, the wait is
    // for it to open; with neither, the moment is due at once and the engine takes no step.
    auto due = [&] {
        if (options.at) return reached(engine.time().time, *options.at);
        return !options.scene || openScene(engine, *options.scene);
    };
    // The moment is tested before each step, so one that has already come is not stepped past.
    for (int i = 0; engine.isRunning() && !due(); ++i) {
        // The frame limit is for a named scene that may never open. A given time needs none, as
        // the loop ends when it is reached or the engine stops.
        if (!options.at && i >= kDefaultRunFrames) break;
        engine.step();
    }
}

}  // namespace

int treeCommand(const TreeOptions& options, std::ostream& out, std::ostream& err) {
    if (!contentFolderExists(options.content, err)) return kUsageError;
    auto types = std::make_shared<ContentTypes>();
    app::registerAppTypes(*types);
    Engine engine;
    engine.log().setSink([](const LogLine&) {});  // the app's log is not part of a tree
    if (!addBuild(engine, options.content, types, err)) return kFaults;
    if (!engine.scenes().openFirstScene(0)) {
        err << "arlessons: the content's first scene cannot be opened\n";
        return kFaults;
    }
    runToMoment(engine, options);
    const Time& t = engine.time();
    out << fmt::format("frame {}, {:.3f} s\n", t.frameCount, t.time);
    if (!options.scene) {
        // Open scenes without root objects are passed over here, while a scene asked for by name
        // is printed even when empty.
        for (Scene* s : searchedScenes(engine))
            if (!s->rootObjects().empty()) printScene(*s, out);
        return 0;
    }
    if (Scene* s = openScene(engine, *options.scene)) {
        printScene(*s, out);
        return 0;
    }
    // The suggestions come from every scene in the build, not only the open ones, so a misspelt
    // name can be matched to a scene that has not opened yet.
    std::vector<std::string_view> names;
    for (int i = 0; i < engine.scenes().buildCount(); ++i)
        names.push_back(engine.scenes().buildEntry(i)->name);
    err << fmt::format("arlessons: scene \"{}\" is not open at frame {}{}\n", *options.scene,
                       t.frameCount, didYouMean(*options.scene, names));
    return kFaults;
}

}  // namespace arl::cli
