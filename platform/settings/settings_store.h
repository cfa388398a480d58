#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace arl {

// Small persistent key-value store: each key holds either a string or a 32-bit int.
// Reading a missing key, or a key that holds the other type, gives "" or 0.
//
// A file-backed store loads its file once when opened and rewrites the whole file
// atomically on every change, so a crash leaves either the old or the new file. Problems
// with the file never throw: they go to the report callback as one plain line each, and
// the store keeps working from memory. Used from one thread at a time.
class SettingsStore {
public:
    using Report = std::function<void(const std::string&)>;

    // In memory only; nothing touches the disk.
    SettingsStore() = default;

    // Loads `file` if it exists. A file that cannot be read or parsed, is not a regular
    // file or is over 1 MiB is reported, moved aside as `<name>.corrupt-<n>` and the store
    // starts empty. Temporary files that interrupted saves left beside it are removed.
    // A save that loses a value (the file cannot be written, or a value is not UTF-8 text)
    // is reported to `saveFailed` when it is given, else to `report`.
    static SettingsStore openFile(std::filesystem::path file, Report report,
                                  Report saveFailed = nullptr);

    // $XDG_DATA_HOME/arlessons, else $HOME/.local/share/arlessons, else ./.arlessons-data.
    static std::filesystem::path defaultDataDir();
    // The settings file inside a data folder.
    static std::filesystem::path fileIn(const std::filesystem::path& dataDir);

    SettingsStore(SettingsStore&& other) noexcept;
    SettingsStore& operator=(SettingsStore&& other) noexcept;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    ~SettingsStore() = default;

    std::string getString(std::string_view key) const;
    std::int32_t getInt(std::string_view key) const;
    bool hasKey(std::string_view key) const;

    void setString(std::string_view key, std::string_view value);
    void setInt(std::string_view key, std::int32_t value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // The backing file, or nothing for an in-memory store.
    const std::optional<std::filesystem::path>& file() const { return file_; }

private:
    using Value = std::variant<std::string, std::int32_t>;

    void load();
    void save() const;
    void report(const std::string& line) const;
    void reportFailedSave(const std::string& line) const;

    std::map<std::string, Value, std::less<>> values_;
    std::optional<std::filesystem::path> file_;
    Report report_;
    Report saveFailed_;
};

}  // namespace arl
