#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace arl {

// A JSON document that knows the line each of its values begins on, so faults in content
// can be reported where an author would look for them. Parsing takes any bytes:
// malformed input, duplicate keys and nesting deeper than kMaxDepth are reported, never
// thrown.
//
// Values are kept flat and known by their index: the members of an object and the
// elements of an array sit side by side in the file's order, each with its line, its
// parent and, for a member, its name. A value's path ("objects[3].components[1].speed";
// the root's is "") is only spelt out when asked for, as when a fault is reported.
class JsonDocument {
public:
    static constexpr int kMaxDepth = 128;

    struct ParseError {
        int line = 0;
        std::string message;
    };

    using Index = std::uint32_t;
    static constexpr Index kNone = std::numeric_limits<Index>::max();

    // Integer and Unsigned are numbers written without a fraction or an exponent, within
    // 64 bits signed or, above that, unsigned.
    enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    JsonDocument() = default;
    // Members name themselves through the document's own table of names, so a document
    // moves but is never copied.
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;
    JsonDocument(JsonDocument&&) = default;
    JsonDocument& operator=(JsonDocument&&) = default;

    // False, with the line and what is wrong, when `bytes` is not a JSON document.
    bool parse(std::string_view bytes, ParseError& error);

    // The root value; kNone when no document is parsed.
    Index rootValue() const { return root_; }
    Kind kind(Index value) const { return at(value).kind; }
    int line(Index value) const { return at(value).line; }
    // The object or array holding the value; kNone for the root.
    Index parent(Index value) const { return at(value).parent; }
    // The name of a member of an object; "" for any other value.
    std::string_view key(Index value) const;

    // Elements of an array, members of an object; 0 for anything else.
    std::size_t size(Index value) const;
    // The element or member at `position`, in the file's order; kNone past the end.
    Index child(Index container, std::size_t position) const;
    // The member named `key` of an object; kNone when there is none.
    Index member(Index object, std::string_view key) const;

    bool boolean(Index value) const { return at(value).boolean; }
    std::int64_t integer(Index value) const { return at(value).integer; }
    std::uint64_t unsignedInteger(Index value) const { return at(value).unsignedInteger; }
    // Any number, as a double.
    double number(Index value) const;
    std::string_view string(Index value) const;

    // The value's path, as faults spell it.
    std::string pathOf(Index value) const;

    // For tools and tests, which name values by path: the line on which the value at
    // `path` begins (0 when there is no such value), and its place among all values in
    // the file's order (-1 when there is none). Both walk the document.
    int lineOf(std::string_view path) const;
    int orderOf(std::string_view path) const;
    // The whole document as a JSON value, made on each call; null when nothing is parsed.
    nlohmann::json root() const;

    // Paths of members and elements, as faults spell them.
    static std::string memberPath(const std::string& parent, std::string_view key);
    static std::string elementPath(const std::string& parent, std::size_t index);

private:
    friend class DocumentBuilder;

    struct Span {
        Index begin;
        Index size;
    };
    struct Value {
        Index parent;
        std::int32_t line;
        Index key;  // among keys_, for a member of an object
        Kind kind;
        union {
            bool boolean;
            std::int64_t integer;
            std::uint64_t unsignedInteger;
            double floating;
            Span text;      // in strings_
            Span children;  // in values_
        };
    };

    const Value& at(Index value) const { return values_[value]; }
    Index find(Index from, std::string_view path) const;
    int countValues(Index value) const;
    nlohmann::json toJson(Index value) const;

    // A deque grows without moving what it holds, so a large document never has two
    // copies of its values at once.
    std::deque<Value> values_;
    std::string strings_;
    std::unordered_map<std::string, Index> keyIndex_;
    std::vector<const std::string*> keys_;
    Index root_ = kNone;
};

}  // namespace arl
