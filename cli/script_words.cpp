/*
 * Splits one script line into words and reads them by moving a single index, at_, forward. The
 * words are views into the text given to the constructor, not copies, so that text must outlive
 * the object and the views that next and restAsWritten return. Numbers go through finite first,
 * and each reader then narrows the range.
 */
#include "cli/script_words.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace arl::cli {

Words::Words(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        // Trailing blanks leave j equal to i, and this test keeps them from adding an empty word:
        // "  a b " gives "a" and "b".
        if (j > i) words_.push_back(line.substr(i, j - i));
        i = j;
    }
}

std::string_view Words::next(const char* what) {
    if (empty()) throw BadLine(fmt::format("expected {}", what));
    return words_[at_++];
}

bool Words::accept(std::string_view word) {
    if (!empty() && words_[at_] == word) {
        ++at_;
        return true;
    }
    return false;
}

double Words::number(const char* what, double limit) {
    const std::string_view w = next(what);
    const auto v = finite(w);
    if (!v) throw BadLine(fmt::format("expected {}, found '{}'", what, w));
    if (std::abs(*v) > limit)
        throw BadLine(fmt::format("expected {} from {} to {}, found '{}'", what, -limit, limit, w));
    return *v;
}

double Words::seconds(const char* what) {
    std::string_view w = next(what);
    // Only one 's' is dropped, and only from the view. A lone "s" leaves an empty word, which
    // finite refuses.
    if (w.ends_with('s')) w.remove_suffix(1);
    const auto v = finite(w);
    if (!v || *v < 0.0) throw BadLine(fmt::format("expected {} in seconds", what));
    if (*v > kMaxSeconds)
        throw BadLine(fmt::format("{} is more than {} seconds", what, kMaxSeconds));
    return *v;
}

int Words::finger() {
    const double v = number("a finger number");
    // The range is tested before the cast because converting a double that does not fit an int is
    // undefined. 2.5 passes the range but casts to 2 and fails the comparison.
    if (v < 0 || v > 9 || v != static_cast<int>(v)) throw BadLine("a finger is 0 to 9");
    return static_cast<int>(v);
}

ScriptPoint Words::point() {
    ScriptPoint p;
    // Looks at the word without taking it, so that a plain number is still there for the x reader
    // below.
    if (!empty() && words_[at_].starts_with('@')) {
        p.objectPath = std::string(next("a place").substr(1));
        if (p.objectPath.empty()) throw BadLine("expected an object path after '@'");
        return p;
    }
    // Two statements fix the order, x before y; as arguments of one call the two reads could run
    // in either order.
    p.pixels.x = static_cast<float>(number("x in pixels", kMaxPixels));
    p.pixels.y = static_cast<float>(number("y in pixels", kMaxPixels));
    return p;
}

std::string Words::rest(const char* what) {
    if (empty()) throw BadLine(fmt::format("expected {}", what));
    std::string out(words_[at_++]);
    while (!empty()) out += " " + std::string(words_[at_++]);
    return out;
}

std::string_view Words::restAsWritten(const char* what) {
    if (empty()) throw BadLine(fmt::format("expected {}", what));
    // All words point into the same line, so the span from the next word's start to the last one's
    // end is valid text. With "a  b" left, this keeps both spaces where rest gives "a b".
    const char* begin = words_[at_].data();
    const char* end = words_.back().data() + words_.back().size();
    at_ = words_.size();
    return {begin, static_cast<std::size_t>(end - begin)};
}

void Words::end() {
    if (!empty()) throw BadLine(fmt::format("unexpected '{}'", words_[at_]));
}

std::optional<double> Words::finite(std::string_view w) {
    double v = 0.0;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // The end test refuses leftovers, as in "12px", and isfinite refuses the "inf" and "nan" that
    // from_chars accepts.
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) return {};
    return v;
}

}  // namespace arl::cli
