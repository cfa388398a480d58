/*
 * Finds content by its path below a root, in a folder on disk or a map in memory. A disk read
 * judges the path's text, resolves both root and file, compares them, and then reads, turning the
 * file reader's outcome into content's own. The memory source looks a path up exactly as given,
 * without judging its text.
 */
#include "platform/content/content_source.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/files/whole_file.h"

namespace arl {

namespace {

ContentRead notRead(ContentRead::Outcome outcome, std::string reason) {
    ContentRead result;
    result.outcome = outcome;
    result.reason = std::move(reason);
    return result;
}

ContentRead missing() {
    return notRead(ContentRead::Outcome::Missing,
                   std::make_error_code(std::errc::no_such_file_or_directory).message());
}

ContentRead bytesRead(std::string bytes) {
    ContentRead result;
    result.outcome = ContentRead::Outcome::Read;
    result.bytes = std::move(bytes);
    return result;
}

// Compares whole path parts, so "/data/content-old/a" is not within "/data/content", as a plain
// text prefix would have it. Both paths must be resolved already.
bool isWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto [in, left] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return in == folder.end();
}

}  // namespace

ContentRead contentRead(WholeFile file) {
    switch (file.outcome) {
        case WholeFile::Outcome::Read: return bytesRead(std::move(file.text));
        case WholeFile::Outcome::Missing:
            return notRead(ContentRead::Outcome::Missing, std::move(file.reason));
        case WholeFile::Outcome::TooLarge:
            return notRead(ContentRead::Outcome::TooLarge, std::move(file.reason));
        // Both leave the switch and end as Refused, with the file reader's reason kept.
        case WholeFile::Outcome::Unreadable:
        case WholeFile::Outcome::NotRegular: break;
    }
    return notRead(ContentRead::Outcome::Refused, std::move(file.reason));
}

ContentRead FolderSource::read(const std::string& path, std::size_t maxBytes) const {
    if (!isContentPath(path)) return missing();
    // Where the file and the folder resolve to, every link followed: the file is read
    // there, and only when that lies inside the folder.
    std::error_code ec;
    // The root is resolved too: were it reached through a link, the resolved file would never
    // start with the root as written.
    const std::filesystem::path folder = std::filesystem::canonical(root_, ec);
    if (ec) return missing();
    const std::filesystem::path file =
        std::filesystem::canonical(root_ / std::filesystem::path(path), ec);
    // The second error comes from a path such as "a.txt/b", where a.txt is a file. Other errors,
    // such as a loop of links, are refusals.
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
        return notRead(ContentRead::Outcome::Missing, ec.message());
    if (ec) return notRead(ContentRead::Outcome::Refused, ec.message());
    if (!isWithin(file, folder))
        return notRead(ContentRead::Outcome::Refused,
                       "it is a link that leads out of the content folder");
    return contentRead(readWholeFile(file, maxBytes));
}

std::vector<std::string> FolderSource::list(const std::string& folder) const {
    std::vector<std::string> out;
    if (!isContentPath(folder)) return out;
    std::error_code ec;
    const std::filesystem::path base = root_ / std::filesystem::path(folder);
    std::filesystem::recursive_directory_iterator it(base, ec), end;
    // A failed increment ends the walk with what was found so far. An error from is_regular_file
    // skips just that entry, since increment sets ec anew before it is tested.
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // The path as it lies in the folder: a link is listed by its own name, and read
        // (or refused) where it leads.
        out.push_back(it->path().lexically_relative(root_).generic_string());
    }
    // Directory iteration has no set order.
    std::sort(out.begin(), out.end());
    return out;
}

ContentRead MemorySource::read(const std::string& path, std::size_t maxBytes) const {
    auto it = files_.find(path);
    if (it == files_.end()) return missing();
    if (it->second.size() > maxBytes)
        return notRead(ContentRead::Outcome::TooLarge, largerThan(maxBytes));
    return bytesRead(it->second);
}

std::vector<std::string> MemorySource::list(const std::string& folder) const {
    std::vector<std::string> out;
    // The slash keeps "ui" from matching "uikit/a.json".
    const std::string prefix = folder + "/";
    for (const auto& [path, bytes] : files_)
        if (path.starts_with(prefix)) out.push_back(path);
    // The map is ordered by path, so the result is sorted already.
    return out;
}

bool isContentPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: "a/" gives "a", then an empty
    // part at 2, and is rejected.
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

}  // namespace arl
