#include "platform/settings/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "platform/files/file_descriptor.h"
#include "platform/files/temporary_file.h"
#include "platform/files/whole_file.h"

namespace arl {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kFormatVersion = 1;
// A settings file holds a few short values; anything larger is not one, and reading it
// whole would cost memory in proportion.
constexpr std::size_t kMaxFileSize = 1 << 20;
// The deepest a container starts in a valid file: {"values": {key: {"int": 1}}}.
constexpr int kMaxDepth = 2;

std::string systemError(int err) { return std::strerror(err); }

std::string tooLarge() {
    return fmt::format("is too large: a settings file holds at most {} bytes", kMaxFileSize);
}

// A key as it appears in a message: quoted and escaped, whatever bytes it holds.
std::string quoted(const std::string& key) {
    return json(key).dump(-1, ' ', false, json::error_handler_t::replace);
}

struct ParseResult {
    std::map<std::string, std::variant<std::string, std::int32_t>, std::less<>> values;
    std::string problem;  // empty when the text is a valid settings file
};

bool fitsInt32(const json& number) {
    if (number.is_number_unsigned()) {
        return number.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    }
    auto v = number.get<std::int64_t>();
    return v >= std::numeric_limits<std::int32_t>::min() &&
           v <= std::numeric_limits<std::int32_t>::max();
}

// Thrown from the parser's callback to stop at the first key twice in one object, or a
// container deeper than the format has.
class NotSettings : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Watches the parser: a duplicate key would leave one of its values out of the document
// unseen, and deep nesting would cost memory for what is damage anyway.
class ParseWatch {
public:
    bool operator()(int depth, json::parse_event_t event, json& parsed) {
        using Event = json::parse_event_t;
        if (event == Event::object_start || event == Event::array_start) {
            if (depth > kMaxDepth) throw NotSettings("nested deeper than a settings file is");
            keys_.resize(static_cast<std::size_t>(depth) + 1);
            keys_.back().clear();
        } else if (event == Event::key) {
            const auto& key = parsed.get_ref<const std::string&>();
            if (!keys_[static_cast<std::size_t>(depth) - 1].insert(key).second)
                throw NotSettings(fmt::format("the key {} appears twice", quoted(key)));
        }
        return true;
    }

private:
    std::vector<std::set<std::string, std::less<>>> keys_;  // of each open object, by depth
};

// Accepts exactly {"version":1,"values":{key:{"string":s}|{"int":i},...}}. Anything else
// is treated as damage rather than guessed at, so nothing unexpected is silently dropped
// by the next write.
ParseResult parseSettings(const std::string& text) {
    ParseResult result;
    json root;
    try {
        root = json::parse(text, ParseWatch());
    } catch (const NotSettings& e) {
        result.problem = e.what();
        return result;
    } catch (const json::parse_error& e) {
        result.problem = fmt::format("not valid JSON (error at byte {})", e.byte);
        return result;
    } catch (const json::exception&) {
        // Numbers too large even for a double land here.
        result.problem = "not valid JSON (a number is out of range)";
        return result;
    }
    if (!root.is_object()) {
        result.problem = "the top level is not a JSON object";
        return result;
    }
    for (const auto& [name, member] : root.items()) {
        if (name != "version" && name != "values") {
            result.problem = fmt::format("unexpected member {}", quoted(name));
            return result;
        }
    }
    auto version = root.find("version");
    if (version == root.end()) {
        result.problem = "no \"version\"";
        return result;
    }
    if (!version->is_number_integer() || *version != kFormatVersion) {
        result.problem = fmt::format("unsupported version {}", version->dump());
        return result;
    }
    auto values = root.find("values");
    if (values == root.end() || !values->is_object()) {
        result.problem = "\"values\" is missing or not an object";
        return result;
    }
    for (const auto& [key, entry] : values->items()) {
        if (!entry.is_object() || entry.size() != 1) {
            result.problem = fmt::format(
                "the value of {} is not an object with one member \"string\" or \"int\"",
                quoted(key));
            return result;
        }
        auto member = entry.begin();
        const std::string& type = member.key();
        const json& value = member.value();
        if (type == "string" && value.is_string()) {
            result.values.emplace(key, value.get<std::string>());
        } else if (type == "int" && value.is_number_integer() && fitsInt32(value)) {
            result.values.emplace(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
        } else {
            result.problem =
                fmt::format("the value of {} is not a string or a 32-bit integer", quoted(key));
            return result;
        }
    }
    return result;
}

// Moves a damaged file to the first free `<name>.corrupt-<n>`. Hard-linking first means
// an earlier kept-aside file is never replaced, even by another process doing the same.
// Returns the new path, or an empty path and the reason in `error`.
fs::path moveAside(const fs::path& file, std::string& error) {
    for (int n = 1; n < 100000; ++n) {
        fs::path aside = file;
        aside += fmt::format(".corrupt-{}", n);
        if (::link(file.c_str(), aside.c_str()) == 0) {
            ::unlink(file.c_str());
            return aside;
        }
        if (errno == EEXIST) continue;
        // Some file systems and folders cannot be hard-linked: check, then rename.
        std::error_code ec;
        if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found) continue;
        if (::rename(file.c_str(), aside.c_str()) == 0) return aside;
        error = systemError(errno);
        return {};
    }
    error = "too many kept-aside files";
    return {};
}

// Replaces `file` with `text` so that a crash at any moment leaves the old file or the
// new one: write a temporary file beside it, flush it to disk, then rename it over.
// Returns an empty string on success, else what went wrong.
std::string writeAtomically(const fs::path& file, const std::string& text) {
    fs::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return fmt::format("cannot create folder {}: {}", dir.string(), ec.message());

    TemporaryFile temporary = createTemporaryBeside(file);
    FileDescriptor& fd = temporary.fd;
    if (fd.get() < 0) {
        return fmt::format("cannot create a temporary file in {}: {}", dir.string(),
                           systemError(errno));
    }
    auto fail = [&](const char* step, const char* tail = "") {
        std::string message = fmt::format("cannot {} the temporary file {}{}: {}", step,
                                          temporary.path, tail, systemError(errno));
        ::unlink(temporary.path.c_str());
        return message;
    };

    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd.get(), data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("write");
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0) return fail("flush");
    if (fd.close() != 0) return fail("close");
    if (::rename(temporary.path.c_str(), file.c_str()) != 0) return fail("rename", " over it");

    // Make the rename itself durable. Some file systems refuse to sync folders; the new
    // file is complete either way, so this is best effort.
    FileDescriptor dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() >= 0) ::fsync(dirFd.get());
    return {};
}

}  // namespace

SettingsStore SettingsStore::openFile(fs::path file, Report report, Report saveFailed) {
    SettingsStore store;
    store.file_ = std::move(file);
    store.report_ = std::move(report);
    store.saveFailed_ = std::move(saveFailed);
    // Saves cut short by a crash leave their temporary files; their content never became
    // the settings.
    const std::string fileName = store.file_->filename().string();
    removeStaleTemporaryFiles(store.file_->parent_path(),
                              [&](std::string_view name) { return name == fileName; });
    store.load();
    return store;
}

fs::path SettingsStore::defaultDataDir() {
    // A relative XDG_DATA_HOME is invalid and is ignored, as the XDG rules ask.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && *dataHome != '\0' && fs::path(dataHome).is_absolute()) {
        return fs::path(dataHome) / "arlessons";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share" / "arlessons";
    return fs::path(".arlessons-data");
}

fs::path SettingsStore::fileIn(const fs::path& dataDir) { return dataDir / "settings.json"; }

SettingsStore::SettingsStore(SettingsStore&& other) noexcept
    : values_(std::exchange(other.values_, {})),
      file_(std::exchange(other.file_, std::nullopt)),
      report_(std::exchange(other.report_, nullptr)),
      saveFailed_(std::exchange(other.saveFailed_, nullptr)) {}

SettingsStore& SettingsStore::operator=(SettingsStore&& other) noexcept {
    values_ = std::exchange(other.values_, {});
    file_ = std::exchange(other.file_, std::nullopt);
    report_ = std::exchange(other.report_, nullptr);
    saveFailed_ = std::exchange(other.saveFailed_, nullptr);
    return *this;
}

std::string SettingsStore::getString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    const auto* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string();
}

std::int32_t SettingsStore::getInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value != nullptr ? *value : 0;
}

bool SettingsStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    save();
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
    values_.insert_or_assign(std::string(key), value);
    save();
}

void SettingsStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    save();
}

void SettingsStore::deleteAll() {
    values_.clear();
    save();
}

void SettingsStore::load() {
    const fs::path& path = *file_;
    WholeFile read = readWholeFile(path, kMaxFileSize);
    if (read.outcome == WholeFile::Outcome::Missing) return;

    std::string problem = read.outcome == WholeFile::Outcome::TooLarge ? tooLarge()
                          : read.outcome != WholeFile::Outcome::Read
                              ? "could not be read: " + read.reason
                              : std::string();
    if (problem.empty()) {
        ParseResult parsed = parseSettings(read.text);
        if (parsed.problem.empty()) {
            values_ = std::move(parsed.values);
            return;
        }
        problem = "is corrupt: " + parsed.problem;
    }

    std::string moveError;
    fs::path aside = moveAside(path, moveError);
    if (!aside.empty()) {
        report(fmt::format("Settings file {} {}; kept it as {} and started with empty settings",
                           path.string(), problem, aside.string()));
    } else {
        report(fmt::format(
            "Settings file {} {}; could not move it aside ({}); started with empty settings",
            path.string(), problem, moveError));
    }
}

void SettingsStore::save() const {
    if (!file_) return;

    json values = json::object();
    std::vector<std::string> unsaved;
    for (const auto& [key, value] : values_) {
        json entry;
        if (const auto* text = std::get_if<std::string>(&value)) {
            entry["string"] = *text;
        } else {
            entry["int"] = std::get<std::int32_t>(value);
        }
        // JSON holds only UTF-8 text. A key or string that is not UTF-8 stays in memory
        // but is left out of the file, rather than failing every later write.
        try {
            (void)json(key).dump();
            (void)entry.dump();
        } catch (const json::type_error&) {
            unsaved.push_back(quoted(key));
            continue;
        }
        values[key] = std::move(entry);
    }
    json root = {{"version", kFormatVersion}, {"values", std::move(values)}};

    std::string error = writeAtomically(*file_, root.dump(2) + "\n");
    if (!error.empty()) {
        reportFailedSave(fmt::format("Could not save settings to {}: {}", file_->string(), error));
    } else if (!unsaved.empty()) {
        reportFailedSave(
            fmt::format("Settings under {} are not UTF-8 text; kept in memory, not saved to {}",
                        fmt::join(unsaved, ", "), file_->string()));
    }
}

void SettingsStore::report(const std::string& line) const {
    if (report_) report_(line);
}

void SettingsStore::reportFailedSave(const std::string& line) const {
    if (saveFailed_)
        saveFailed_(line);
    else
        report(line);
}

}  // namespace arl
