// The content's JSON reader takes any bytes: it either gives a document, or reports one
// line of what is wrong and where. Never throws.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/content/json_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using arl::JsonDocument;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    JsonDocument document;
    JsonDocument::ParseError error;
    if (!document.parse(bytes, error)) {
        ARL_FUZZ_CHECK(arl::fuzz::isOneLine(error.message));
        ARL_FUZZ_CHECK(error.line >= 1);
        ARL_FUZZ_CHECK(document.root().is_null());
        return 0;
    }
    ARL_FUZZ_CHECK(document.lineOf("") >= 1);
    // What was read is JSON again, and reads back as the same document.
    JsonDocument again;
    ARL_FUZZ_CHECK(again.parse(document.root().dump(), error));
    ARL_FUZZ_CHECK(again.root() == document.root());
    return 0;
}
