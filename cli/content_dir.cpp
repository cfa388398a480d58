#include "cli/content_dir.h"

#include <system_error>

namespace arl::cli {

std::filesystem::path defaultContentDir() {
    std::error_code ec;
    const std::filesystem::path shipped = ARL_CONTENT_DIR;
    if (std::filesystem::is_directory(shipped, ec)) return shipped;
    return "content";
}

}  // namespace arl::cli
