#include "cli/check_command.h"

#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/registry.h"
#include "cli/content_dir.h"
#include "platform/content/content_check.h"
#include "platform/content/content_folder.h"
#include "platform/content/content_source.h"
#include "platform/content/content_types.h"
#include "platform/loop/engine.h"

namespace arl::cli {

namespace {

constexpr int kContentErrors = 1;
constexpr int kUsageError = 2;

using Json = nlohmann::ordered_json;

// A missing asset is reported without a suggestion; the folder's asset paths give one.
ContentError withAssetSuggestion(ContentError e, const std::vector<std::string_view>& assets) {
    constexpr std::string_view kBegin = "asset \"", kEnd = "\" does not exist";
    const std::string_view m = e.message;
    if (m.starts_with(kBegin) && m.ends_with(kEnd) && m.size() > kBegin.size() + kEnd.size())
        e.message +=
            didYouMean(m.substr(kBegin.size(), m.size() - kBegin.size() - kEnd.size()), assets);
    return e;
}

std::vector<ContentError> faultsOf(const CheckReport& report, std::shared_ptr<ContentTypes> types,
                                   std::shared_ptr<const ContentSource> source) {
    Engine engine;
    const std::vector<std::string> paths = ContentFolder(engine, types, source).assetPaths();
    const std::vector<std::string_view> assets(paths.begin(), paths.end());
    std::vector<ContentError> faults;
    for (const ContentError& e : report.errors.list())
        faults.push_back(withAssetSuggestion(e, assets));
    return faults;
}

void printJson(const CheckOptions& options, const CheckReport& report,
               const std::vector<ContentError>& faults, std::ostream& out) {
    auto print = [&](std::string_view kind, const ContentError& e) {
        const Json line = {{"kind", kind},
                           {"file", e.file.empty() ? "" : (options.content / e.file).string()},
                           {"line", e.line},
                           {"path", e.path},
                           {"message", e.message},
                           {"text", faultText(options.content, e)}};
        out << line.dump() << "\n";
    };
    for (const ContentError& e : faults) print("fault", e);
    for (const ContentError& h : report.hints.list()) print("hint", h);
    const Json summary = {{"kind", "summary"},
                          {"content", options.content.string()},
                          {"chosen", options.contentNote},
                          {"problems", report.errors.size()},
                          {"scenes", report.scenes},
                          {"assets", report.assets}};
    out << summary.dump() << "\n";
}

void printText(const CheckOptions& options, const CheckReport& report,
               const std::vector<ContentError>& faults, std::ostream& out) {
    for (const ContentError& e : faults) out << faultText(options.content, e) << "\n";
    for (const ContentError& h : report.hints.list()) out << faultText(options.content, h) << "\n";
    const std::string folder =
        options.contentNote.empty()
            ? options.content.string()
            : fmt::format("{} ({})", options.content.string(), options.contentNote);
    const std::string counts =
        fmt::format("{} scene{}, {} asset{}", report.scenes, report.scenes == 1 ? "" : "s",
                    report.assets, report.assets == 1 ? "" : "s");
    if (report.errors.empty()) {
        out << fmt::format("{}: no problems ({})\n", folder, counts);
        return;
    }
    out << fmt::format("{}: {} problem{} ({})\n", folder, report.errors.size(),
                       report.errors.size() == 1 ? "" : "s", counts);
}

}  // namespace

int checkCommand(const CheckOptions& options, std::ostream& out, std::ostream& err) {
    if (!contentFolderExists(options.content, err)) return kUsageError;
    auto types = std::make_shared<ContentTypes>();
    app::registerAppTypes(*types);
    const auto source = std::make_shared<FolderSource>(options.content);
    const CheckReport report = checkContent(types, source);
    const std::vector<ContentError> faults = faultsOf(report, types, source);
    if (options.json)
        printJson(options, report, faults, out);
    else
        printText(options, report, faults, out);
    return report.errors.empty() ? 0 : kContentErrors;
}

}  // namespace arl::cli
