#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

// What a fuzz target expects of the code it drives. A failed check prints what was wrong
// and aborts, which the fuzzer reports with the input that caused it.
#define ARL_FUZZ_CHECK(condition)                                                              \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

namespace arl::fuzz {

// A report is one line of text.
inline bool isOneLine(std::string_view text) {
    return !text.empty() && text.find_first_of("\n\r") == std::string_view::npos;
}

}  // namespace arl::fuzz
