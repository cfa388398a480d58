#include "platform/content/json_lines.h"

#include <charconv>
#include <iterator>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

namespace arl {

namespace {

// Lines seen so far by the parser's reading position. The line of the last character the
// lexer took is the line of the token it just finished: a token ends on its last
// character, or on the one character after it that a number needs to see its end, and a
// newline belongs to the line it ends.
struct LineCounter {
    int line = 1;
    int lastLine = 1;
};

class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = char;

    CountingIterator(const char* at, LineCounter* counter) : at_(at), counter_(counter) {}

    char operator*() const {
        counter_->lastLine = counter_->line;
        return *at_;
    }
    CountingIterator& operator++() {
        if (*at_ == '\n') ++counter_->line;
        ++at_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

private:
    const char* at_;
    LineCounter* counter_;
};

// The parser quotes what it last read, bytes that are not text included; those are
// spelt out so a report stays one line of plain text.
std::string printable(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f)
            out += fmt::format("\\x{:02X}", byte);
        else
            out += c;
    }
    return out;
}

// The library's text starts with its own code and position; the line is ours.
std::string withoutPosition(std::string message) {
    if (auto column = message.find("column "); column != std::string::npos) {
        if (auto colon = message.find(": ", column); colon != std::string::npos)
            return message.substr(colon + 2);
    } else if (auto bracket = message.find("] "); bracket != std::string::npos) {
        return message.substr(bracket + 2);
    }
    return message;
}

// Objects with more members than this look for a duplicate key in a hash set rather
// than among the members read so far.
constexpr std::size_t kScannedMembers = 16;

}  // namespace

// Builds the document from the parser's events. A container's values wait on a stack
// until it closes; then they go to the document side by side, so members and elements
// keep the file's order and a container reaches its own in one step.
class DocumentBuilder {
public:
    using json = nlohmann::json;
    using Kind = JsonDocument::Kind;
    using Index = JsonDocument::Index;
    using Value = JsonDocument::Value;

    DocumentBuilder(JsonDocument& document, const LineCounter& counter)
        : document_(document), counter_(counter) {}

    bool null() { return put(scalar(Kind::Null)); }
    bool boolean(bool v) {
        Value value = scalar(Kind::Bool);
        value.boolean = v;
        return put(value);
    }
    bool number_integer(json::number_integer_t v) {
        Value value = scalar(Kind::Integer);
        value.integer = v;
        return put(value);
    }
    bool number_unsigned(json::number_unsigned_t v) {
        Value value = scalar(Kind::Unsigned);
        value.unsignedInteger = v;
        return put(value);
    }
    bool number_float(json::number_float_t v, const std::string&) {
        Value value = scalar(Kind::Float);
        value.floating = v;
        return put(value);
    }
    bool string(std::string& v) {
        Value value = scalar(Kind::String);
        value.text = {static_cast<Index>(document_.strings_.size()), static_cast<Index>(v.size())};
        document_.strings_.append(v);
        return put(value);
    }
    bool binary(json::binary_t&) { return fail("binary values are not JSON"); }

    bool start_object(std::size_t) { return open(Kind::Object); }
    bool start_array(std::size_t) { return open(Kind::Array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& k) {
        const Index id = keyId(k);
        if (!addMember(frames_.back(), id))
            return fail(fmt::format("duplicate key \"{}\"", printable(k)));
        frames_.back().key = id;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        if (message_.empty()) {
            message_ = printable(withoutPosition(e.what()));
            line_ = counter_.lastLine;
        }
        return false;
    }

    int errorLine() const { return line_; }
    const std::string& errorMessage() const { return message_; }

private:
    struct Frame {
        std::size_t first;  // its first value on the stack
        int line;
        Index name;  // in its parent, when that is an object
        Index key;   // the member being read, in an object
        Kind kind;
        Index serial;  // tells its members apart in manyKeys_
    };

    Index keyId(const std::string& k) {
        auto [it, added] =
            document_.keyIndex_.try_emplace(k, static_cast<Index>(document_.keys_.size()));
        if (added) document_.keys_.push_back(&it->first);
        return it->second;
    }

    // False when the object being read has a member `id` already.
    bool addMember(const Frame& f, Index id) {
        const std::size_t members = stack_.size() - f.first;
        if (members < kScannedMembers) {
            for (std::size_t i = f.first; i < stack_.size(); ++i)
                if (stack_[i].key == id) return false;
            return true;
        }
        if (members == kScannedMembers)
            for (std::size_t i = f.first; i < stack_.size(); ++i)
                manyKeys_.insert(manyKey(f, stack_[i].key));
        return manyKeys_.insert(manyKey(f, id)).second;
    }

    static std::uint64_t manyKey(const Frame& f, Index id) {
        return (std::uint64_t{f.serial} << 32) | id;
    }

    // The name the next value has in its parent, when that is an object.
    Index nextKey() const {
        return frames_.empty() || frames_.back().kind != Kind::Object ? JsonDocument::kNone
                                                                      : frames_.back().key;
    }

    Value scalar(Kind kind) const {
        Value value{JsonDocument::kNone, counter_.lastLine, nextKey(), kind, {}};
        value.integer = 0;
        return value;
    }

    bool put(const Value& value) {
        if (frames_.empty())
            document_.root_ = place(value);
        else
            stack_.push_back(value);
        return true;
    }

    bool open(Kind kind) {
        if (frames_.size() >= static_cast<std::size_t>(JsonDocument::kMaxDepth))
            return fail(fmt::format("nested deeper than {} levels", JsonDocument::kMaxDepth));
        frames_.push_back(
            {stack_.size(), counter_.lastLine, nextKey(), JsonDocument::kNone, kind, serial_++});
        return true;
    }

    bool close() {
        const Frame f = frames_.back();
        frames_.pop_back();
        if (stack_.size() - f.first > kScannedMembers && f.kind == Kind::Object)
            for (std::size_t i = f.first; i < stack_.size(); ++i)
                manyKeys_.erase(manyKey(f, stack_[i].key));
        Value container{JsonDocument::kNone, f.line, f.name, f.kind, {}};
        container.children = {static_cast<Index>(document_.values_.size()),
                              static_cast<Index>(stack_.size() - f.first)};
        for (std::size_t i = f.first; i < stack_.size(); ++i) place(stack_[i]);
        stack_.resize(f.first);
        return put(container);
    }

    // Moves a finished value to the document; its own values, already there, learn
    // where it is.
    Index place(const Value& value) {
        const auto at = static_cast<Index>(document_.values_.size());
        document_.values_.push_back(value);
        if (value.kind == Kind::Array || value.kind == Kind::Object)
            for (Index i = 0; i < value.children.size; ++i)
                document_.values_[value.children.begin + i].parent = at;
        return at;
    }

    bool fail(std::string message) {
        message_ = std::move(message);
        line_ = counter_.lastLine;
        return false;
    }

    JsonDocument& document_;
    const LineCounter& counter_;
    std::vector<Frame> frames_;
    std::vector<Value> stack_;
    std::unordered_set<std::uint64_t> manyKeys_;
    Index serial_ = 0;
    std::string message_;
    int line_ = 0;
};

bool JsonDocument::parse(std::string_view bytes, ParseError& error) {
    *this = JsonDocument();
    // Values and strings are placed by 32-bit indices.
    if (bytes.size() >= kNone) {
        error = {0, "the file is larger than 4 GiB"};
        return false;
    }
    LineCounter counter;
    DocumentBuilder builder(*this, counter);
    const CountingIterator first(bytes.data(), &counter);
    const CountingIterator last(bytes.data() + bytes.size(), &counter);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(first, last, &builder);
        if (!ok)
            error = {builder.errorLine(), builder.errorMessage().empty()
                                              ? std::string("not a JSON document")
                                              : builder.errorMessage()};
    } catch (const std::exception& e) {
        // The parser reports through the handler; this is for anything it still throws.
        error = {counter.lastLine, e.what()};
        ok = false;
    }
    if (!ok) {
        *this = JsonDocument();
        return false;
    }
    strings_.shrink_to_fit();
    return true;
}

std::string_view JsonDocument::key(Index value) const {
    const Index k = at(value).key;
    return k == kNone ? std::string_view() : std::string_view(*keys_[k]);
}

std::size_t JsonDocument::size(Index value) const {
    const Value& v = at(value);
    return v.kind == Kind::Array || v.kind == Kind::Object ? v.children.size : 0;
}

JsonDocument::Index JsonDocument::child(Index container, std::size_t position) const {
    return position < size(container) ? at(container).children.begin + static_cast<Index>(position)
                                      : kNone;
}

JsonDocument::Index JsonDocument::member(Index object, std::string_view name) const {
    if (kind(object) != Kind::Object) return kNone;
    const Span members = at(object).children;
    for (Index i = members.begin; i < members.begin + members.size; ++i)
        if (*keys_[at(i).key] == name) return i;
    return kNone;
}

double JsonDocument::number(Index value) const {
    const Value& v = at(value);
    switch (v.kind) {
        case Kind::Integer: return static_cast<double>(v.integer);
        case Kind::Unsigned: return static_cast<double>(v.unsignedInteger);
        case Kind::Float: return v.floating;
        default: return 0.0;
    }
}

std::string_view JsonDocument::string(Index value) const {
    const Span text = at(value).text;
    return std::string_view(strings_).substr(text.begin, text.size);
}

std::string JsonDocument::pathOf(Index value) const {
    std::vector<Index> chain;
    for (Index v = value; parent(v) != kNone; v = parent(v)) chain.push_back(v);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Index up = parent(*it);
        path = kind(up) == Kind::Object ? memberPath(path, key(*it))
                                        : elementPath(path, *it - at(up).children.begin);
    }
    return path;
}

// The value at `path` below `from`: "[2].name" below an array, ".name" below an object,
// "name" below the root. A name may hold dots and brackets itself, so each member whose
// name starts the path is tried, in the file's order.
JsonDocument::Index JsonDocument::find(Index from, std::string_view path) const {
    if (path.empty()) return from;
    if (kind(from) == Kind::Array && path.front() == '[') {
        const auto close = path.find(']');
        std::size_t position = 0;
        const char* digits = path.data() + 1;
        const char* end = path.data() + (close == std::string_view::npos ? 1 : close);
        const auto [stop, fault] = std::from_chars(digits, end, position);
        if (close == std::string_view::npos || stop != end || fault != std::errc() ||
            position >= size(from))
            return kNone;
        return find(child(from, position), path.substr(close + 1));
    }
    if (kind(from) != Kind::Object) return kNone;
    if (from != root_) {
        if (path.front() != '.') return kNone;
        path.remove_prefix(1);
    }
    const Span members = at(from).children;
    for (Index i = members.begin; i < members.begin + members.size; ++i) {
        const std::string_view name = key(i);
        if (!path.starts_with(name)) continue;
        if (path.size() > name.size() && path[name.size()] != '.' && path[name.size()] != '[')
            continue;
        if (const Index found = find(i, path.substr(name.size())); found != kNone) return found;
    }
    return kNone;
}

int JsonDocument::lineOf(std::string_view path) const {
    const Index value = root_ == kNone ? kNone : find(root_, path);
    return value == kNone ? 0 : line(value);
}

int JsonDocument::countValues(Index value) const {
    int count = 1;
    for (std::size_t i = 0; i < size(value); ++i) count += countValues(child(value, i));
    return count;
}

int JsonDocument::orderOf(std::string_view path) const {
    const Index value = root_ == kNone ? kNone : find(root_, path);
    if (value == kNone) return -1;
    int order = 0;
    for (Index v = value; parent(v) != kNone; v = parent(v)) {
        order += 1;  // the parent comes before its values
        for (Index sibling = at(parent(v)).children.begin; sibling < v; ++sibling)
            order += countValues(sibling);
    }
    return order;
}

nlohmann::json JsonDocument::root() const {
    return root_ == kNone ? nlohmann::json() : toJson(root_);
}

nlohmann::json JsonDocument::toJson(Index value) const {
    switch (kind(value)) {
        case Kind::Null: return nullptr;
        case Kind::Bool: return boolean(value);
        case Kind::Integer: return integer(value);
        case Kind::Unsigned: return unsignedInteger(value);
        case Kind::Float: return at(value).floating;
        case Kind::String: return std::string(string(value));
        case Kind::Array: {
            nlohmann::json out = nlohmann::json::array();
            for (std::size_t i = 0; i < size(value); ++i) out.push_back(toJson(child(value, i)));
            return out;
        }
        case Kind::Object: {
            nlohmann::json out = nlohmann::json::object();
            for (std::size_t i = 0; i < size(value); ++i) {
                const Index m = child(value, i);
                out[std::string(key(m))] = toJson(m);
            }
            return out;
        }
    }
    return nullptr;
}

std::string JsonDocument::memberPath(const std::string& parent, std::string_view key) {
    if (parent.empty()) return std::string(key);
    std::string out;
    out.reserve(parent.size() + key.size() + 1);
    out.append(parent).append(".").append(key);
    return out;
}

std::string JsonDocument::elementPath(const std::string& parent, std::size_t index) {
    return fmt::format("{}[{}]", parent, index);
}

}  // namespace arl
