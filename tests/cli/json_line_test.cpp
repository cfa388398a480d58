#include "cli/json_line.h"

#include <gtest/gtest.h>

#include <string>

namespace arl::cli {
namespace {

// Text that is not UTF-8 (an encoded surrogate, a stray continuation byte, a cut sequence)
// comes out as U+FFFD rather than stopping the program; UTF-8 passes unchanged.
TEST(JsonLine, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    struct Case {
        std::string text;
        std::string printed;  // between the quotes
    };
    const std::string kReplacement = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"Page \xC3\xA9t\xC3\xA9", "Page \xC3\xA9t\xC3\xA9"},
        // an encoded surrogate is three bytes that are not UTF-8, one replacement each
        {"a\xED\xA0\x80z", "a" + kReplacement + kReplacement + kReplacement + "z"},
        {"a\x80z", "a" + kReplacement + "z"},
        {"a\xE2\x82", "a" + kReplacement},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jsonLine({{"text", c.text}}), "{\"text\":\"" + c.printed + "\"}") << c.text;
}

}  // namespace
}  // namespace arl::cli
