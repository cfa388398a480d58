/*
 * Turns values into log text, with one fixed format per type, and makes control characters in
 * outside text visible.
 */
#include "platform/core/log_format.h"

#include <fmt/format.h>

namespace arl {

std::string logValue(float v) { return fmt::format("{}", v); }
std::string logValue(double v) { return fmt::format("{}", v); }
std::string logValue(bool v) { return v ? "True" : "False"; }
std::string logValue(int v) { return fmt::format("{}", v); }
std::string logValue(const glm::vec2& v) { return fmt::format("({:.2f}, {:.2f})", v.x, v.y); }
std::string logValue(const glm::vec3& v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}
std::string logValue(const glm::vec4& v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z, v.w);
}

std::string withControlsEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, byte 0xC3 would read as -61, fall below 0x20 and break UTF-8 text.
        // A newline, 0x0A, comes out as \x0A.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            out += fmt::format("\\x{:02X}", byte);
        else
            out += c;
    }
    return out;
}

}  // namespace arl
