#pragma once

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/input_script.h"

namespace arl::cli {

// The largest values a script may hold: far beyond any real session, and small enough
// that turning them into floats and frame counts, or adding them up, stays finite.
inline constexpr double kMaxPixels = 1e6;        // places and pointer movement, either way
inline constexpr double kMaxAcceleration = 1e3;  // in g, either way
inline constexpr double kMaxSeconds = 1e6;       // times, waits and durations: about eleven days
inline constexpr double kMaxMetres = 1e6;        // a fix's altitude, either way, and its accuracy
inline constexpr double kMaxTimestamp = 1e11;    // a fix's seconds since 1970: about year 5000

// What is wrong with a script line, as its report says it.
class BadLine : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The words of one script line, read from left to right. Each reader takes the next word
// or words, or throws BadLine saying what it expected.
class Words {
public:
    explicit Words(std::string_view line);

    bool empty() const { return at_ >= words_.size(); }
    std::string_view next(const char* what);
    // Takes the next word when it is `word`.
    bool accept(std::string_view word);
    // A finite number from -limit to limit; "nan" and "inf" are words, not numbers.
    double number(const char* what, double limit = std::numeric_limits<double>::max());
    // Seconds, written "0.5" or "0.5s": from 0 to kMaxSeconds.
    double seconds(const char* what);
    int finger();
    // `@PATH`, or x and y in pixels.
    ScriptPoint point();
    // The words left, joined by single spaces.
    std::string rest(const char* what);
    // The rest of the line from the next word to the end of the last, spaces as written.
    std::string_view restAsWritten(const char* what);
    // Throws when a word is left.
    void end();

private:
    static std::optional<double> finite(std::string_view w);

    std::vector<std::string_view> words_;
    std::size_t at_ = 0;
};

}  // namespace arl::cli
