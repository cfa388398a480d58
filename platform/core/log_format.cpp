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

}  // namespace arl
