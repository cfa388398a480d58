/*
 * Runs the check command within the test process on copies of content folders and compares what it
 * prints, down to file, line and field path. Most tests start from a small fixture folder,
 * overwrite one or more of its files with faulty JSON through write, and run the command again on
 * the same copy. Edits therefore add up within a test, and a file that is not rewritten keeps its
 * earlier fault. Code 0 means no problems, 1 means faults in the content and 2 means a command
 * line that cannot be used. The last test edits a copy of the program's own content instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "cli/app_cli.h"
#include "support/temp_folder.h"

namespace arl::cli {
namespace {

using ::testing::HasSubstr;

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Calls the program's entry point with string streams in place of the standard ones, so no process
// is started and the output and the error text can be checked apart.
Outcome arlessons(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = runProgram(args, out, err);
    return {code, out.str(), err.str()};
}

// The folder is found from this source file's own path as the compiler was given it. If that path
// is relative, it resolves only from the working directory it is relative to.
std::filesystem::path demoContent() {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / "demo";
}

// A copy of the demo content to break, removed afterwards.
class CheckCommand : public ::testing::Test {
protected:
    // Both members are ready before this body runs, and the fixture's files are copied straight
    // into the temporary folder, so content is the content root itself.
    CheckCommand() {
        std::filesystem::copy(demoContent(), content, std::filesystem::copy_options::recursive);
    }

    // Replaces the file if there is one. The stream is a temporary, closed at the end of the
    // statement, so the bytes are on disk before the next check runs. The file's folder must
    // already exist, since opening a stream creates none.
    void write(const std::string& path, const std::string& bytes) {
        std::ofstream(content / path, std::ios::binary) << bytes;
    }

    // Must stay declared before content: members are initialised in the order of declaration, and
    // content takes its path from this one.
    testing::TempFolder temp{"arlessons-check"};
    const std::filesystem::path content = temp.path();
};

TEST_F(CheckCommand, CleanContentExitsWithZero) {
    const auto r = arlessons({"check", content.string()});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, content.string() + ": no problems (2 scenes, 3 assets)\n");
    EXPECT_EQ(r.err, "");

    // A scene file the build leaves out is a hint, not a problem.
    write("scenes/Lesson.json", R"({"objects": []})");
    const auto hinted = arlessons({"check", content.string()});
    EXPECT_EQ(hinted.code, 0);
    const std::string folder = content.string();
    // The count stays at 2 scenes although a third scene file is now there, because a file outside
    // the build is not counted. The hint goes to the output and leaves the exit code at 0.
    EXPECT_EQ(hinted.out, folder +
                              "/scenes/Lesson.json: hint: the scene file is not in the build; add "
                              "{\"name\": \"Lesson\"} to the scenes of build.json to load it\n" +
                              folder + ": no problems (2 scenes, 3 assets)\n");
}

TEST_F(CheckCommand, EveryFaultIsPrintedWithFileAndLineAndTheExitCodeIsOne) {
    // The line break inside the literal puts Topics on the second line of the file, which is the
    // line the expected fault names. Joining the two lines would change the result.
    write("assets/menu/physics.json", R"({"kind": "TopicMenuData", "TopicTitle": "Physics",
  "Topics": [{"Scene": "Lesson9"}]})");
    write("scenes/Scene1.json",
          "{\"objects\": [\n"
          "  {\"name\": \"Main\", \"components\": [\n"
          "    {\"type\": \"AudioSource\", \"clip\": \"audio/song\"}]}\n"
          "]}");
    const auto r = arlessons({"check", content.string()});
    EXPECT_EQ(r.code, 1);
    // Files are named under the folder as the command line named it, so editors find them.
    const std::string folder = content.string();
    // The whole output is compared, so the order counts too: the scene's fault comes before the
    // asset's. Lines are counted from 1, but the indexes in a field path from 0, so the first
    // component of the first object is objects[0].components[0].
    EXPECT_EQ(r.out, folder +
                         "/scenes/Scene1.json:3: objects[0].components[0].clip: asset "
                         "\"audio/song\" does not exist\n" +
                         folder +
                         "/assets/menu/physics.json:2: Topics[0].Scene: scene \"Lesson9\" is "
                         "not in the build\n" +
                         folder + ": 2 problems (2 scenes, 3 assets)\n");
}

TEST_F(CheckCommand, AMissingAssetNamesTheNearestOneAndJsonGivesOneObjectPerFault) {
    write("scenes/Scene1.json",
          "{\"objects\": [\n"
          "  {\"name\": \"Main\", \"components\": [\n"
          "    {\"type\": \"AudioSource\", \"clip\": \"audio/musc\"}]}\n"
          "]}");
    const auto text = arlessons({"check", content.string()});
    EXPECT_EQ(text.code, 1);
    // "musc" is one letter short of "music", near enough for a suggestion. The test above asks for
    // "audio/song", and its expected line ends without one.
    EXPECT_THAT(text.out, HasSubstr("clip: asset \"audio/musc\" does not exist; did you mean "
                                    "\"audio/music\"?\n"));

    const auto json = arlessons({"check", content.string(), "--json"});
    EXPECT_EQ(json.code, 1);
    std::istringstream lines(json.out);
    std::string fault, summary, more;
    std::getline(lines, fault);
    std::getline(lines, summary);
    // The third read has to fail: one fault and one summary make exactly two lines, with nothing
    // printed around them for a person to read.
    EXPECT_FALSE(std::getline(lines, more));
    const auto f = nlohmann::json::parse(fault);
    EXPECT_EQ(f["kind"], "fault");
    EXPECT_EQ(f["file"], (content / "scenes/Scene1.json").string());
    EXPECT_EQ(f["line"], 3);
    EXPECT_EQ(f["path"], "objects[0].components[0].clip");
    EXPECT_THAT(f["message"].get<std::string>(), HasSubstr("did you mean \"audio/music\"?"));
    const auto s = nlohmann::json::parse(summary);
    EXPECT_EQ(s["kind"], "summary");
    EXPECT_EQ(s["problems"], 1);
    EXPECT_EQ(s["scenes"], 2);
}

// The app's components declare which fields name scenes and what values make sense.
TEST_F(CheckCommand, TheAppsSceneNamesAndValuesAreCheckedAsTheyDeclare) {
    // This scene holds three mistakes, but only loadingSpeed and orientation are expected below.
    // The misspelt "Scen1" goes unreported while the scene has values that are refused, which is
    // why the total is 4 and not 5.
    write("scenes/Scene1.json",
          "{\"objects\": [\n"
          "  {\"name\": \"Loader\", \"components\": [\n"
          "    {\"type\": \"Bootstrapper\", \"sceneToLoad\": \"Scen1\", \"loadingSpeed\": -1}]},\n"
          "  {\"name\": \"AR\", \"components\": [{\"type\": \"SceneOrientation\", "
          "\"orientation\": 7}]}\n"
          "]}");
    write(
        "scenes/Startup.json",
        "{\"objects\": [\n"
        "  {\"name\": \"Loader\", \"components\": [\n"
        "    {\"type\": \"Bootstrapper\", \"sceneToLoad\": \"Startup\"},\n"
        "    {\"type\": \"Beta_SceneManger\"},\n"
        "    {\"type\": \"Button\", \"onClick\": [\n"
        "      {\"target\": \"Loader\", \"method\": \"LoadScene\", \"argument\": \"Nowhere\"}]}]}\n"
        "]}");
    const auto r = arlessons({"check", content.string()});
    EXPECT_EQ(r.code, 1);
    const std::string folder = content.string();
    EXPECT_EQ(r.out, folder +
                         "/scenes/Startup.json:3: objects[0].components[0].sceneToLoad: the start "
                         "scene \"Startup\" loads itself\n" +
                         folder +
                         "/scenes/Startup.json:6: objects[0].components[2].onClick[0].argument: "
                         "scene \"Nowhere\" is not in the build\n" +
                         folder +
                         "/scenes/Scene1.json:3: objects[0].components[0].loadingSpeed: "
                         "loadingSpeed cannot be negative\n" +
                         folder +
                         "/scenes/Scene1.json:4: objects[1].components[0].orientation: 7 is not a "
                         "screen orientation (0 to 4)\n" +
                         folder + ": 4 problems (2 scenes, 3 assets)\n");

    // Once the values are mended, the scene's names are looked up too.
    write("scenes/Scene1.json",
          "{\"objects\": [{\"name\": \"Loader\", \"components\": [\n"
          "  {\"type\": \"Bootstrapper\", \"sceneToLoad\": \"Scen1\"}]}]}");
    EXPECT_THAT(arlessons({"check", content.string()}).out,
                HasSubstr("scenes/Scene1.json:2: objects[0].components[0].sceneToLoad: scene "
                          "\"Scen1\" is not in the build; did you mean \"Scene1\"?\n"));
}

// Values a run cannot use are refused: a load of more frames than a run can count, a
// collider's negative size, more transforms than a job behaviour can compute each frame,
// and a catalogue a binding names that is not there or is not a catalogue.
TEST_F(CheckCommand, ValuesARunCannotUseAreFaults) {
    // 2147483647 is the largest 32-bit signed number, and 1000000 is exactly the most allowed, so
    // only the first entry is a fault. The refused entry drops out of the count, hence "1 scene"
    // in the summary below.
    write("build.json", R"({"scenes": [
  {"name": "Startup", "file": "scenes/Startup.json", "loadFrames": 2147483647},
  {"name": "Scene1", "file": "scenes/Scene1.json", "loadFrames": 1000000}]})");
    // One negative side is enough to refuse the size, and the fault names the field as a whole,
    // not the side. The computeSize message gives both ends of its range, 1023 to 1000000.
    write("scenes/Scene1.json",
          "{\"objects\": [\n"
          "  {\"name\": \"Zone\", \"components\": [{\"type\": \"Collider\", \"size\": [1, -1, "
          "1]}]},\n"
          "  {\"name\": \"Jobs\", \"components\": [{\"type\": \"JobRender\", \"computeSize\": "
          "2147483647}]}\n"
          "]}");
    const auto values = arlessons({"check", content.string()});
    EXPECT_EQ(values.code, 1);
    const std::string folder = content.string();
    EXPECT_EQ(values.out,
              folder + "/build.json:2: scenes[0].loadFrames: loadFrames is at most 1000000\n" +
                  folder +
                  "/scenes/Scene1.json:2: objects[0].components[0].size: size cannot be "
                  "negative\n" +
                  folder +
                  "/scenes/Scene1.json:3: objects[1].components[0].computeSize: 2147483647 is "
                  "outside 1023 to 1000000\n" +
                  folder + ": 3 problems (1 scene, 3 assets)\n");

    // The build file is not rewritten, so its loadFrames fault is still there and gives code 1 by
    // itself. The proof is in the text: of the three arguments the first is a real catalogue, the
    // second is one letter short, and the third exists but is of another kind.
    write("scenes/Scene1.json",
          "{\"objects\": [\n"
          "  {\"name\": \"Manager\", \"components\": [{\"type\": \"NewMenuManager\"},\n"
          "    {\"type\": \"Button\", \"onClick\": [\n"
          "      {\"target\": \"Manager\", \"method\": \"ShowMyData\", \"argument\": "
          "\"menu/physics\"},\n"
          "      {\"target\": \"Manager\", \"method\": \"ShowMyData\", \"argument\": "
          "\"menu/physic\"},\n"
          "      {\"target\": \"Manager\", \"method\": \"ShowMyData\", \"argument\": "
          "\"audio/music\"}]}]}\n"
          "]}");
    const auto catalogues = arlessons({"check", content.string()});
    EXPECT_EQ(catalogues.code, 1);
    // One search text spans both faults, so they have to follow each other directly, in the order
    // of the bindings.
    EXPECT_THAT(catalogues.out,
                HasSubstr("/scenes/Scene1.json:5: objects[0].components[1].onClick[1].argument: "
                          "asset \"menu/physic\" does not exist; did you mean "
                          "\"menu/physics\"?\n" +
                          folder +
                          "/scenes/Scene1.json:6: objects[0].components[1].onClick[2].argument: "
                          "asset \"audio/music\" is an AudioClip, not a TopicMenuData\n"));
}

TEST_F(CheckCommand, AMissingFolderIsAUsageError) {
    const auto r = arlessons({"check", (content / "nowhere").string()});
    EXPECT_EQ(r.code, 2);
    // A missing folder is reported on the error stream with code 2, so a caller can tell a
    // mistyped path from content that was checked and found faulty.
    EXPECT_EQ(r.err, "arlessons: no content folder at " + (content / "nowhere").string() + "\n");

    const auto help = arlessons({"check", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.out, HasSubstr("Usage: arlessons check [OPTIONS] [CONTENT]"));
    // The command takes one content folder at most, so a second one is refused as wrong usage.
    EXPECT_EQ(arlessons({"check", "a", "b"}).code, 2);
}

// Working state is no field: content that sets it, in a copy of the demo content, is
// told the class has no such field, with the nearest field's name when one is close.
TEST(CheckCommandOnTheDemo, ContentThatSetsWorkingStateIsToldThereIsNoSuchField) {
    std::string name = (std::filesystem::temp_directory_path() / "arlessons-state-XXXXXX").string();
    // mkdtemp writes the name it chose over the six X's in the string's own buffer, so from here
    // on name holds the path of the folder it created.
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    const std::filesystem::path folder = std::filesystem::path(name) / "content";
    std::filesystem::copy(ARL_SOURCE_DIR "/content", folder,
                          std::filesystem::copy_options::recursive);
    // Puts text right after the first match. The inserted pieces end with a comma and hold no line
    // break, so the file stays valid JSON and its line numbers do not move. A failed assertion in
    // here leaves only the lambda, not the test.
    const auto edit = [&](const std::string& file, const std::string& after,
                          const std::string& inserted) {
        std::ifstream in(folder / file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto at = text.find(after);
        ASSERT_NE(at, std::string::npos) << file;
        text.insert(at + after.size(), inserted);
        std::ofstream(folder / file, std::ios::binary) << text;
    };
    // The copy must pass untouched first, so the two problems counted at the end can come only
    // from the two edits.
    ASSERT_EQ(arlessons({"check", folder.string()}).code, 0);
    edit("scenes/Circuit.json", "\"type\": \"Electricflow\",", " \"isOn\": true,");
    edit("scenes/Scene1.json", "\"type\": \"Tamrel_SceneManager\",",
         " \"toggleMusicChild\": \"Main\",");

    const auto r = arlessons({"check", folder.string()});
    EXPECT_EQ(r.code, 1);
    // "isOn" has no field name near it, so its message ends without a suggestion, while
    // "toggleMusicChild" is close enough to "toggleMusic" to get one.
    EXPECT_THAT(r.out, HasSubstr("/scenes/Circuit.json:13: objects[1].components[0].isOn: "
                                 "Electricflow has no field \"isOn\"\n"));
    EXPECT_THAT(r.out, HasSubstr(".toggleMusicChild: Tamrel_SceneManager has no field "
                                 "\"toggleMusicChild\"; did you mean \"toggleMusic\"?\n"));
    EXPECT_THAT(r.out, HasSubstr(": 2 problems ("));
    // Removes the folder mkdtemp made, not just the content folder inside it.
    std::filesystem::remove_all(name);
}

}  // namespace
}  // namespace arl::cli
