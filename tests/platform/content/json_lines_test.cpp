#include <gtest/gtest.h>

#include <string>

#include "platform/content/json_lines.h"

namespace arl::testing {
namespace {

TEST(ContentJson, EveryValueKnowsTheLineItBeginsOn) {
    const std::string text =
        "{\n"
        "  \"objects\": [\n"
        "    {\"name\": \"A\",\n"
        "     \"speed\": 42\n"
        "    },\n"
        "    {\"name\": \"B\", \"list\": [1,\n"
        "2, [3]], \"flag\": true}\n"
        "  ],\n"
        "  \"last\": 7}";
    JsonDocument doc;
    JsonDocument::ParseError error;
    ASSERT_TRUE(doc.parse(text, error)) << error.message;
    EXPECT_EQ(doc.lineOf(""), 1);
    EXPECT_EQ(doc.lineOf("objects"), 2);
    EXPECT_EQ(doc.lineOf("objects[0]"), 3);
    EXPECT_EQ(doc.lineOf("objects[0].name"), 3);
    // A number ends where the lexer sees the newline after it; it still counts as its line.
    EXPECT_EQ(doc.lineOf("objects[0].speed"), 4);
    EXPECT_EQ(doc.lineOf("objects[1].list"), 6);
    EXPECT_EQ(doc.lineOf("objects[1].list[0]"), 6);
    EXPECT_EQ(doc.lineOf("objects[1].list[1]"), 7);
    EXPECT_EQ(doc.lineOf("objects[1].list[2][0]"), 7);
    EXPECT_EQ(doc.lineOf("objects[1].flag"), 7);
    EXPECT_EQ(doc.lineOf("last"), 9);
    EXPECT_EQ(doc.lineOf("objects[2]"), 0);
    EXPECT_EQ(doc.root()["objects"][1]["list"][2][0], 3);
    // Members keep the file's order, even on one line.
    EXPECT_LT(doc.orderOf("objects[1].name"), doc.orderOf("objects[1].list"));
    EXPECT_LT(doc.orderOf("objects[1].list"), doc.orderOf("objects[1].flag"));
}

TEST(ContentJson, MalformedBytesAreReportedWithTheirLineAndNeverThrow) {
    struct Case {
        std::string bytes;
        int line;
        std::string message;
    };
    const std::string deep(200, '[');
    const Case cases[] = {
        {"", 1,
         "syntax error while parsing value - unexpected end of input; expected '[', '{', "
         "or a literal"},
        {"{\n  \"a\": 1,\n}", 3,
         "syntax error while parsing object key - unexpected '}'; expected string literal"},
        {"{\"a\": \"open\n}", 1,
         "syntax error while parsing value - invalid string: control character U+000A (LF) "
         "must be escaped to \\u000A or \\n; last read: '\"open<U+000A>'"},
        {"{\"a\": 1,\n \"a\": 2}", 2, "duplicate key \"a\""},
        {"[1] [2]", 1, "syntax error while parsing value - unexpected '['; expected end of input"},
        {"{\"a\": \"\xff\"}", 1,
         "syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: "
         "'\"\\xFF'"},
        {deep, 1, "nested deeper than 128 levels"},
        {"[1,\n 1e400]", 2, "number overflow parsing '1e400'"},
        // A NUL byte ends the input, as far as the parser is concerned.
        {std::string("{\"a\":\0}", 7), 1,
         "syntax error while parsing value - unexpected end of input; expected '[', '{', or a "
         "literal"},
    };
    for (const Case& c : cases) {
        JsonDocument doc;
        JsonDocument::ParseError error;
        EXPECT_FALSE(doc.parse(c.bytes, error)) << c.bytes;
        EXPECT_EQ(error.line, c.line) << c.bytes;
        EXPECT_EQ(error.message, c.message) << c.bytes;
        EXPECT_TRUE(doc.root().is_null());
    }
}

// Past a handful of members an object looks for duplicates another way; it must still
// find them, and still tell its own members from those of the objects inside it.
TEST(ContentJson, LargeObjectsKeepTheirOrderAndFindDuplicateKeys) {
    constexpr int kMembers = 40;
    auto members = [](const std::string& indent) {
        std::string out;
        for (int i = kMembers - 1; i >= 0; --i)
            out += indent + "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",\n";
        return out;
    };
    // Members named in falling order, so the file's order is not the names' order; the
    // object in "inner" reuses every name.
    const std::string head =
        "{\n" + members("  ") + "  \"inner\": {\n" + members("    ") + "    \"last\": 0},\n";
    const int innerLine = kMembers + 2;

    JsonDocument doc;
    JsonDocument::ParseError error;
    ASSERT_TRUE(doc.parse(head + "  \"end\": true\n}", error)) << error.message;
    const JsonDocument::Index root = doc.rootValue();
    ASSERT_EQ(doc.size(root), static_cast<std::size_t>(kMembers + 2));
    for (int i = 0; i < kMembers; ++i) {
        const std::string name = "k" + std::to_string(i);
        const JsonDocument::Index member = doc.child(root, static_cast<std::size_t>(i));
        EXPECT_EQ(doc.key(member), "k" + std::to_string(kMembers - 1 - i));
        EXPECT_EQ(doc.integer(doc.member(root, name)), i);
        EXPECT_EQ(doc.lineOf("inner." + name), innerLine + kMembers - i) << name;
    }
    EXPECT_EQ(doc.pathOf(doc.member(doc.member(root, "inner"), "k7")), "inner.k7");
    EXPECT_EQ(doc.member(root, "last"), JsonDocument::kNone);

    const int duplicateLine = innerLine + kMembers + 2;
    EXPECT_FALSE(doc.parse(head + "  \"k7\": 1\n}", error));
    EXPECT_EQ(error.line, duplicateLine);
    EXPECT_EQ(error.message, "duplicate key \"k7\"");
}

// The sixteenth member is where the search for a repeated key changes hands: a repeat of
// any earlier member is found wherever it comes, and an object of distinct keys of any
// size is read.
TEST(ContentJson, ARepeatedKeyIsFoundOnEitherSideOfTheSixteenthMember) {
    struct Case {
        int before;    // distinct members ahead of the repeat: k0, k1, ...
        int repeated;  // the member the repeat names again
    };
    for (const Case c : {Case{1, 0}, Case{15, 0}, Case{15, 14}, Case{16, 0}, Case{16, 15},
                         Case{17, 0}, Case{17, 16}, Case{30, 3}}) {
        std::string text = "{";
        for (int i = 0; i < c.before; ++i) text += "\"k" + std::to_string(i) + "\": 0,\n";
        JsonDocument doc;
        JsonDocument::ParseError error;
        EXPECT_TRUE(doc.parse(text + "\"last\": 0}", error))
            << c.before << " members: " << error.message;
        EXPECT_FALSE(doc.parse(text + "\"k" + std::to_string(c.repeated) + "\": 1}", error))
            << "k" << c.repeated << " again after " << c.before << " members";
        EXPECT_EQ(error.message, "duplicate key \"k" + std::to_string(c.repeated) + "\"");
        EXPECT_EQ(error.line, c.before + 1);
    }
}

}  // namespace
}  // namespace arl::testing
