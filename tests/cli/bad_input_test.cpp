/*
 * Gives the program scripts, options, data folders and content it has to refuse or print with
 * care, and checks the exit code and the wording of what it prints. Bad option values and data
 * folders end with code 2, while unreadable scripts, faulty content and a failed save end with
 * code 1. Input that could exhaust memory if it were read whole goes through a child with a 512
 * MiB limit, and the other cases call the fixture's runArlessons directly. The tests build their
 * files under dataDir, and content to be broken is copied there first, so the sources stay as they
 * are.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/input_script.h"
#include "cli/program_fixture.h"
#include "support/memory_limit.h"

namespace arl::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Room enough for a run of the small test content, far from what reading a device whole
// would take.
constexpr std::size_t kRunMemory = std::size_t{512} << 20;

// The program run in a child with a memory limit: code and the error stream.
Outcome runLimited(const std::vector<std::string>& args) {
    // Only a status and one string come back from the child, so the error stream takes the string
    // and the output is folded into the status. A run that printed anything returns 100, so a test
    // that expects code 1 also proves that nothing reached the output.
    const auto child = testing::runWithMemoryLimit(kRunMemory, [&](std::string& text) {
        const Outcome r = runArlessons(args);
        text = r.err;
        return r.out.empty() ? r.code : 100;
    });
    return {child.status, {}, child.text};
}

TEST_F(ArlessonsProgram, AScriptThatIsNotARegularFileOfAtMostItsSizeIsOneLineAndRunsNothing) {
    if (testing::kAddressSanitizer) GTEST_SKIP() << "a memory limit cannot hold under ASan";
    std::filesystem::create_directories(dataDir);
    const auto fifo = dataDir / "fifo.txt";
    // Nothing ever writes to this pipe. Opening a pipe to read normally waits for a writer, so the
    // program has to look at the kind of file first, or this test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto large = dataDir / "large.txt";
    std::ofstream(large) << "tap 1 1\n";
    // The file begins with a valid tap line and is stretched with zero bytes to one byte over the
    // limit, so its size is the only reason in the expected message.
    std::filesystem::resize_file(large, kMaxScriptBytes + 1);
    struct Case {
        std::string script;
        std::string why;
    };
    for (const Case& c : {
             Case{dataDir.string(), "it is a folder, not a regular file"},
             Case{fifo.string(), "it is a named pipe, not a regular file"},
             Case{"/dev/zero", "it is a device, not a regular file"},
             Case{large.string(), "it is larger than 16777216 bytes, the most a script may hold"},
             Case{(dataDir / "none.txt").string(), "No such file or directory"},
         }) {
        const Outcome r = runLimited({"run", kVisit, "--script", c.script});
        EXPECT_EQ(r.code, 1) << c.script;
        // The whole error stream is compared, so a second line, or a reason worded for another
        // kind of file, fails the case.
        EXPECT_EQ(r.err, "arlessons: cannot read the script " + c.script + ": " + c.why + "\n");
    }
}

TEST_F(ArlessonsProgram, AScriptOfExactlyTheMostAScriptMayHoldIsRead) {
    std::filesystem::create_directories(dataDir);
    const auto script = dataDir / "long.txt";
    {
        // The inner scope closes the stream, which flushes it before the size is read below. The
        // sizes add up to the limit: 8 bytes for the tap line and its break, 1 for the '#',
        // kMaxScriptBytes - 10 spaces and 1 last line break.
        std::ofstream out(script);
        out << "tap 1 1\n#";
        out << std::string(kMaxScriptBytes - 10, ' ') << "\n";
    }
    ASSERT_EQ(std::filesystem::file_size(script), kMaxScriptBytes);
    const Outcome r = runArlessons({"run", kVisit, "--frames", "2", "--script", script.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    // The tap is reported with the script's name and line number, which shows that the file was
    // read and played, and not merely let through by the size check.
    EXPECT_THAT(r.out, HasSubstr("long.txt:1: tap 1 1: at (1, 1) on nothing"));
}

TEST_F(ArlessonsProgram, EveryTimeOptionTakesAtMostAMillionSecondsAsItIsStored) {
    const std::string pictures = (dataDir / "pictures").string();
    std::filesystem::create_directories(dataDir);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string upTo = " and at most 1000000; found ";
    // 1e300 fits a double but not a float, whose largest value is about 3.4e38, and 1e39 is just
    // beyond that too. 1000000.5 and 0.0009 lie close to a bound on its wrong side, so a check
    // that rounds first would let them pass.
    for (const Case& c : {
             Case{{"run", "--seconds", "1e300"}, "--seconds: expected seconds, 0 or more" + upTo},
             Case{{"run", "--seconds", "1000000.5"}, "found '1000000.5'"},
             Case{{"run", "--frame-time", "1e39"},
                  "--frame-time: expected seconds, more than 0" + upTo + "'1e39'"},
             // A float takes this as 0.
             Case{{"run", "--frame-time", "1e-50"}, "found '1e-50'"},
             Case{{"run", "--frame-time", "-1e39"}, "found '-1e39'"},
             Case{{"tree", "--at", "1e300"}, "--at: expected seconds, 0 or more" + upTo},
             Case{{"run", "--snapshots", pictures, "--every", "1e-20"},
                  "--every: expected seconds, 0.001 or more" + upTo + "'1e-20'"},
             Case{{"run", "--snapshots", pictures, "--every", "0.0009"}, "found '0.0009'"},
             Case{{"run", "--snapshots", pictures, "--every", "2e6"}, "found '2e6'"},
             Case{{"run", "--snapshot", "1e7=a.png"},
                  "--snapshot: expected seconds, 0 or more and at most 1000000, before '='"},
         }) {
        const Outcome r = runArlessons(c.args);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_THAT(r.err, HasSubstr(c.message));
    }
    // The bounds themselves are taken.
    for (const std::vector<std::string>& args : {
             // With a frame time of 1000000 s, one frame already covers the 1000000 s asked for,
             // so the largest values do not make a long run. The second case asks for no frames at
             // all, and the third takes the lower bound of --at.
             std::vector<std::string>{"run", kVisit, "--frames", "2", "--seconds", "1000000",
                                      "--frame-time", "1000000"},
             std::vector<std::string>{"run", kVisit, "--frames", "0", "--snapshots", pictures,
                                      "--every", "0.001"},
             std::vector<std::string>{"tree", kVisit, "--at", "0"},
         }) {
        const Outcome r = runArlessons(args);
        // The shortest of these lists has four entries, so args[3] exists in each of them. A
        // shorter case added here would read past the end of its vector.
        EXPECT_EQ(r.code, 0) << args[3] << r.err;
    }
}

TEST_F(ArlessonsProgram, ADataFolderThatCannotBeOneIsAUsageError) {
    std::filesystem::create_directories(dataDir);
    const std::string file = (dataDir / "settings").string();
    std::ofstream(file) << "a file";
    struct Case {
        std::string dataDir;
        std::string message;
    };
    for (const Case& c : {
             // The first path is itself a file, and the second lies beneath one. In the second
             // case the message names both the folder asked for and the file on the way to it that
             // makes it impossible.
             Case{file, "--data-dir: '" + file + "' is not a folder"},
             Case{file + "/inner", "--data-dir: '" + file + "/inner' cannot be a folder: '" + file +
                                       "' is not a folder"},
         }) {
        const Outcome r = runArlessons({"run", kVisit, "--data-dir", c.dataDir});
        EXPECT_EQ(r.code, 2) << c.dataDir;
        EXPECT_THAT(r.err, HasSubstr(c.message));
    }
    // A folder that is not there yet is made by the first save.
    const Outcome r = runArlessons(
        {"run", kVisit, "--frames", "1", "--data-dir", (dataDir / "new" / "data").string()});
    // Neither "new" nor "data" exists at this point, so a path with several missing levels is
    // still accepted as a data folder.
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(ArlessonsProgram, ASaveThatLosesTheLearnersChoiceIsAFaultOfTheRun) {
    // A folder no save can write to: for root, whom permissions do not stop, one of the
    // kernel's.
    std::filesystem::path unwritable = "/proc/self";
    if (::geteuid() != 0) {
        unwritable = dataDir / "read-only";
        std::filesystem::create_directories(unwritable);
        // Read and execute let the owner list and enter the folder, but without write permission
        // no file can be created in it. The run can therefore look for settings there and fails
        // only when it saves them.
        std::filesystem::permissions(
            unwritable, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    // The demo visit chooses a language.
    const Outcome r =
        runArlessons({"run", ARL_SOURCE_DIR "/content", "--data-dir", unwritable.string()});
    // Write permission is given back as soon as the run is over, so the folder's contents can be
    // deleted again. For root the path is still /proc/self, which must be left alone.
    if (::geteuid() != 0)
        std::filesystem::permissions(unwritable, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.out, HasSubstr(" error  Could not save settings to " + unwritable.string() +
                                 "/settings.json: "));
    // The failed save has to be counted as well as logged: a summary that ended in ", 0 faults"
    // would contradict the exit code of 1.
    EXPECT_THAT(r.out, Not(HasSubstr(", 0 faults")));
}

// A copy of the visit whose main scene names an object, and fills a text, with a line
// break and a terminal escape sequence.
void writeContentWithControls(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::filesystem::copy(kVisit, folder, std::filesystem::copy_options::recursive);
    std::ofstream(folder / "scenes" / "Scene1.json") << R"({"objects": [{
        "name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Panel\n    99     9.999 quit   forged\u001b[2J",
                      "rect": {"sizeDelta": [800, 600]},
                      "components": [{"type": "Image"},
                                     {"type": "Text", "text": "two\nlines\u001b[31m"}]}]}]})";
}

TEST_F(ArlessonsProgram, ControlCharactersFromContentAreEscapedInEveryPrintedLine) {
    const auto content = dataDir / "content";
    writeContentWithControls(content);
    const std::string name = "Scene1/Canvas/Panel\n    99     9.999 quit   forged\x1b[2J";
    // The name carries the real bytes and this is how it must be printed: byte 10 becomes the four
    // characters \x0A and byte 27 becomes \x1B, with the rest unchanged.
    const std::string shown = "Scene1/Canvas/Panel\\x0A    99     9.999 quit   forged\\x1B[2J";
    const auto script = dataDir / "tap.txt";
    std::ofstream(script) << "at 0.6\ntap 540 960\n";
    // Forty frames of 1/60 s reach about 0.667 s, past the tap at 0.6 s. The watch is given the
    // name with its raw control characters, since that is the object's real name.
    const std::vector<std::string> args = {"run",           content.string(),   "--script",
                                           script.string(), "--frames",         "40",
                                           "--watch",       name + ":Text.text"};
    const auto expectOneLineEach = [](const std::string& out) {
        EXPECT_THAT(out, Not(HasSubstr("\x1b")));
        EXPECT_THAT(out, Not(HasSubstr("\n    99     9.999 quit")));
    };

    Outcome r = runArlessons(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("tap 540 960: at (540, 960) on " + shown + "\n"));
    EXPECT_THAT(r.out, HasSubstr(" watch  " + shown + ":Text.text = \"two\\x0Alines\\x1B[31m\"\n"));
    expectOneLineEach(r.out);

    r = runArlessons({"tree", content.string(), "--scene", "Scene1"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("    " + shown + "  active  [Image, Text]"));
    expectOneLineEach(r.out);

    // JSON lines escape as JSON does, and keep the value as it is.
    std::vector<std::string> json = args;
    json.push_back("--json");
    r = runArlessons(json);
    std::istringstream lines(r.out);
    std::string value;
    for (std::string line; std::getline(lines, line);) {
        // With exceptions turned off, a line that is not JSON gives a discarded value, so the
        // assertion can show the line itself. A raw line break inside a value would split its
        // object in two and fail here.
        const auto parsed = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << line;
        if (parsed.value("kind", "") == "watch") value = parsed.value("value", "");
    }
    // Decoding the JSON gives back the real line break and escape byte. The inner quotes belong to
    // the watched value, which is a quoted text in this form too.
    EXPECT_EQ(value, "\"two\nlines\x1b[31m\"");
    expectOneLineEach(r.out);
}

// A copy of the demo content, to break.
std::filesystem::path copyOfTheDemo(const std::filesystem::path& folder) {
    // The copy creates only the last folder of the path, so its parent has to exist already.
    std::filesystem::copy(ARL_SOURCE_DIR "/content", folder,
                          std::filesystem::copy_options::recursive);
    return folder;
}

TEST_F(ArlessonsProgram, AContentFileFarLargerThanItsKindMayBeIsAFaultAndCheckGoesOn) {
    if (testing::kAddressSanitizer) GTEST_SKIP() << "a memory limit cannot hold under ASan";
    const std::string content = copyOfTheDemo(dataDir / "content").string();
    // 4.8 GB, and sparse: nothing of it is written.
    std::filesystem::resize_file(content + "/assets/models/body.gltf", std::uintmax_t{48} << 28);
    // The status here is the program's own code, unlike in runLimited, because check reports its
    // findings on the output and that is the stream to bring back. Loading the file whole would
    // break the 512 MiB limit, so its size has to be judged before it is read.
    const auto child = testing::runWithMemoryLimit(kRunMemory, [&](std::string& text) {
        const Outcome r = runArlessons({"check", content});
        text = r.out;
        return r.code;
    });
    EXPECT_EQ(child.status, 1);
    EXPECT_THAT(child.text,
                HasSubstr(content + "/assets/models/body.gltf: it is larger than 67108864 bytes, "
                                    "the most a model file may hold\n"));
}

TEST_F(ArlessonsProgram, AContentFileThatLinksOutOfTheFolderIsNotRead) {
    const std::string content = copyOfTheDemo(dataDir / "content").string();
    const auto secret = dataDir / "secret.txt";
    // The file lies beside the content folder and holds a valid script line. If the link were
    // followed, the run below would play the tap, so the refusal can come only from where the link
    // leads.
    std::ofstream(secret) << "tap 1 1\n";
    const std::string leads = ": it is a link that leads out of the content folder";

    std::filesystem::create_symlink(secret, content + "/assets/audio/secret.json");
    const Outcome checked = runArlessons({"check", content});
    EXPECT_EQ(checked.code, 1);
    EXPECT_THAT(checked.out, HasSubstr(content + "/assets/audio/secret.json" + leads + "\n"));

    // The demo visit a run replays unasked is a file of the content too.
    const std::string visit = content + "/scripts/demo-visit.txt";
    // A link cannot be created over an existing file, so the copied visit has to go first.
    std::filesystem::remove(visit);
    std::filesystem::create_symlink(secret, visit);
    const Outcome ran = runArlessons({"run", content});
    EXPECT_EQ(ran.code, 1);
    // The audio link from the first half is still in place, yet the script's refusal is all that
    // is printed: the run stops there without reporting on the rest of the content.
    EXPECT_EQ(ran.err, "arlessons: cannot read the script " + visit + leads + "\n");
    EXPECT_EQ(ran.out, "");
}

}  // namespace
}  // namespace arl::cli
