/*
 * Checks a content folder and reports what it finds, as text or as one JSON object a line.
 * checkCommand makes sure the folder exists, registers the app's types, lets checkContent build a
 * report and passes that to one of the two printers. Errors and hints are both printed, but only
 * errors count as problems and decide the exit status.
 */
#include "cli/check_command.h"

#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/registry.h"
#include "cli/content_dir.h"
#include "cli/json_line.h"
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

// Each line carries the separate fields and, in "text", the same sentence that printText shows.
// The ordered json type keeps the keys in the order written here.
void printJson(const CheckOptions& options, const CheckReport& report, std::ostream& out) {
    auto print = [&](std::string_view kind, const ContentError& e) {
        const Json line = {{"kind", kind},
                           {"file", e.file.empty() ? "" : (options.content / e.file).string()},
                           {"line", e.line},
                           {"path", e.path},
                           {"message", e.message},
                           {"text", faultText(options.content, e)}};
        out << jsonLine(line) << "\n";
    };
    for (const ContentError& e : report.errors.list()) print("fault", e);
    for (const ContentError& h : report.hints.list()) print("hint", h);
    // Comes last, after the faults and hints. "problems" leaves hints out, so it can be 0 below
    // printed hints.
    const Json summary = {{"kind", "summary"},
                          {"content", options.content.string()},
                          {"chosen", options.contentNote},
                          {"problems", report.errors.size()},
                          {"scenes", report.scenes},
                          {"assets", report.assets}};
    out << jsonLine(summary) << "\n";
}

void printText(const CheckOptions& options, const CheckReport& report, std::ostream& out) {
    for (const ContentError& e : report.errors.list()) out << faultText(options.content, e) << "\n";
    for (const ContentError& h : report.hints.list()) out << faultText(options.content, h) << "\n";
    // The note, when there is one, follows the folder in brackets, so the reader sees why this
    // folder was checked.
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
    // The types must be registered before checkContent runs, since it checks the content against
    // them.
    auto types = std::make_shared<ContentTypes>();
    app::registerAppTypes(*types);
    const CheckReport report = checkContent(types, std::make_shared<FolderSource>(options.content));
    if (options.json)
        printJson(options, report, out);
    else
        printText(options, report, out);
    // A report with nothing but hints still returns 0.
    return report.errors.empty() ? 0 : kContentErrors;
}

}  // namespace arl::cli
