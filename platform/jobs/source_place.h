#pragma once

#include <cstdint>
#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace arl {

#if defined(__cpp_lib_source_location)
using SourcePlace = std::source_location;
#else
// clang 14 lacks what this standard library's std::source_location is built on; the same
// builtins give the same place, with the function's plain name.
class SourcePlace {
public:
    static constexpr SourcePlace current(const char* file = __builtin_FILE(),
                                         std::uint_least32_t line = __builtin_LINE(),
                                         const char* function = __builtin_FUNCTION()) {
        SourcePlace place;
        place.file_ = file;
        place.line_ = line;
        place.function_ = function;
        return place;
    }
    constexpr const char* file_name() const { return file_; }
    constexpr std::uint_least32_t line() const { return line_; }
    constexpr const char* function_name() const { return function_; }

private:
    const char* file_ = "";
    std::uint_least32_t line_ = 0;
    const char* function_ = "";
};
#endif

}  // namespace arl
