#include "platform/content/content_check.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/content/content_folder.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/loop/engine.h"

namespace arl {

CheckContext::CheckContext(Component& component, const std::vector<std::string>& buildScenes,
                           const std::string& file, const std::string& path, int line,
                           std::function<int(const std::string&)> lineOf, ContentErrors& errors)
    : component_(component),
      buildScenes_(buildScenes),
      file_(file),
      path_(path),
      line_(line),
      lineOf_(std::move(lineOf)),
      errors_(errors) {}

bool CheckContext::sceneInBuild(std::string_view name) const {
    return std::find(buildScenes_.begin(), buildScenes_.end(), name) != buildScenes_.end();
}

void CheckContext::problem(std::string message) const {
    errors_.add(file_, line_, path_, std::move(message));
}

void CheckContext::problem(std::string_view field, std::string message) const {
    std::string path = JsonDocument::memberPath(path_, field);
    const int line = lineOf_ ? lineOf_(path) : 0;
    errors_.add(file_, line > 0 ? line : line_, std::move(path), std::move(message));
}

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
        if (a && b && *a < *b)
            c.problem(shorter, fmt::format("\"{}\" holds {} {}, fewer than the {} of \"{}\"",
                                           shorter, *a, *a == 1 ? "entry" : "entries", *b, longer));
    };
}

CheckRule moreThanOneChild(std::string what) {
    return [what = std::move(what)](CheckContext& c) {
        if (c.component().object().childCount() == 1)
            c.problem(fmt::format("{} on \"{}\" holds a single item", what,
                                  c.component().object().name()));
    };
}

CheckReport checkContent(std::shared_ptr<const ContentTypes> types,
                         std::shared_ptr<const ContentSource> source) {
    CheckReport report;
    Engine engine;
    engine.log().keepInMemory();
    ContentFolder folder(engine, types, source);

    const auto build = folder.readBuild(report.errors);
    std::vector<std::string> sceneNames;
    if (build)
        for (const BuildScene& s : *build) sceneNames.push_back(s.name);

    for (const std::string& path : folder.assetPaths()) {
        ++report.assets;
        folder.asset(path, report.errors);
    }

    if (build) {
        for (std::size_t i = 0; i < build->size(); ++i) {
            const BuildScene& entry = (*build)[i];
            ++report.scenes;
            // A scene of its own, never live: nothing in it wakes or runs.
            Scene scene(engine, engine.lifecycle(), entry.name, static_cast<int>(i));
            SceneSites sites;
            if (!folder.readScene(entry, scene, report.errors, &sites)) continue;
            const JsonDocument& document = sites.file->document();
            for (const ComponentSite& site : sites.components) {
                CheckContext context(
                    *site.component, sceneNames, sites.file->name(), site.path, site.line,
                    [&](const std::string& p) { return document.lineOf(p); }, report.errors);
                types->checks.run(context);
            }
        }
    }

    if (build)
        for (const SceneMention& m : folder.sceneMentions())
            if (!m.name.empty() &&
                std::find(sceneNames.begin(), sceneNames.end(), m.name) == sceneNames.end())
                report.errors.add(
                    m.file, m.line, m.path,
                    fmt::format("scene \"{}\" is not in the build{}", m.name,
                                didYouMean(m.name, {sceneNames.begin(), sceneNames.end()})));
    return report;
}

}  // namespace arl
