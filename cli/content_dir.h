#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace arl {
class ContentFolder;
class Engine;
struct ContentError;
struct ContentTypes;
}  // namespace arl

namespace arl::cli {

// The content folder a command reads, and how it was chosen.
struct ContentChoice {
    std::filesystem::path folder;
    // How the folder was chosen when the command line named none; empty when it did.
    std::string note;
};

// The folder named on the command line; else ./content when there is one; else the demo
// content shipped with the program (the source tree's content folder).
ContentChoice chooseContent(const std::optional<std::filesystem::path>& given);

// False, with the one message every command gives, when there is no such folder.
bool contentFolderExists(const std::filesystem::path& folder, std::ostream& err);

// A fault as "file:line: path: message", its file under the content folder as the
// command line named it ("m1/scenes/Startup.json"), so editors can jump to it.
std::string faultText(const std::filesystem::path& folder, const ContentError& fault);

// Adds the build of the content folder to the engine, read with `types`; null, with
// every fault written, when the build cannot be read.
std::shared_ptr<ContentFolder> addBuild(Engine& engine, const std::filesystem::path& folder,
                                        std::shared_ptr<const ContentTypes> types,
                                        std::ostream& err);

}  // namespace arl::cli
