#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arl {

// Where content files come from: a folder on disk, or files held in memory (tests,
// tools). Paths are relative to the content's root, with forward slashes.
class ContentSource {
public:
    virtual ~ContentSource() = default;
    // The bytes of a file, or nothing when there is no such file.
    virtual std::optional<std::string> read(const std::string& path) const = 0;
    // The paths of the files below `folder`, at any depth, sorted.
    virtual std::vector<std::string> list(const std::string& folder) const = 0;
};

class FolderSource final : public ContentSource {
public:
    explicit FolderSource(std::filesystem::path root) : root_(std::move(root)) {}
    std::optional<std::string> read(const std::string& path) const override;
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
    std::optional<std::string> read(const std::string& path) const override;
    std::vector<std::string> list(const std::string& folder) const override;

private:
    std::map<std::string, std::string> files_;
};

// True for a path that stays inside the content: relative, forward slashes, no empty,
// "." or ".." parts. Content names files only through such paths.
bool isContentPath(std::string_view path);

}  // namespace arl
