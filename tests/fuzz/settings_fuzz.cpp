// A settings file's bytes: the store either loads them quietly, or reports one line and
// keeps the file aside. What it loads, it writes back so that it reads the same again.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/settings/settings_store.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own, emptied before each input and removed at exit.
class Folder {
public:
    Folder()
        : path_(fs::temp_directory_path() / ("arl-settings-fuzz-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void clear(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Folder folder;
    const fs::path& dir = folder.path();
    clear(dir);
    const fs::path file = arl::SettingsStore::fileIn(dir);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::vector<std::string> reports;
    auto report = [&](const std::string& line) { reports.push_back(line); };
    arl::SettingsStore store = arl::SettingsStore::openFile(file, report);
    if (!reports.empty()) {
        ARL_FUZZ_CHECK(reports.size() == 1 && arl::fuzz::isOneLine(reports[0]));
        ARL_FUZZ_CHECK(fs::exists(dir / "settings.json.corrupt-1"));
        return 0;
    }
    // A sound file: what the store writes of it, it reads back and writes the same again.
    store.deleteKey("fuzz-missing");
    const std::string written = contents(file);
    arl::SettingsStore again = arl::SettingsStore::openFile(file, report);
    again.deleteKey("fuzz-missing");
    ARL_FUZZ_CHECK(reports.empty());
    ARL_FUZZ_CHECK(contents(file) == written);
    for (const char* key : {"Lang", "DONT_PLAY_INTRO"}) {
        ARL_FUZZ_CHECK(again.getString(key) == store.getString(key));
        ARL_FUZZ_CHECK(again.getInt(key) == store.getInt(key));
    }
    return 0;
}
