/*
 * Feeds the content reader input at the edge of what it accepts: nesting depth, path syntax and
 * empty names. The first test drives the JSON parser alone, the second the path check alone, and
 * the rest go through a content folder held in memory. Those fill `files` before their first call
 * of folder(), which builds the folder once and hands back the same one afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "content_fixture.h"
#include "platform/content/json_lines.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// `depth` containers, one inside the other, around a number.
std::string nested(int depth, const std::string& open, const std::string& close) {
    std::string out;
    for (int i = 0; i < depth; ++i) out += open;
    // The number adds no level: nested(2, "[", "]") gives "[[0]]", which is two levels deep.
    out += "0";
    for (int i = 0; i < depth; ++i) out += close;
    return out;
}

TEST(ContentJsonDepth, TheDeepestNestingIsAcceptedAndOneLevelMoreIsRefused) {
    constexpr int kMax = JsonDocument::kMaxDepth;
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
    };
    // The last case puts kMax objects inside one array, kMax + 1 levels in all, so a parser that
    // counted arrays and objects apart would fail it.
    const Case cases[] = {
        {"arrays at the limit", nested(kMax, "[", "]"), true},
        {"arrays one past it", nested(kMax + 1, "[", "]"), false},
        {"objects at the limit", nested(kMax, "{\"a\": ", "}"), true},
        {"objects in an array one past it", "[" + nested(kMax, "{\"a\": ", "}") + "]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JsonDocument doc;
        JsonDocument::ParseError error;
        EXPECT_EQ(doc.parse(c.bytes, error), c.accepted) << error.message;
        if (!c.accepted) {
            EXPECT_EQ(error.message, "nested deeper than 128 levels");
        }
    }
}

TEST(ContentPaths, AnEmptyPartAnywhereLeavesTheContent) {
    for (const char* path : {"scenes/S.json", "a/b/c", "a.b"})
        EXPECT_TRUE(isContentPath(path)) << path;
    // Split at the slashes, "scenes/" has an empty last part, "/scenes" an empty first one and
    // "a//b" an empty middle one. The parts "." and ".." and a backslash are refused too, while
    // the dot inside "a.b" above is fine.
    for (const char* path : {"", "/", "scenes/", "/scenes", "a//b", "a/./b", "a/..", "..", "a\\b"})
        EXPECT_FALSE(isContentPath(path)) << path;
}

class ContentNames : public ContentTest {};

TEST_F(ContentNames, ATrailingSlashIsNoScenePathOrAssetPath) {
    files["build.json"] = R"({"scenes": [{"name": "S", "file": "scenes/"}]})";
    EXPECT_FALSE(folder().readBuild(errors));
    EXPECT_THAT(texts(errors), ElementsAre("build.json:1: scenes[0].file: \"scenes/\" is not a "
                                           "path inside the content"));
    EXPECT_EQ(folder().asset("audio/", errors).state, ContentFolder::AssetState::BadPath);
    EXPECT_EQ(folder().readAsset("audio/", R"({"kind": "AudioClip", "length": 1})", errors).state,
              ContentFolder::AssetState::BadPath);
}

TEST_F(ContentNames, EmptySceneNamesAreFaultsButNotDuplicates) {
    files["build.json"] = "{\"scenes\": [\n  {\"name\": \"\"},\n  {\"name\": \"\"}\n]}";
    EXPECT_FALSE(folder().readBuild(errors));
    EXPECT_THAT(texts(errors),
                ElementsAre("build.json:2: scenes[0].name: a scene name cannot be empty",
                            "build.json:3: scenes[1].name: a scene name cannot be empty"));
}

TEST_F(ContentNames, AnAssetFileWithoutANameIsNoAsset) {
    // Without "assets/" and ".json" these two would be the assets "" and "audio/", neither of them
    // a content path.
    files["assets/.json"] = R"({"kind": "AudioClip", "length": 1})";
    files["assets/audio/.json"] = R"({"kind": "AudioClip", "length": 1})";
    EXPECT_THAT(folder().assetPaths(), ElementsAre("audio/music"));
    EXPECT_EQ(folder().asset("", errors).state, ContentFolder::AssetState::BadPath);
    EXPECT_EQ(folder().readAsset("", R"({"kind": "AudioClip", "length": 1})", errors).state,
              ContentFolder::AssetState::BadPath);
    // A bad path comes back as a state only; nothing is added to `errors`, so a caller that wants
    // a fault has to report it.
    EXPECT_THAT(texts(errors), IsEmpty());
    EXPECT_EQ(engine.assets().findAny(""), nullptr);
}

}  // namespace
}  // namespace arl::testing
