#include <gtest/gtest.h>

#include <string>

#include "platform/content/content_node.h"

namespace arl::testing {
namespace {

// Paths are spelt when a fault is reported, from the value or, for one that is not
// there, from the value it is missing from; they read as the members and elements that
// lead to the value, whatever the names hold.
TEST(ContentNodePaths, PresentAndMissingValuesSpellTheirPathAndLine) {
    const std::string text =
        "{\"a\": {\"b.c\": [1,\n"
        "  {\"\": 2}]},\n"
        "\"\": [[3]],\n"
        "\"list\": [{\"x\": 1}],\n"
        "\"a.b.c\": [0, {\"\": 9}]}";
    ContentErrors errors;
    const auto file = ContentFile::parse("f.json", text, errors);
    ASSERT_TRUE(file);
    const ContentNode root = file->root();
    struct Case {
        ContentNode node;
        bool exists;
        std::string path;
        int line;
    };
    const Case cases[] = {
        {root["a"]["b.c"][1][""], true, "a.b.c[1].", 2},
        {root[""][0][0], true, "[0][0]", 3},
        {root["list"][0]["x"], true, "list[0].x", 4},
        {root["a"]["zz"], false, "a.zz", 1},
        {root["a"]["zz"][2]["y"], false, "a.zz[2].y", 1},
        {root[""]["q"], false, "q", 3},
        {root[""][""]["w"], false, "w", 3},
        {root["nope"][""]["w"], false, "nope..w", 1},
        {root["list"][5], false, "list[5]", 4},
        {root["a"]["b.c"][0]["deeper"], false, "a.b.c[0].deeper", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.node.exists(), c.exists) << c.path;
        EXPECT_EQ(c.node.path(), c.path);
        EXPECT_EQ(c.node.line(), c.line) << c.path;
        if (c.exists) {
            EXPECT_EQ(file->document().lineOf(c.path), c.line) << c.path;
        }
    }
    // Two values may be spelt alike; each node still has its own line.
    EXPECT_EQ(root["a.b.c"][1][""].path(), "a.b.c[1].");
    EXPECT_EQ(root["a.b.c"][1][""].line(), 5);

    root["list"][0]["x"]["y"].error("not here");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.list()[0].text(), "f.json:4: list[0].x.y: not here");
}

}  // namespace
}  // namespace arl::testing
