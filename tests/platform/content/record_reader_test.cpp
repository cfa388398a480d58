/*
 * Feeds short JSON texts to a RecordReader and compares the filled C++ records and the exact fault
 * texts. The nested records declare members and domains in describe(); readKit parses a text,
 * reads it into a default-built Kit and returns the record, the faults and the noted scene names
 * together. One call thus shows what was read, what kept its default and what was reported.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/content/record_reader.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

std::vector<std::string_view> colours() { return {"red", "green"}; }

struct Part {
    // Unknown-member faults take their wording from here: "a part has no member". Kit declares no
    // such constant and goes by the name given to read().
    static constexpr std::string_view kRecordName = "part";

    std::int32_t count = 0;
    std::string colour = "red";

    void describe(Reflector& r) {
        // A part without count is a fault, while a part without colour keeps "red".
        r("count", count, Domain::notNegative().required());
        r("colour", colour, Domain::name("colour", &colours));
    }
};

struct Kit {
    std::string scene = "Start";
    Part main;
    std::vector<Part> spares;
    // Pairs in a vector, not a map, keep the order of the file: {"b": 0.5, "a": 1} stays b, then
    // a.
    std::vector<std::pair<std::string, float>> weights;

    void describe(Reflector& r) {
        r("scene", scene, Domain::sceneName());
        r("main", main);
        r("spares", spares);
        // The bounds fill the placeholders, so a weight of 2 reports "a weight is from 0 to 1".
        r("weights", weights, Domain::between(0, 1).faultReads("a weight is from {min} to {max}"));
    }
};

// Scene names are noted; records hold no references or events here.
class NotedScenes final : public RecordTargets {
public:
    void sceneName(const ContentNode&, const std::string& name) override { names.push_back(name); }
    void reference(RefBase&, const ContentNode& node, const DeclaredField&) override {
        node.error("no references");
    }
    void event(EventBase&, const ContentNode& node) override { node.error("no events"); }

    std::vector<std::string> names;
};

struct ReadKit {
    Kit kit;
    std::vector<std::string> faults;
    std::vector<std::string> scenes;
};

ReadKit readKit(std::string_view json) {
    ContentErrors errors;
    // The parsed file is used untested below, so the text passed in must be well-formed JSON.
    const auto file = ContentFile::parse("kit.json", json, errors);
    ReadKit out;
    NotedScenes scenes;
    RecordReader(scenes).read(file->root(), RecordField(out.kit), "Kit");
    out.faults = texts(errors);
    out.scenes = scenes.names;
    return out;
}

TEST(RecordReader, ReadsNestedRecordsListsAndMapsInTheOrderWritten) {
    const ReadKit read = readKit(R"({"scene": "Lab", "main": {"count": 2, "colour": "green"},
  "spares": [{"count": 1}, {"count": 3, "colour": "red"}], "weights": {"b": 0.5, "a": 1}})");
    EXPECT_THAT(read.faults, ElementsAre());
    EXPECT_EQ(read.kit.scene, "Lab");
    EXPECT_THAT(read.scenes, ElementsAre("Lab"));
    EXPECT_EQ(read.kit.main.count, 2);
    EXPECT_EQ(read.kit.main.colour, "green");
    ASSERT_EQ(read.kit.spares.size(), 2u);
    EXPECT_EQ(read.kit.spares[0].colour, "red") << "a member left out keeps its default";
    EXPECT_EQ(read.kit.spares[1].count, 3);
    EXPECT_THAT(read.kit.weights, ElementsAre(Pair("b", 0.5f), Pair("a", 1.0f)));
}

TEST(RecordReader, ReportsUnknownMembersFirstThenEachValueWhereItIs) {
    const ReadKit read = readKit(R"({"scene": null, "main": {"colour": "gren"},
  "spares": [3, {"count": -1, "cont": 1}], "weights": {"a": 2}, "wieghts": 1})");
    EXPECT_THAT(read.faults,
                ElementsAre("kit.json:2: wieghts: Kit has no member \"wieghts\"; did you mean "
                            "\"weights\"?",
                            "kit.json:1: main.count: expected a whole number",
                            "kit.json:1: main.colour: no colour \"gren\"; did you mean \"green\"?",
                            "kit.json:2: spares[0]: expected an object",
                            "kit.json:2: spares[1].cont: a part has no member \"cont\"; did you "
                            "mean \"count\"?",
                            "kit.json:2: spares[1].count: count cannot be negative",
                            "kit.json:2: weights.a: a weight is from 0 to 1"));
    EXPECT_EQ(read.kit.scene, "Start") << "a null scene name names no scene";
    EXPECT_THAT(read.scenes, ElementsAre());
}

}  // namespace
}  // namespace arl::testing
