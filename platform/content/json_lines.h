#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace arl {

// A JSON document that knows the line each of its values begins on, by the value's path
// ("objects[3].components[1].loadingSpeed"; the root is ""), so faults in content can be
// reported where an author would look for them. Parsing takes any bytes: malformed input,
// duplicate keys and nesting deeper than kMaxDepth are reported, never thrown.
class JsonDocument {
public:
    static constexpr int kMaxDepth = 128;

    struct ParseError {
        int line = 0;
        std::string message;
    };

    // False, with the line and what is wrong, when `bytes` is not a JSON document.
    bool parse(std::string_view bytes, ParseError& error);

    const nlohmann::json& root() const { return root_; }
    // The line on which the value at `path` begins; 0 when there is no such value.
    int lineOf(const std::string& path) const;
    // The place of the value at `path` among all values, in the file's order; -1 when
    // there is no such value. (The document keeps an object's members sorted by name.)
    int orderOf(const std::string& path) const;

    // Paths of members and elements, as the line table spells them.
    static std::string memberPath(const std::string& parent, std::string_view key);
    static std::string elementPath(const std::string& parent, std::size_t index);

    struct Place {
        int line;
        int order;
    };

private:
    nlohmann::json root_;
    std::unordered_map<std::string, Place> places_;
};

}  // namespace arl
