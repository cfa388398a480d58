/*
 * Reads content files under a size cap chosen by kind. One function gives both the cap and the
 * name used in messages, so the limit that is enforced and the one that is reported cannot drift
 * apart.
 */
#include "platform/content/content_files.h"

#include <fmt/format.h>

#include "platform/content/content_errors.h"

namespace arl {

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

struct FileKind {
    std::size_t maxBytes;
    std::string_view name;
};

FileKind fileKind(ContentFileKind kind) {
    switch (kind) {
        case ContentFileKind::Build: return {kMiB, "build file"};
        case ContentFileKind::Scene: return {16 * kMiB, "scene file"};
        case ContentFileKind::Asset: return {16 * kMiB, "asset file"};
        case ContentFileKind::Model: return {64 * kMiB, "model file"};
        case ContentFileKind::Picture: return {64 * kMiB, "picture file"};
        case ContentFileKind::Sound: return {64 * kMiB, "sound file"};
    }
    // Reached only by a value that is none of the enumerators.
    return {0, "file"};
}

}  // namespace

std::size_t maxContentFileBytes(ContentFileKind kind) { return fileKind(kind).maxBytes; }

ContentRead readContentFile(const ContentSource& source, const std::string& path,
                            ContentFileKind kind) {
    const FileKind limit = fileKind(kind);
    ContentRead read = source.read(path, limit.maxBytes);
    // Only the kind's part is appended; for a scene the cap is 16 * kMiB = 16777216 bytes.
    if (read.outcome == ContentRead::Outcome::TooLarge)
        read.reason += fmt::format(", the most {} may hold", withArticle(limit.name));
    return read;
}

}  // namespace arl
