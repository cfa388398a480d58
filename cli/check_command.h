#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace arl::cli {

struct CheckOptions {
    std::filesystem::path content;  // the content folder to check
    std::string contentNote;        // how it was chosen, when the command line named none
    bool json = false;              // one JSON object a line: each fault, then the summary
};

// Reads every scene and asset of a content folder and prints each fault found, a line
// each, its file under the folder as given ("content/scenes/Scene1.json:42:
// objects[3].components[1].loadingSpeed: expected a number"), then a summary. Exit code
// 0 when the content is clean, 1 when anything is wrong, 2 when there is no such folder.
int checkCommand(const CheckOptions& options, std::ostream& out, std::ostream& err);

}  // namespace arl::cli
