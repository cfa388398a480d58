#pragma once

#include <filesystem>

namespace arl::cli {

// The demo content shipped with the program: the source tree's content folder when the
// program runs from its build, else ./content.
std::filesystem::path defaultContentDir();

}  // namespace arl::cli
