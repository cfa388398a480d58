#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace arl {

// Values as log lines show them: floats in their shortest round-trip form (0.25,
// 0.9916667), booleans "True" and "False", vectors with two decimals "(0.00, 0.17)".
std::string logValue(float v);
std::string logValue(double v);
std::string logValue(bool v);
std::string logValue(int v);
std::string logValue(const glm::vec2& v);
std::string logValue(const glm::vec3& v);
std::string logValue(const glm::vec4& v);

// Text from outside (content, scripts, links) as one line on a terminal: each control
// character and DEL as \xNN, everything else as it is.
std::string withControlsEscaped(std::string_view text);

}  // namespace arl
