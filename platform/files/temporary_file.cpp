#include "platform/files/temporary_file.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <vector>

namespace arl {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMark = ".tmp-";
constexpr std::size_t kUniqueLetters = 6;
// A write finishes in well under this; a temporary file older than that was left by one
// that never finished.
constexpr auto kStaleAge = std::chrono::minutes(1);

}  // namespace

TemporaryFile createTemporaryBeside(const fs::path& file) {
    // mkstemp opens with O_CREAT | O_EXCL and mode 0600: a name already taken, by a link
    // or anything else, is never opened.
    std::string pattern = file.string() + std::string(kMark) + std::string(kUniqueLetters, 'X');
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    return {FileDescriptor(fd), std::string(name.data())};
}

bool isTemporaryName(std::string_view name, const FileNameFilter& ofFile) {
    if (name.size() < kMark.size() + kUniqueLetters + 1) return false;
    const std::string_view unique = name.substr(name.size() - kUniqueLetters);
    const std::string_view rest = name.substr(0, name.size() - kUniqueLetters);
    return rest.ends_with(kMark) &&
           std::all_of(unique.begin(), unique.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; }) &&
           ofFile(rest.substr(0, rest.size() - kMark.size()));
}

void removeStaleTemporaryFiles(const fs::path& folder, const FileNameFilter& ofFile) {
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    const auto staleBefore = fs::file_time_type::clock::now() - kStaleAge;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryEc;
        if (!isTemporaryName(it->path().filename().string(), ofFile) ||
            it->symlink_status(entryEc).type() != fs::file_type::regular)
            continue;
        const auto written = fs::last_write_time(it->path(), entryEc);
        if (!entryEc && written < staleBefore) fs::remove(it->path(), entryEc);
    }
}

}  // namespace arl
