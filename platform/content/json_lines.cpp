#include "platform/content/json_lines.h"

#include <iterator>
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

// Builds the document and its line table from the parser's events.
class LineRecorder {
public:
    using json = nlohmann::json;

    LineRecorder(json& root, std::unordered_map<std::string, JsonDocument::Place>& places,
                 const LineCounter& counter)
        : root_(root), places_(places), counter_(counter) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(json::number_integer_t v) { return put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return put(v); }
    bool number_float(json::number_float_t v, const std::string&) { return put(v); }
    bool string(std::string& v) { return put(std::move(v)); }
    bool binary(json::binary_t&) { return fail("binary values are not JSON"); }

    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& k) {
        Frame& f = stack_.back();
        if (f.container->contains(k))
            return fail(fmt::format("duplicate key \"{}\"", printable(k)));
        f.key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        if (message_.empty()) {
            message_ = e.what();
            // The library's text starts with its own code and position; the line is ours.
            if (auto column = message_.find("column "); column != std::string::npos) {
                if (auto colon = message_.find(": ", column); colon != std::string::npos)
                    message_ = message_.substr(colon + 2);
            } else if (auto bracket = message_.find("] "); bracket != std::string::npos) {
                message_ = message_.substr(bracket + 2);
            }
            line_ = counter_.lastLine;
            message_ = printable(message_);
        }
        return false;
    }

    int errorLine() const { return line_; }
    const std::string& errorMessage() const { return message_; }

private:
    struct Frame {
        json* container;
        std::string path;
        std::string key;  // the member being read, in an object
    };

    std::string nextPath() const {
        if (stack_.empty()) return {};
        const Frame& f = stack_.back();
        return f.container->is_array() ? JsonDocument::elementPath(f.path, f.container->size())
                                       : JsonDocument::memberPath(f.path, f.key);
    }

    // Places a finished value in its parent and returns where it now lives.
    json* place(json value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& f = stack_.back();
        if (f.container->is_array()) {
            f.container->push_back(std::move(value));
            return &f.container->back();
        }
        json& slot = (*f.container)[f.key];
        slot = std::move(value);
        return &slot;
    }

    template <class V>
    bool put(V&& value) {
        record(nextPath());
        place(json(std::forward<V>(value)));
        return true;
    }

    bool open(json empty) {
        if (stack_.size() >= static_cast<std::size_t>(JsonDocument::kMaxDepth))
            return fail(fmt::format("nested deeper than {} levels", JsonDocument::kMaxDepth));
        std::string path = nextPath();
        record(path);
        json* at = place(std::move(empty));
        stack_.push_back({at, std::move(path), {}});
        return true;
    }

    void record(const std::string& path) {
        places_.emplace(path,
                        JsonDocument::Place{counter_.lastLine, static_cast<int>(places_.size())});
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    bool fail(std::string message) {
        message_ = std::move(message);
        line_ = counter_.lastLine;
        return false;
    }

    json& root_;
    std::unordered_map<std::string, JsonDocument::Place>& places_;
    const LineCounter& counter_;
    std::vector<Frame> stack_;
    std::string message_;
    int line_ = 0;
};

}  // namespace

bool JsonDocument::parse(std::string_view bytes, ParseError& error) {
    root_ = nullptr;
    places_.clear();
    LineCounter counter;
    LineRecorder recorder(root_, places_, counter);
    const CountingIterator first(bytes.data(), &counter);
    const CountingIterator last(bytes.data() + bytes.size(), &counter);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(first, last, &recorder);
    } catch (const std::exception& e) {
        // The parser reports through the handler; this is for anything it still throws.
        error = {counter.lastLine, e.what()};
        root_ = nullptr;
        places_.clear();
        return false;
    }
    if (!ok) {
        error = {recorder.errorLine(), recorder.errorMessage().empty()
                                           ? std::string("not a JSON document")
                                           : recorder.errorMessage()};
        root_ = nullptr;
        places_.clear();
        return false;
    }
    return true;
}

int JsonDocument::lineOf(const std::string& path) const {
    auto it = places_.find(path);
    return it == places_.end() ? 0 : it->second.line;
}

int JsonDocument::orderOf(const std::string& path) const {
    auto it = places_.find(path);
    return it == places_.end() ? -1 : it->second.order;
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
