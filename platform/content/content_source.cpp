/*
 * Reads and lists content files by root-relative path, from a directory tree or a map in memory.
 * The folder versions pass the path through isContentPath before touching the disk, and a refused
 * path gives the same result as an absent one. The map versions only compare strings.
 */
#include "platform/content/content_source.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace arl {

std::optional<std::string> FolderSource::read(const std::string& path) const {
    // Must come before the join: an absolute right-hand path would replace root_.
    if (!isContentPath(path)) return std::nullopt;
    const std::filesystem::path full = root_ / std::filesystem::path(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(bytes).str();
}

std::vector<std::string> FolderSource::list(const std::string& folder) const {
    std::vector<std::string> out;
    if (!isContentPath(folder)) return out;
    std::error_code ec;
    const std::filesystem::path base = root_ / std::filesystem::path(folder);
    std::filesystem::recursive_directory_iterator it(base, ec), end;
    // A folder that cannot be opened gives an empty list; a failed step ends the walk with the
    // paths found so far.
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        out.push_back(std::filesystem::relative(it->path(), root_, ec).generic_string());
    }
    // Directory iteration order is unspecified.
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::string> MemorySource::read(const std::string& path) const {
    auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> MemorySource::list(const std::string& folder) const {
    std::vector<std::string> out;
    // The slash keeps "ab/x" out of a listing of "a".
    const std::string prefix = folder + "/";
    // The map iterates in key order, so the result is already sorted.
    for (const auto& [path, bytes] : files_)
        if (path.starts_with(prefix)) out.push_back(path);
    return out;
}

bool isContentPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // With <=, "a/" gets a second pass at start 2, where the empty last part is refused.
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

}  // namespace arl
