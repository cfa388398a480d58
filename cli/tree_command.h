#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace arl::cli {

struct TreeOptions {
    std::filesystem::path content;
    std::optional<std::string> scene;  // only this scene
    std::optional<double> at;          // seconds of running time to run first
};

// Runs the content's build without a script and prints the objects of the open scenes as
// a tree: each object's path (as `@PATH` and watches name it), its own active flag, its
// components, and for user-interface elements where `@PATH` points (the pivot) and the
// rectangle, in screen pixels. Without `at` it shows the first frame, or with `scene`
// the frame that scene is loaded in. Exit code 0; 1 when the build cannot be read or the
// scene is not open; 2 when there is no such folder.
int treeCommand(const TreeOptions& options, std::ostream& out, std::ostream& err);

}  // namespace arl::cli
