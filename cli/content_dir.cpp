/*
 * Picks the content folder for a command, checks that it is there and adds its build to the
 * engine, telling of failure by a message and a false or null result.
 */
#include "cli/content_dir.h"

#include <system_error>

#include <fmt/format.h>

#include "platform/content/content_errors.h"
#include "platform/content/content_folder.h"
#include "platform/content/content_source.h"

namespace arl::cli {

ContentChoice chooseContent(const std::optional<std::filesystem::path>& given) {
    // A named folder is taken as it is, so a mistyped name reaches contentFolderExists instead of
    // falling back to other content.
    if (given) return {*given, {}};
    // With an error code, a lookup that fails counts as "no folder" instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_directory("content", ec)) return {"content", "./content"};
    return {ARL_CONTENT_DIR, "no ./content here: the demo content"};
}

bool contentFolderExists(const std::filesystem::path& folder, std::ostream& err) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    err << fmt::format("arlessons: no content folder at {}\n", folder.string());
    return false;
}

std::string faultText(const std::filesystem::path& folder, const ContentError& fault) {
    ContentError shown = fault;
    // A fault without a file stays without one; joining would make it name the folder itself.
    if (!shown.file.empty()) shown.file = (folder / shown.file).string();
    return shown.text();
}

std::shared_ptr<ContentFolder> addBuild(Engine& engine, const std::filesystem::path& folder,
                                        std::shared_ptr<const ContentTypes> types,
                                        std::ostream& err) {
    auto content = std::make_shared<ContentFolder>(engine, std::move(types),
                                                   std::make_shared<FolderSource>(folder));
    ContentErrors errors;
    if (addContentBuild(content, errors)) return content;
    for (const ContentError& e : errors.list()) err << faultText(folder, e) << "\n";
    return nullptr;
}

}  // namespace arl::cli
