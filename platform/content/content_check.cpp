/*
 * Checks a content folder by loading it into a private engine without running its scenes. The
 * build list is read first, because later lookups need its names; then come the assets, then each
 * scene whose build entry is sound. Every component of a scene that reads cleanly goes through
 * NameCheck, which follows declared domains, and then through the registered rules. Scene mentions
 * gathered by the folder are compared with the build last, followed by hints about unused scene
 * files.
 */
#include "platform/content/content_check.h"

#include <filesystem>

#include <fmt/format.h>

#include "platform/audio/audio_clip.h"
#include "platform/content/content_folder.h"
#include "platform/core/event.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/loop/engine.h"
#include "platform/ui/sprite.h"

namespace arl {

// sorted_ is filled from names_, not from the parameter, which has already been moved from; this
// relies on names_ being declared first. names_ keeps order and duplicates, so two entries with
// the same name still give size() 2, matching the range of build indices.
BuildNames::BuildNames(std::vector<std::string> names)
    : names_(std::move(names)), sorted_(names_.begin(), names_.end()) {}

std::string BuildNames::didYouMean(std::string_view name) const {
    // The arl:: prefix is needed because this member hides the free function of the same name.
    return arl::didYouMean(name, {names_.begin(), names_.end()});
}

CheckContext::CheckContext(Component& component, ContentNode node, const BuildNames& build)
    : component_(component), node_(std::move(node)), build_(build) {}

void CheckContext::problem(std::string message) const { node_.error(std::move(message)); }

void CheckContext::problem(std::string_view field, std::string message) const {
    node_[field].error(std::move(message));
}

// Wraps the rule in one that compares the class name when it runs, so rules of all sorts share one
// list and run in the order they were added.
void CheckRules::forType(std::string typeName, CheckRule rule) {
    add([typeName = std::move(typeName), rule = std::move(rule)](CheckContext& c) {
        if (c.component().typeName() == typeName) rule(c);
    });
}

void CheckRules::run(CheckContext& context) const {
    for (const CheckRule& rule : rules_) rule(context);
}

namespace {

class ListFinder final : public Reflector {
public:
    explicit ListFinder(std::string_view name) : name_(name) {}
    void field(std::string_view name, FieldPtr field) override {
        // A field of that name that is not a list leaves `found` empty, which is different from an
        // empty list, whose length is 0.
        if (name == name_ && !found)
            if (auto* list = std::get_if<ListField>(&field)) found = list->size();
    }
    bool fieldsOnly() const override { return true; }
    std::optional<std::size_t> found;

private:
    std::string_view name_;
};

}  // namespace

std::optional<std::size_t> listLength(Component& component, std::string_view field) {
    ListFinder finder(field);
    component.describe(finder);
    return finder.found;
}

CheckRule listsPairUp(std::string shorter, std::string longer) {
    return [shorter = std::move(shorter), longer = std::move(longer)](CheckContext& c) {
        const auto a = listLength(c.component(), shorter);
        const auto b = listLength(c.component(), longer);
        // Says nothing when either field is missing or not a list. With 2 labels and 3 points, the
        // fault lands on the labels: "holds 2 entries, fewer than the 3 of". Equal lengths or
        // spare labels pass.
        if (a && b && *a < *b)
            c.problem(shorter, fmt::format("\"{}\" holds {} {}, fewer than the {} of \"{}\"",
                                           shorter, *a, *a == 1 ? "entry" : "entries", *b, longer));
    };
}

CheckRule moreThanOneChild(std::string what) {
    return [what = std::move(what)](CheckContext& c) {
        // Only a count of exactly one is reported; an object without children passes.
        if (c.component().object().childCount() == 1)
            c.problem(fmt::format("{} on \"{}\" holds a single item", what,
                                  c.component().object().name()));
    };
}

namespace {

std::string notInBuild(std::string_view name, const BuildNames& build) {
    return fmt::format("scene \"{}\" is not in the build{}", name, build.didYouMean(name));
}

// Looks up every scene and asset a component names: the fields whose domain is a scene
// name or a build index, in the build, or an asset, in the content, and the arguments its
// events pass to operations whose argument is one. A field of the start scene that names
// the start scene makes it load itself over and over.
class NameCheck {
public:
    NameCheck(const CheckContext& context, const BuildNames& build, const BuildScene& scene,
              bool startScene, ContentFolder& folder)
        : context_(context),
          build_(build),
          scene_(scene),
          startScene_(startScene),
          folder_(folder) {}

    // Values come from the component while the node of the same name supplies the place to report
    // at. A field the file leaves out is therefore checked too, with the value the component
    // holds.
    void run() const {
        for (const DeclaredField& f : declaredFieldsWithDomains(context_.component()))
            visit(f.field, f.domain, context_.node()[f.name]);
    }

private:
    void visit(const FieldPtr& field, const Domain& domain, const ContentNode& node) const {
        if (const auto* list = std::get_if<ListField>(&field)) {
            // Elements share the list's domain, and element i is paired with entry i of the file's
            // array, so a fault points at the single element.
            for (std::size_t i = 0; i < list->size(); ++i) visit(list->element(i), domain, node[i]);
        } else if (const auto* event = std::get_if<EventBase*>(&field)) {
            // The event field's own domain is not used: what an argument means depends on the
            // operation it is passed to.
            calls(**event, node);
        } else if (const auto* name = std::get_if<std::string*>(&field)) {
            if (domain.kind == Domain::Kind::SceneName) sceneName(**name, node, true);
            if (domain.kind == Domain::Kind::Asset) asset(**name, domain, node);
        } else if (const auto* index = std::get_if<std::int32_t*>(&field)) {
            if (domain.kind == Domain::Kind::BuildIndex) buildIndex(**index, node, true);
        }
    }

    // Relies on persistentCalls() having the order of the file's array, since call i is reported
    // at node[i]. Calls without a live target, or whose operation is unknown or takes no argument,
    // are skipped.
    void calls(const EventBase& event, const ContentNode& node) const {
        const auto& list = event.persistentCalls();
        for (std::size_t i = 0; i < list.size(); ++i) {
            Component* target = list[i].target.tryGet();
            if (!target) continue;
            // The domain is asked of the target component, not of the one that owns the event.
            const auto argument = operationArgument(*target, list[i].method);
            if (!argument || !argument->takesOne) continue;
            const ContentNode at = node[i]["argument"];
            if (argument->domain.kind == Domain::Kind::SceneName)
                sceneName(argumentString(list[i].argument), at, false);
            else if (argument->domain.kind == Domain::Kind::BuildIndex)
                buildIndex(argumentInt(list[i].argument), at, false);
            else if (argument->domain.kind == Domain::Kind::Asset)
                asset(argumentString(list[i].argument), argument->domain, at);
        }
    }

    void asset(const std::string& path, const Domain& domain, const ContentNode& node) const {
        // The returned asset is ignored; the call is made for the fault it notes at `node` when
        // the path does not lead to an acceptable asset.
        folder_.assetFor(node, path, domain.what,
                         [&](const EngineObject& found) { return domain.accepts(found); });
    }

    void sceneName(const std::string& name, const ContentNode& node, bool field) const {
        if (!build_.contains(name))
            node.error(notInBuild(name, build_));
        else if (field && startScene_ && name == scene_.name)
            node.error(fmt::format("the start scene \"{}\" loads itself", name));
    }

    // With 3 scenes, 0 to 2 are valid, while -1 and 3 are reported. Index 0 is the start scene,
    // the same convention checkContent() uses when it passes i == 0.
    void buildIndex(std::int32_t index, const ContentNode& node, bool field) const {
        if (index < 0 || static_cast<std::size_t>(index) >= build_.size())
            node.error(fmt::format("build index {} is not in the build, which has {} scene{}",
                                   index, build_.size(), build_.size() == 1 ? "" : "s"));
        else if (field && startScene_ && index == 0)
            node.error(fmt::format("the start scene \"{}\" loads itself", scene_.name));
    }

    const CheckContext& context_;
    const BuildNames& build_;
    const BuildScene& scene_;
    bool startScene_;
    ContentFolder& folder_;
};

}  // namespace

namespace {

// The scene files below scenes/ that no entry of the build reads.
void hintAtScenesOutsideTheBuild(const ContentSource& source, const BuildList& build,
                                 ContentErrors& hints) {
    // Files are matched by their path as text, so the build's entries and the source's listing
    // must spell paths alike.
    std::set<std::string, std::less<>> built;
    for (const BuildScene& s : build.scenes) built.insert(s.file);
    for (const std::string& file : source.list("scenes")) {
        const std::filesystem::path path(file);
        if (path.extension() != ".json" || built.contains(file)) continue;
        const std::string name = path.stem().string();
        // "scenes/menu.json" can be suggested by name alone, as {"name": "menu"}. For
        // "scenes/act1/intro.json" the stem "intro" would point to "scenes/intro.json", so the
        // suggestion spells out the file as well. The doubled braces are fmt's escape for single
        // ones.
        const std::string entry =
            file == fmt::format("scenes/{}.json", name)
                ? fmt::format(R"({{"name": "{}"}})", name)
                : fmt::format(R"({{"name": "{}", "file": "{}"}})", name, file);
        hints.add(file, 0, "",
                  fmt::format("hint: the scene file is not in the build; add {} to the scenes "
                              "of build.json to load it",
                              entry));
    }
}

}  // namespace

CheckReport checkContent(std::shared_ptr<const ContentTypes> types,
                         std::shared_ptr<const ContentSource> source) {
    CheckReport report;
    Engine engine;
    engine.log().keepInMemory();
    // Declared after the engine it works with, so it is destroyed before it.
    ContentFolder folder(engine, types, source);

    // A faulty entry's scene still counts as in the build, so what names it is not
    // reported as well.
    const BuildList build = folder.readBuildList(report.errors);
    std::vector<std::string> names;
    for (const BuildScene& s : build.scenes) names.push_back(s.name);
    const BuildNames buildNames(std::move(names));

    // Goes through every asset path, whether or not a scene uses it. An asset counts even when
    // reading it fails.
    for (const std::string& path : folder.assetPaths()) {
        ++report.assets;
        const EngineObject* asset = folder.asset(path, report.errors).asset;
        // A faulty asset comes back null, and a cast of null is null, so both casts skip it.
        // Picture and sound faults are fetched separately because such an asset can exist despite
        // them.
        const auto* sprite = dynamic_cast<const Sprite*>(asset);
        if (sprite && sprite->pictureFault()) report.errors.add(*sprite->pictureFault());
        const auto* clip = dynamic_cast<const AudioClip*>(asset);
        if (clip && clip->soundFault()) report.errors.add(*clip->soundFault());
    }

    // i must run over the whole list, faulty entries included, because it serves as the scene's
    // build index and marks the start scene.
    for (std::size_t i = 0; i < build.scenes.size(); ++i) {
        if (!build.sound[i]) continue;
        const BuildScene& entry = build.scenes[i];
        ++report.scenes;
        // A scene of its own, never live: nothing in it wakes or runs.
        Scene scene(engine, engine.lifecycle(), entry.name, static_cast<int>(i));
        SceneSites sites;
        // A scene that does not read cleanly has already put its faults in the report; its
        // components are not checked, as rules expect fully read ones.
        if (!folder.readScene(entry, scene, report.errors, &sites)) continue;
        for (const ComponentSite& site : sites.components) {
            CheckContext context(*site.component, sites.file->at(site.value), buildNames);
            NameCheck(context, buildNames, entry, i == 0, folder).run();
            types->checks.run(context);
        }
    }

    // The remaining steps compare against the build's list and mean nothing without one. What was
    // found so far is still returned.
    if (!build.listed) return report;
    for (const SceneMention& m : folder.sceneMentions())
        if (!m.name.empty() && !buildNames.contains(m.name))
            report.errors.add(m.file, m.line, m.path, notInBuild(m.name, buildNames));
    // Hints are kept apart from errors, so a scene file left out on purpose does not count as a
    // fault.
    hintAtScenesOutsideTheBuild(*source, build, report.hints);
    return report;
}

}  // namespace arl
