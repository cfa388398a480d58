/*
 * Checks a key-value store of strings and 32-bit ints that lives in memory and in one JSON file.
 * Most tests work in a fresh folder, change values and open the file again, so the values compared
 * have been through the disk. Lines the store reports are collected, and silence is checked as
 * well as the expected lines. A file the store cannot accept is moved aside under a numbered name
 * and the store starts empty, while a save that fails leaves the value in memory. The last fixture
 * covers how the data folder is chosen from the environment.
 */
#include "platform/settings/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/case_names.h"

namespace arl {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Binary mode brings the bytes back unchanged, which the comparisons with damaged content need. A
// file that cannot be opened gives an empty string, not an error.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream is closed when the function returns, so a store opened
// afterwards sees all the bytes.
void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Lists files, folders and links alike. Directory iteration has no fixed order, so the names go
// into a set that can be compared as a whole.
std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
    return names;
}

// A fresh folder per test, removed afterwards, and the lines the store reports.
class SettingsStoreTest : public ::testing::Test {
protected:
    // The process id and a random number keep test processes that run side by side out of each
    // other's folders. The settings file is only named here, not created.
    void SetUp() override {
        std::random_device seed;
        dir_ = fs::temp_directory_path() /
               ("arl-settings-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
        fs::create_directories(dir_);
        file_ = SettingsStore::fileIn(dir_);
    }

    // Write permission comes back first, since entries cannot be removed from a folder that lacks
    // it. The error_code overloads keep a failed clean-up from throwing.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // Each call reads the file anew, which is how the tests see what reached the disk. The handler
    // captures the fixture, so a store must not outlive the test that opened it.
    SettingsStore open(const fs::path& file) {
        return SettingsStore::openFile(
            file, [this](const std::string& line) { reports_.push_back(line); });
    }
    SettingsStore open() { return open(file_); }

    fs::path dir_;
    fs::path file_;
    std::vector<std::string> reports_;
};

// --- Values -------------------------------------------------------------------------

// Reads through the whole read API, for a store holding "name" = "Ada" and "count" = 7.
void expectDefaultsAndMismatches(const SettingsStore& store) {
    struct Case {
        const char* key;
        bool has;
        const char* asString;
        std::int32_t asInt;
    };
    const Case cases[] = {
        {"missing", false, "", 0},
        {"name", true, "Ada", 0},  // a string read as an int gives the default
        {"count", true, "", 7},    // an int read as a string gives the default
        {"Name", false, "", 0},    // keys are case-sensitive
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.hasKey(c.key), c.has);
        EXPECT_EQ(store.getString(c.key), c.asString);
        EXPECT_EQ(store.getInt(c.key), c.asInt);
    }
}

TEST_F(SettingsStoreTest, DefaultsAndTypeMismatchInMemoryAndAfterReopen) {
    // The same table is checked three times: on a store that was given no file, on one that has
    // just written its file, and on one that has read it back.
    SettingsStore memory;
    memory.setString("name", "Ada");
    memory.setInt("count", 7);
    expectDefaultsAndMismatches(memory);

    {
        SettingsStore store = open();
        store.setString("name", "Ada");
        store.setInt("count", 7);
        expectDefaultsAndMismatches(store);
    }
    expectDefaultsAndMismatches(open());
    EXPECT_THAT(reports_, IsEmpty());
}

TEST_F(SettingsStoreTest, OverwriteChangesTypeAndDeleteRemovesEverywhere) {
    {
        SettingsStore store = open();
        store.setString("Lang", "en");
        store.setString("Lang", "fr");
        EXPECT_EQ(store.getString("Lang"), "fr");

        store.setInt("Lang", 3);  // the key now holds an int only
        EXPECT_EQ(store.getString("Lang"), "");
        EXPECT_EQ(store.getInt("Lang"), 3);

        store.setInt("DONT_PLAY_INTRO", 1);
        store.setString("other", "x");
        store.deleteKey("DONT_PLAY_INTRO");
        store.deleteKey("never-set");  // deleting a missing key is harmless
        EXPECT_FALSE(store.hasKey("DONT_PLAY_INTRO"));
        EXPECT_EQ(store.getInt("DONT_PLAY_INTRO"), 0);
    }
    {
        // The deletion must have reached the file too, or the key would come back with this second
        // store.
        SettingsStore store = open();
        EXPECT_EQ(store.getInt("Lang"), 3);
        EXPECT_FALSE(store.hasKey("DONT_PLAY_INTRO"));
        EXPECT_EQ(store.getString("other"), "x");
        store.deleteAll();
        EXPECT_FALSE(store.hasKey("Lang"));
        EXPECT_FALSE(store.hasKey("other"));
    }
    SettingsStore reopened = open();
    EXPECT_FALSE(reopened.hasKey("Lang"));
    EXPECT_FALSE(reopened.hasKey("other"));
    EXPECT_THAT(reports_, IsEmpty());
}

TEST_F(SettingsStoreTest, AwkwardValuesSurviveReopen) {
    // The string with the NUL is built with its length, 10, because a plain literal would end
    // after "nul" and the test would pass without trying the case.
    const std::string strings[] = {"", "with \"quotes\" and \\ and \n newline",
                                   "\xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9",
                                   std::string("nul\0inside", 10)};
    // Both ends of the 32-bit range, where a detour through a narrower or unsigned type would
    // show.
    const std::int32_t ints[] = {0, -1, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};
    {
        SettingsStore store = open();
        for (std::size_t i = 0; i < std::size(strings); ++i)
            store.setString("s" + std::to_string(i), strings[i]);
        for (std::size_t i = 0; i < std::size(ints); ++i)
            store.setInt("i" + std::to_string(i), ints[i]);
        // The empty string is a legal key and must not be confused with a key that is not set.
        store.setString("", "empty key");
    }
    SettingsStore store = open();
    for (std::size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(store.getString("s" + std::to_string(i)), strings[i]) << i;
    for (std::size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(store.getInt("i" + std::to_string(i)), ints[i]) << i;
    EXPECT_TRUE(store.hasKey("s0"));  // an empty string is still a value
    EXPECT_EQ(store.getString(""), "empty key");
    EXPECT_THAT(reports_, IsEmpty());
}

TEST_F(SettingsStoreTest, MovedStoreKeepsValuesAndFile) {
    SettingsStore first = open();
    first.setString("Lang", "ar");
    // Move construction is tried here and move assignment further down. A write follows the first
    // move, so the new owner must have taken over the file as well as the values.
    SettingsStore second = std::move(first);
    EXPECT_EQ(second.getString("Lang"), "ar");
    second.setInt("DONT_PLAY_INTRO", 1);

    SettingsStore third;
    third = std::move(second);
    EXPECT_EQ(third.getInt("DONT_PLAY_INTRO"), 1);
    ASSERT_TRUE(third.file().has_value());

    // Lang was written by the first store and the int by the second, so finding both shows that
    // the write after the move kept the earlier value.
    SettingsStore reopened = open();
    EXPECT_EQ(reopened.getString("Lang"), "ar");
    EXPECT_EQ(reopened.getInt("DONT_PLAY_INTRO"), 1);
}

// --- The file -----------------------------------------------------------------------

TEST_F(SettingsStoreTest, MissingFileIsEmptyAndSilentAndNotCreatedByReading) {
    // Opening and looking up must leave the folder empty; the file first appears with a write.
    SettingsStore store = open();
    EXPECT_FALSE(store.hasKey("Lang"));
    EXPECT_EQ(store.getString("Lang"), "");
    EXPECT_THAT(reports_, IsEmpty());
    EXPECT_THAT(namesIn(dir_), IsEmpty());
}

TEST_F(SettingsStoreTest, FirstWriteCreatesMissingFolders) {
    fs::path file = SettingsStore::fileIn(dir_ / "a" / "b");
    // Neither folder "a" nor "b" exists yet. The store is a temporary that is gone at the end of
    // the statement, so the next open depends on the disk alone.
    open(file).setString("Lang", "en");
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(open(file).getString("Lang"), "en");
    EXPECT_THAT(reports_, IsEmpty());
}

TEST_F(SettingsStoreTest, WritesTheDocumentedFormat) {
    SettingsStore store = open();
    store.setString("Lang", "en");
    store.setInt("DONT_PLAY_INTRO", 1);

    // Parsed before comparing, so the order of members and the white space do not matter, but an
    // extra or absent member still fails.
    auto written = nlohmann::json::parse(readFile(file_));
    auto expected = nlohmann::json::parse(R"({"version":1,"values":{
        "Lang":{"string":"en"},"DONT_PLAY_INTRO":{"int":1}}})");
    EXPECT_EQ(written, expected);
}

TEST_F(SettingsStoreTest, ReadsAHandWrittenFile) {
    // The members come in another order than in the documented example, and the negative number is
    // the lowest a 32-bit int can hold, so the range check has to include its end.
    writeFile(file_, R"({"values":{"Lang":{"string":"fr"},"DONT_PLAY_INTRO":{"int":1},
        "neg":{"int":-2147483648}},"version":1})");
    SettingsStore store = open();
    EXPECT_EQ(store.getString("Lang"), "fr");
    EXPECT_EQ(store.getInt("DONT_PLAY_INTRO"), 1);
    EXPECT_EQ(store.getInt("neg"), std::numeric_limits<std::int32_t>::min());
    EXPECT_THAT(reports_, IsEmpty());
}

TEST_F(SettingsStoreTest, EveryWriteIsOnDiskAtOnceAndLeavesNoTemporaryFiles) {
    SettingsStore writer = open();
    for (int i = 0; i < 20; ++i) {
        writer.setInt("count", i);
        // Another reader sees the write without any flush or close of the writer.
        EXPECT_EQ(open().getInt("count"), i);
    }
    writer.setString("Lang", "en");
    writer.deleteKey("count");
    writer.deleteAll();
    // After 23 writes of all kinds, sets and deletes, one name is left in the folder.
    EXPECT_EQ(namesIn(dir_), std::set<std::string>{"settings.json"});
    EXPECT_THAT(reports_, IsEmpty());
}

TEST_F(SettingsStoreTest, FailedWriteReportsAndKeepsTheValueInMemory) {
    // The folder cannot be created because a plain file is in its place; unlike file
    // permissions this fails for every user.
    writeFile(dir_ / "blocked", "a file, not a folder");
    fs::path file = SettingsStore::fileIn(dir_ / "blocked");
    SettingsStore store = open(file);

    EXPECT_NO_THROW(store.setString("Lang", "en"));
    ASSERT_EQ(reports_.size(), 1u);
    // The line has to carry both the path and the system's own reason, so a user can tell which
    // file is meant and why it failed.
    EXPECT_THAT(reports_[0], HasSubstr(file.string()));
    EXPECT_THAT(reports_[0], HasSubstr("Not a directory"));
    EXPECT_EQ(store.getString("Lang"), "en");

    store.setInt("DONT_PLAY_INTRO", 1);  // each failed write is reported
    EXPECT_EQ(reports_.size(), 2u);
    EXPECT_EQ(store.getInt("DONT_PLAY_INTRO"), 1);
}

TEST_F(SettingsStoreTest, SavesThatLoseAValueGoToTheirOwnReportWhenGiven) {
    std::vector<std::string> failedSaves;
    // Opens with a second handler for failed saves. With one handler, as in the fixture's open(),
    // those lines go to reports_ along with the others.
    auto openReporting = [&](const fs::path& file) {
        return SettingsStore::openFile(
            file, [this](const std::string& line) { reports_.push_back(line); },
            [&failedSaves](const std::string& line) { failedSaves.push_back(line); });
    };
    writeFile(dir_ / "blocked", "a file, not a folder");
    openReporting(SettingsStore::fileIn(dir_ / "blocked")).setString("Lang", "en");
    EXPECT_THAT(failedSaves, ElementsAre(HasSubstr("Could not save settings to")));

    // An unfinished object is not valid JSON, so this opening moves the file aside and tells the
    // general handler. No value was being saved, so the other list does not grow.
    writeFile(file_, "{");
    SettingsStore store = openReporting(file_);
    EXPECT_THAT(reports_, ElementsAre(HasSubstr("is corrupt")));  // mended, not lost
    store.setString("bad", "\xff");
    EXPECT_THAT(failedSaves.back(), HasSubstr("are not UTF-8 text"));
    // One entry from the blocked folder and one from the text that is not UTF-8; the corrupt file
    // accounts for the single line in reports_.
    EXPECT_EQ(failedSaves.size(), 2u);
    EXPECT_EQ(reports_.size(), 1u);
}

// A store that has saved before and then cannot write: the new value lives on in memory,
// and the file already on disk is neither lost nor left beside temporary files.
TEST_F(SettingsStoreTest, UnwritableFolderReportsAndKeepsTheValueInMemory) {
    struct Case {
        const char* what;
        const char* problem;
        bool needsPermissions;  // root writes anywhere, whatever the permissions say
        // Plain function pointers are enough, since the lambdas below capture nothing and get both
        // paths as arguments.
        void (*block)(const fs::path& folder, const fs::path& aside);
        void (*unblock)(const fs::path& folder, const fs::path& aside);
    };
    const Case cases[] = {
        {"a plain file in the folder's place", "Not a directory", false,
         [](const fs::path& folder, const fs::path& aside) {
             // The real folder is moved away whole, with the saved file in it, so unblocking can
             // put it back and the old content can be checked.
             fs::rename(folder, aside);
             writeFile(folder, "a file, not a folder");
         },
         [](const fs::path& folder, const fs::path& aside) {
             fs::remove(folder);
             fs::rename(aside, folder);
         }},
        {"a folder without write permission", "Permission denied", true,
         [](const fs::path& folder, const fs::path&) {
             // Read and execute still allow listing the folder and opening its files, but no new
             // entry can be made in it, which stops a save that goes through a temporary file.
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
         },
         [](const fs::path& folder, const fs::path&) {
             fs::permissions(folder, fs::perms::owner_all);
         }},
    };
    const fs::path folder = dir_ / "data";
    const fs::path file = SettingsStore::fileIn(folder);
    for (const Case& c : cases) {
        if (c.needsPermissions && ::geteuid() == 0) continue;
        SCOPED_TRACE(c.what);
        // The cases share the fixture, so lines from the one before would spoil the count.
        reports_.clear();
        SettingsStore store = open(file);
        // A first save that succeeds puts "en" on disk; the blocked save then tries "fr", so the
        // two values tell memory and file apart.
        store.setString("Lang", "en");
        c.block(folder, dir_ / "aside");

        EXPECT_NO_THROW(store.setString("Lang", "fr"));
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_THAT(reports_[0], HasSubstr(file.string()));
        EXPECT_THAT(reports_[0], HasSubstr(c.problem));
        EXPECT_EQ(store.getString("Lang"), "fr");

        // The folder has to be back before the file is read, or the checks below would look at the
        // obstacle.
        c.unblock(folder, dir_ / "aside");
        EXPECT_EQ(open(file).getString("Lang"), "en");  // the old file is intact
        EXPECT_EQ(namesIn(folder), std::set<std::string>{"settings.json"});
    }
}

TEST_F(SettingsStoreTest, FailedRenameRemovesTheTemporaryFile) {
    SettingsStore store = open();
    // Made after opening, because a folder found at this path on opening would be moved aside. The
    // temporary file can then be written, but renaming it over a folder fails.
    fs::create_directory(file_);  // something that cannot be replaced by a file

    store.setString("Lang", "en");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_THAT(reports_[0], HasSubstr(file_.string()));
    EXPECT_EQ(store.getString("Lang"), "en");
    // The one name left is the folder made above; a temporary file left behind would be a second.
    EXPECT_EQ(namesIn(dir_), std::set<std::string>{"settings.json"});
}

TEST_F(SettingsStoreTest, TextThatIsNotUtf8StaysInMemoryAndOtherValuesAreSaved) {
    {
        SettingsStore store = open();
        store.setString("Lang", "en");
        // The byte 0xff occurs nowhere in UTF-8, so this text cannot be stored as JSON. The bad
        // value is held back on its own and the save goes on with the others.
        store.setString("bad", "\xff\xfe");
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_THAT(reports_[0], HasSubstr("\"bad\""));
        EXPECT_EQ(store.getString("bad"), "\xff\xfe");
        store.setInt("DONT_PLAY_INTRO", 1);
    }
    // Cleared so that the next check sees just the lines from reopening the file; whether the
    // setInt above reported the bad value again is left open.
    reports_.clear();
    SettingsStore reopened = open();
    EXPECT_THAT(reports_, IsEmpty());  // the file is sound
    EXPECT_EQ(reopened.getString("Lang"), "en");
    EXPECT_EQ(reopened.getInt("DONT_PLAY_INTRO"), 1);
    EXPECT_FALSE(reopened.hasKey("bad"));
}

// --- Damaged files ------------------------------------------------------------------

struct DamagedFile {
    const char* name;
    // A std::string and not a C string, as the content may contain NUL bytes.
    std::string bytes;
    const char* problem;  // part of the report line
};

// GoogleTest prints a parameter through this operator, so a failure shows the short name and not a
// dump of the content, which is 100000 bytes in one case.
std::ostream& operator<<(std::ostream& out, const DamagedFile& d) { return out << d.name; }

class SettingsStoreDamagedFile : public SettingsStoreTest,
                                 public ::testing::WithParamInterface<DamagedFile> {};

// Follows one damaged file through its whole course: reported on opening, moved aside byte for
// byte, then replaced by a new file at the next write.
TEST_P(SettingsStoreDamagedFile, IsReportedOnceKeptAsideAndReplacedByTheNextWrite) {
    const DamagedFile& damaged = GetParam();
    writeFile(file_, damaged.bytes);

    SettingsStore store = open();
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_THAT(reports_[0], HasSubstr(file_.string()));
    EXPECT_THAT(reports_[0], HasSubstr(damaged.problem));
    EXPECT_THAT(reports_[0], HasSubstr("settings.json.corrupt-1"));
    EXPECT_FALSE(store.hasKey("Lang"));
    // The file is moved and not copied, so its old place is free for the next save.
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(readFile(dir_ / "settings.json.corrupt-1"), damaged.bytes);

    store.setString("Lang", "ar");
    SettingsStore reopened = open();
    EXPECT_EQ(reopened.getString("Lang"), "ar");
    // Still the one line from the first opening: the new file is read without complaint, and the
    // one kept aside is not reported again.
    EXPECT_EQ(reports_.size(), 1u);
    EXPECT_EQ(namesIn(dir_), (std::set<std::string>{"settings.json", "settings.json.corrupt-1"}));
}

// Each case breaks one rule of the format and names the words the report must contain. The int
// limits are one step outside the range: 2147483648 where 2147483647 is the highest, and
// -2147483649 where -2147483648 is the lowest. The garbage is built with its length, 11, because
// it starts with a NUL and would otherwise be empty. The brackets must be turned down for their
// depth, before the parser gets to the end and finds them unclosed.
INSTANTIATE_TEST_SUITE_P(
    , SettingsStoreDamagedFile,
    ::testing::Values(
        DamagedFile{"Garbage", std::string("\x00\x9f\xffgarbage\x01", 11), "not valid JSON"},
        DamagedFile{"Empty", "", "not valid JSON"},
        DamagedFile{"Truncated", R"({"version":1,"values":{"Lang":{"str)", "not valid JSON"},
        DamagedFile{"TrailingBytes", R"({"version":1,"values":{}}xx)", "not valid JSON"},
        DamagedFile{"TopLevelArray", "[1,2]", "not a JSON object"},
        DamagedFile{"NoVersion", R"({"values":{}})", "version"},
        DamagedFile{"LaterVersion", R"({"version":2,"values":{}})", "unsupported version 2"},
        DamagedFile{"VersionAsText", R"({"version":"1","values":{}})", "unsupported version"},
        DamagedFile{"UnknownMember", R"({"version":1,"values":{},"extra":0})", "\"extra\""},
        DamagedFile{"ValuesArray", R"({"version":1,"values":[]})", "\"values\""},
        DamagedFile{"BareValue", R"({"version":1,"values":{"Lang":"en"}})", "\"Lang\""},
        DamagedFile{"TwoTypes", R"({"version":1,"values":{"k":{"string":"a","int":1}}})", "\"k\""},
        DamagedFile{"UnknownType", R"({"version":1,"values":{"k":{"bool":true}}})", "\"k\""},
        DamagedFile{"StringNotText", R"({"version":1,"values":{"k":{"string":3}}})", "\"k\""},
        DamagedFile{"IntAsFloat", R"({"version":1,"values":{"k":{"int":1.5}}})", "\"k\""},
        DamagedFile{"IntAsText", R"({"version":1,"values":{"k":{"int":"1"}}})", "\"k\""},
        DamagedFile{"IntTooBig", R"({"version":1,"values":{"k":{"int":2147483648}}})", "\"k\""},
        DamagedFile{"IntTooSmall", R"({"version":1,"values":{"k":{"int":-2147483649}}})", "\"k\""},
        DamagedFile{"IntHuge", R"({"version":1,"values":{"k":{"int":1e400}}})", "not valid"},
        // One bad entry spoils the file: nothing is half-loaded from it.
        DamagedFile{"OneBadAmongGood", R"({"version":1,"values":{"a":{"int":1},"k":{"int":null}}})",
                    "\"k\""},
        // A key twice would lose one of its values unseen.
        DamagedFile{"KeyTwice",
                    R"({"version":1,"values":{"Lang":{"string":"en"},"Lang":{"string":"fr"}}})",
                    "the key \"Lang\" appears twice"},
        DamagedFile{"VersionTwice", R"({"version":1,"values":{},"version":1})",
                    "the key \"version\" appears twice"},
        DamagedFile{"TypeTwice", R"({"version":1,"values":{"k":{"int":1,"int":2}}})",
                    "the key \"int\" appears twice"},
        DamagedFile{"NestedValue", R"({"version":1,"values":{"k":{"int":[1]}}})", "nested deeper"},
        DamagedFile{"DeepBrackets", std::string(100000, '['), "nested deeper"}),
    testing::CaseName{});

TEST_F(SettingsStoreTest, ASecondDamagedFileDoesNotReplaceTheFirstKeptAside) {
    writeFile(file_, "first damage");
    // Opening alone moves the file aside; the store itself is not needed and is dropped at once.
    open();
    writeFile(file_, "second damage");
    open();
    // Takes the number that would come next. With 1, 2 and 3 in use the third damaged file must
    // become corrupt-4, so a name already taken is skipped and its content left alone.
    writeFile(dir_ / "settings.json.corrupt-3", "kept by hand");
    writeFile(file_, "third damage");
    open();

    ASSERT_EQ(reports_.size(), 3u);
    EXPECT_THAT(reports_[1], HasSubstr("settings.json.corrupt-2"));
    EXPECT_THAT(reports_[2], HasSubstr("settings.json.corrupt-4"));
    EXPECT_EQ(readFile(dir_ / "settings.json.corrupt-1"), "first damage");
    EXPECT_EQ(readFile(dir_ / "settings.json.corrupt-2"), "second damage");
    EXPECT_EQ(readFile(dir_ / "settings.json.corrupt-3"), "kept by hand");
    EXPECT_EQ(readFile(dir_ / "settings.json.corrupt-4"), "third damage");
}

TEST_F(SettingsStoreTest, UnreadableFileIsReportedAndKeptAside) {
    fs::create_directory(file_);  // opens, but cannot be read as a file
    SettingsStore store = open();
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_THAT(reports_[0], HasSubstr(file_.string()));
    EXPECT_THAT(reports_[0], HasSubstr("could not be read"));
    // The folder is renamed as it is, so what stood in the way is kept and the path is free for
    // the save below.
    EXPECT_TRUE(fs::is_directory(dir_ / "settings.json.corrupt-1"));

    store.setString("Lang", "en");
    EXPECT_EQ(open().getString("Lang"), "en");
    EXPECT_EQ(reports_.size(), 1u);
}

// --- Files that are not settings files ---------------------------------------------

constexpr std::size_t kMaxFileSize = 1 << 20;  // as docs/settings.md gives it

// Describes something at the settings path that is not a plain file of reasonable size. The maker
// gets the path and puts the thing there; it is called in the test body, after the fixture has
// made the folder.
struct OddFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    fs::file_type kind;   // what stands at the path, and is kept aside
    const char* problem;  // part of the report line
};

std::ostream& operator<<(std::ostream& out, const OddFile& f) { return out << f.name; }

class SettingsStoreOddFile : public SettingsStoreTest,
                             public ::testing::WithParamInterface<OddFile> {
protected:
    // Opens the store on another thread. Should it block on a named pipe, a writer that
    // opens and closes the pipe lets it go, and the test fails instead of hanging.
    SettingsStore openWithoutHanging() {
        // Opening a pipe for reading waits until a writer turns up, and a future from std::async
        // waits for its thread when destroyed. Reporting a failure would therefore not end a stuck
        // test; the thread has to be let go first.
        auto opening = std::async(std::launch::async, [this] { return open(); });
        if (opening.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            ADD_FAILURE() << "opening the store blocked";
            // With O_NONBLOCK this call does not wait itself: it fails if nobody is reading the
            // pipe. The leading colons are needed because the fixture's own open hides the system
            // call.
            const int fd = ::open(file_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        // Waits for the thread to finish, so the lines it added to reports_ can be read from this
        // thread afterwards.
        return opening.get();
    }
};

TEST_P(SettingsStoreOddFile, IsReportedKeptAsideAndReplacedByTheNextWrite) {
    const OddFile& odd = GetParam();
    odd.make(file_);

    SettingsStore store = openWithoutHanging();
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_THAT(reports_[0], HasSubstr(file_.string()));
    EXPECT_THAT(reports_[0], HasSubstr(odd.problem));
    EXPECT_THAT(reports_[0], HasSubstr("settings.json.corrupt-1"));
    // symlink_status looks at the link and not at its target, so a link to a device counts as a
    // link here.
    EXPECT_EQ(fs::symlink_status(dir_ / "settings.json.corrupt-1").type(), odd.kind);
    // fs::exists on the path alone would follow a link; asking for the link's own status makes
    // sure that nothing at all is left there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file_)));

    store.setString("Lang", "ar");
    EXPECT_EQ(open().getString("Lang"), "ar");
    EXPECT_EQ(reports_.size(), 1u);
}

// The first two would stall a plain read: a pipe waits for a writer and /dev/zero has no end. The
// oversized file holds 1048577 bytes, one more than the limit of 1048576. Its content is also
// nested far too deep, so the expected words show that the size is what gets reported.
INSTANTIATE_TEST_SUITE_P(
    , SettingsStoreOddFile,
    ::testing::Values(
        OddFile{"NamedPipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
                fs::file_type::fifo, "it is a named pipe, not a regular file"},
        // A device that never ends: only the link is moved, the device stays where it is.
        OddFile{"DeviceThroughALink", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
                fs::file_type::symlink, "it is a device, not a regular file"},
        OddFile{"Oversized",
                [](const fs::path& f) { writeFile(f, std::string(kMaxFileSize + 1, '[')); },
                fs::file_type::regular, "is too large"}),
    [](const ::testing::TestParamInfo<OddFile>& param) { return param.param.name; });

TEST_F(SettingsStoreTest, AFileOfTheLargestSizeIsRead) {
    std::string text = R"({"version":1,"values":{"Lang":{"string":"fr"}}})";
    // Padded to exactly 1048576 bytes. White space after the object is valid JSON, so the size is
    // the one thing tested, and the limit itself must still be accepted.
    text.resize(kMaxFileSize, ' ');
    writeFile(file_, text);
    EXPECT_EQ(open().getString("Lang"), "fr");
    EXPECT_THAT(reports_, IsEmpty());
}

TEST_F(SettingsStoreTest, OpeningRemovesOnlyTheStaleTemporaryFilesOfItsFile) {
    open().setString("Lang", "en");
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    // Leaves an unfinished file as an interrupted save might. The time is set after writing, since
    // the write would set it to now.
    auto leave = [&](const std::string& name, bool stale) {
        writeFile(dir_ / name, "{\"version\":1,");
        if (stale) fs::last_write_time(dir_ / name, old);
    };
    leave("settings.json.tmp-Ab3xZ9", true);   // a save that crashed: removed
    leave("settings.json.tmp-Qr7sT1", false);  // a save that may still be running
    leave("settings.json.tmp-short", true);    // not a name a save gives
    leave("other.json.tmp-Ab3xZ9", true);      // another file's
    // Old enough and with a six-character ending like that of the file to be removed, so being a
    // folder is what saves this one.
    fs::create_directory(dir_ / "settings.json.tmp-Dir123");
    fs::last_write_time(dir_ / "settings.json.tmp-Dir123", old);

    EXPECT_EQ(open().getString("Lang"), "en");
    // Of the five extra entries one is gone: the old regular file with a fitting name. The others
    // each miss one condition, be it age, name, owner file or type.
    EXPECT_EQ(namesIn(dir_),
              (std::set<std::string>{"settings.json", "settings.json.tmp-Qr7sT1",
                                     "settings.json.tmp-short", "other.json.tmp-Ab3xZ9",
                                     "settings.json.tmp-Dir123"}));
    EXPECT_THAT(reports_, IsEmpty());
}

// --- The data folder ----------------------------------------------------------------

// Sets or clears environment variables for one test and puts them back afterwards.
class SettingsStoreDataDir : public ::testing::Test {
protected:
    // Runs before the test changes anything. The text is copied, because the pointer from getenv
    // may not survive a later setenv, and an unset variable is kept apart from an empty one.
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) set(name.c_str(), value);
    }
    // No value means the variable is removed, which is different from setting it to an empty text.
    // The 1 lets setenv replace a value that is already there.
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Goes through the fallbacks in order. XDG_DATA_HOME counts if it is an absolute path; unset,
// empty or relative it is passed over, so "relative/dir" with HOME at "/home/u" ends under
// "/home/u/.local/share". An unset or empty HOME is passed over too, which leaves a folder
// relative to the working one.
TEST_F(SettingsStoreDataDir, FollowsXdgThenHomeThenTheWorkingFolder) {
    struct Case {
        std::optional<std::string> dataHome;
        std::optional<std::string> home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/data", "/home/u", "/data/arlessons"},
        {std::nullopt, "/home/u", "/home/u/.local/share/arlessons"},
        {"", "/home/u", "/home/u/.local/share/arlessons"},
        {"relative/dir", "/home/u", "/home/u/.local/share/arlessons"},
        {"/data", std::nullopt, "/data/arlessons"},
        {std::nullopt, std::nullopt, ".arlessons-data"},
        {"", "", ".arlessons-data"},
    };
    for (const auto& c : cases) {
        set("XDG_DATA_HOME", c.dataHome);
        set("HOME", c.home);
        // The message prints "(unset)" for a variable that is not set, so a failure tells that row
        // from the one with an empty value.
        EXPECT_EQ(SettingsStore::defaultDataDir(), c.expected)
            << c.dataHome.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
    EXPECT_EQ(SettingsStore::fileIn("/data/arlessons"), fs::path("/data/arlessons/settings.json"));
}

}  // namespace
}  // namespace arl
