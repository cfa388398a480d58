#include "cli/check_command.h"

#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "app/registry.h"
#include "platform/content/content_check.h"
#include "platform/content/content_source.h"

namespace arl::cli {

namespace {
constexpr int kContentErrors = 1;
constexpr int kUsageError = 2;
}  // namespace

int checkCommand(const CheckOptions& options, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options.content, ec)) {
        err << fmt::format("arlessons check: no content folder at {}\n", options.content.string());
        return kUsageError;
    }
    auto types = std::make_shared<ContentTypes>();
    app::registerAppTypes(*types);
    const CheckReport report = checkContent(types, std::make_shared<FolderSource>(options.content));
    for (const ContentError& e : report.errors.list()) out << e.text() << "\n";
    for (const ContentError& h : report.hints.list()) out << h.text() << "\n";
    const std::string counts =
        fmt::format("{} scene{}, {} asset{}", report.scenes, report.scenes == 1 ? "" : "s",
                    report.assets, report.assets == 1 ? "" : "s");
    if (report.errors.empty()) {
        out << fmt::format("{}: no problems ({})\n", options.content.string(), counts);
        return 0;
    }
    out << fmt::format("{}: {} problem{} ({})\n", options.content.string(), report.errors.size(),
                       report.errors.size() == 1 ? "" : "s", counts);
    return kContentErrors;
}

}  // namespace arl::cli
