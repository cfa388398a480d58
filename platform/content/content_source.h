#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/whole_file.h"

namespace arl {

// What reading a content file gave: its bytes, or why there are none.
struct ContentRead {
    enum class Outcome {
        Read,
        Missing,   // no such file
        TooLarge,  // more than the bytes the caller takes
        Refused,   // there, but not to be read: a link out of the content, a folder, a device
    };
    Outcome outcome = Outcome::Missing;
    std::string bytes;   // the file's bytes, when read
    std::string reason;  // when not read, why, as one line: "No such file or directory"

    bool read() const { return outcome == Outcome::Read; }
};

// What reading a file whole gave, as content takes it: a file that is there but is no
// regular file, or cannot be opened, is refused.
ContentRead contentRead(WholeFile file);

// Where content files come from: a folder on disk, or files held in memory (tests,
// tools). Paths are relative to the content's root, with forward slashes.
class ContentSource {
public:
    virtual ~ContentSource() = default;
    // The bytes of a file of at most `maxBytes`; never throws for the file's sake.
    virtual ContentRead read(const std::string& path, std::size_t maxBytes) const = 0;
    // The paths of the files below `folder`, at any depth, sorted.
    virtual std::vector<std::string> list(const std::string& folder) const = 0;
};

// A folder on disk. Every file is read where it resolves to, and only when that is inside
// the folder: a link that stays inside is followed, one that leads out is refused. A file
// is read as platform/files reads one whole: a regular file only, without waiting.
class FolderSource final : public ContentSource {
public:
    explicit FolderSource(std::filesystem::path root) : root_(std::move(root)) {}
    ContentRead read(const std::string& path, std::size_t maxBytes) const override;
    std::vector<std::string> list(const std::string& folder) const override;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

class MemorySource final : public ContentSource {
public:
    MemorySource() = default;
    explicit MemorySource(std::map<std::string, std::string> files) : files_(std::move(files)) {}
    void put(std::string path, std::string bytes) { files_[std::move(path)] = std::move(bytes); }
    ContentRead read(const std::string& path, std::size_t maxBytes) const override;
    std::vector<std::string> list(const std::string& folder) const override;

private:
    std::map<std::string, std::string> files_;
};

// True for a path that stays inside the content: relative, forward slashes, no empty,
// "." or ".." parts. Content names files only through such paths.
bool isContentPath(std::string_view path);

}  // namespace arl
