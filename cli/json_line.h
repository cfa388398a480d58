#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace arl::cli {

// One JSON object as a line of text for tools. Text from scripts and content may hold
// bytes that are not UTF-8; they come out as U+FFFD rather than stopping the program.
inline std::string jsonLine(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace arl::cli
