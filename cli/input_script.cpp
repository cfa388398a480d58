/*
 * Turns the text of an input script into a list of timed actions. parseInputScript cuts the text
 * into lines, drops comments and hands each line to Words, a cursor over its words; readEvent
 * picks the event by the first word and fills a ScriptAction from the rest. The words "at" and
 * "wait" make no action but move a running clock, which stamps the actions after them. A malformed
 * line is thrown as BadLine and caught in the line loop, so reading goes on with the next line.
 */
#include "cli/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/content/content_errors.h"

namespace arl::cli {

namespace {

using Kind = ScriptAction::Kind;

// The largest values a script may hold: far beyond any real session, and small enough
// that turning them into floats and frame counts, or adding them up, stays finite.
constexpr double kMaxPixels = 1e6;        // places and pointer movement, either way
constexpr double kMaxAcceleration = 1e3;  // in g, either way
constexpr double kMaxSeconds = 1e6;       // times, waits and durations: about eleven days
constexpr double kMaxMetres = 1e6;        // a fix's altitude, either way, and its accuracy
constexpr double kMaxTimestamp = 1e11;    // a fix's seconds since 1970: about year 5000

// Carries only the message; parseInputScript catches it and puts the script's name and line number
// in front.
class BadLine : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The words of one line, read from left to right.
class Words {
public:
    // Splits at blanks and tabs. The words are views into the line, so its text must outlive this
    // object.
    explicit Words(std::string_view line) {
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            std::size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
            // Blanks at the end of the line leave j equal to i, and no empty word is stored.
            if (j > i) words_.push_back(line.substr(i, j - i));
            i = j;
        }
    }
    bool empty() const { return at_ >= words_.size(); }
    // Takes the next word; `what` names the thing that was expected, for the message when the line
    // ends too soon.
    std::string_view next(const char* what) {
        if (empty()) throw BadLine(fmt::format("expected {}", what));
        return words_[at_++];
    }
    // Steps on only when the word matches, so optional words can be tried one after another
    // without losing any.
    bool accept(std::string_view word) {
        if (!empty() && words_[at_] == word) {
            ++at_;
            return true;
        }
        return false;
    }
    // A finite number from -limit to limit; "nan" and "inf" are words, not numbers.
    double number(const char* what, double limit = std::numeric_limits<double>::max()) {
        const std::string_view w = next(what);
        const auto v = finite(w);
        if (!v) throw BadLine(fmt::format("expected {}, found '{}'", what, w));
        // The limit itself is allowed: with a limit of 90, both 90 and -90 pass and 90.5 is
        // refused.
        if (std::abs(*v) > limit)
            throw BadLine(
                fmt::format("expected {} from {} to {}, found '{}'", what, -limit, limit, w));
        return *v;
    }
    // Seconds, written "0.5" or "0.5s": from 0 to kMaxSeconds.
    double seconds(const char* what) {
        std::string_view w = next(what);
        // Only one "s" is taken off. "5ms" becomes "5m", which is no number, so it is refused
        // rather than read as five seconds.
        if (w.ends_with('s')) w.remove_suffix(1);
        const auto v = finite(w);
        if (!v || *v < 0.0) throw BadLine(fmt::format("expected {} in seconds", what));
        if (*v > kMaxSeconds)
            throw BadLine(fmt::format("{} is more than {} seconds", what, kMaxSeconds));
        return *v;
    }
    int finger() {
        const double v = number("a finger number");
        // The range is tested before the cast, because casting a double that does not fit an int
        // is undefined. 2.5 passes the range but differs from its int value 2, so it is refused.
        if (v < 0 || v > 9 || v != static_cast<int>(v)) throw BadLine("a finger is 0 to 9");
        return static_cast<int>(v);
    }
    ScriptPoint point() {
        ScriptPoint p;
        // The path is a single word here, so it ends at the first blank.
        if (!empty() && words_[at_].starts_with('@')) {
            p.objectPath = std::string(next("a place").substr(1));
            if (p.objectPath.empty()) throw BadLine("expected an object path after '@'");
            return p;
        }
        p.pixels.x = static_cast<float>(number("x in pixels", kMaxPixels));
        p.pixels.y = static_cast<float>(number("y in pixels", kMaxPixels));
        return p;
    }
    // Joins the remaining words with single blanks. Names may therefore hold blanks, but a run of
    // them shrinks to one.
    std::string rest(const char* what) {
        if (empty()) throw BadLine(fmt::format("expected {}", what));
        std::string out(words_[at_++]);
        while (!empty()) out += " " + std::string(words_[at_++]);
        return out;
    }
    // Called once a line has been read, so that surplus words are reported rather than ignored.
    void end() {
        if (!empty()) throw BadLine(fmt::format("unexpected '{}'", words_[at_]));
    }

private:
    static std::optional<double> finite(std::string_view w) {
        double v = 0.0;
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        // Each test stops something different: the error code a word that is no number or is out
        // of range, the end pointer a number with a tail ("12px" stops at the "p"), and isfinite
        // the "inf" and "nan" that from_chars accepts.
        if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) return {};
        return v;
    }

    std::vector<std::string_view> words_;
    // Index of the next unread word; it equals the number of words once all are taken.
    std::size_t at_ = 0;
};

// Used only to suggest a spelling. The words themselves are recognized in readEvent and
// parseInputScript, so a new event has to be added in both places.
const std::vector<std::string_view> kEvents = {
    "at",         "wait",  "down",   "move",       "up",      "click", "drag",
    "mouse-move", "touch", "tap",    "double-tap", "key",     "accel", "target",
    "button",     "pause", "resume", "quit",       "location"};

// Counts from 1, so the key with value 0 is never suggested.
std::vector<std::string_view> keyNames() {
    std::vector<std::string_view> names;
    for (int i = 1; i < kKeyCount; ++i) names.push_back(keyName(static_cast<Key>(i)));
    return names;
}

Key keyWord(Words& w) {
    const std::string_view name = w.next("a key name");
    if (auto key = keyFromName(name)) return *key;
    throw BadLine(fmt::format("unknown key '{}'{}", name, didYouMean(name, keyNames())));
}

// The mouse button a pointer line names last: primary when it names none.
MouseButton buttonWord(Words& w) {
    if (w.accept("secondary")) return MouseButton::Secondary;
    if (w.accept("middle")) return MouseButton::Middle;
    // The result does not matter: "primary" may be written or left out. Any other word stays
    // unread, and the closing end() refuses it.
    w.accept("primary");
    return MouseButton::Primary;
}

const std::vector<std::string_view> kLocationWords = {"enable", "disable", "status", "fix"};
const std::vector<std::string_view> kLocationStatuses = {"stopped", "initializing", "running",
                                                         "failed"};

// `location fix LAT LON [ALT [ACCURACY [TIMESTAMP]]]`: what is left out reads as 0.
LocationFix fixWords(Words& w) {
    LocationFix fix;
    fix.latitude = static_cast<float>(w.number("a latitude in degrees", 90.0));
    fix.longitude = static_cast<float>(w.number("a longitude in degrees", 180.0));
    // Optional values are told apart by place alone, so an accuracy needs an altitude before it:
    // "fix 48 2 0 5" gives altitude 0 and accuracy 5.
    if (!w.empty())
        fix.altitude = static_cast<float>(w.number("an altitude in metres", kMaxMetres));
    if (!w.empty()) {
        fix.horizontalAccuracy =
            static_cast<float>(w.number("a horizontal accuracy in metres", kMaxMetres));
        // number() limits both signs alike, so a value that may not be negative needs this extra
        // test.
        if (fix.horizontalAccuracy < 0.0f) throw BadLine("a horizontal accuracy is not negative");
    }
    if (!w.empty()) {
        fix.timestamp = w.number("a time stamp in seconds since 1970", kMaxTimestamp);
        if (fix.timestamp < 0.0) throw BadLine("a time stamp is not negative");
    }
    return fix;
}

// Sets the kind and only the fields that kind uses; leftover words are caught by readEvent, which
// calls this.
void readLocation(Words& w, ScriptAction& a) {
    const std::string_view what = w.next("enable, disable, status or fix");
    if (what == "enable" || what == "disable") {
        a.kind = what == "enable" ? Kind::LocationEnable : Kind::LocationDisable;
    } else if (what == "status") {
        a.kind = Kind::LocationStatusSet;
        const std::string_view name = w.next("a location status");
        const auto status = locationStatusFromName(name);
        if (!status)
            throw BadLine(fmt::format("unknown location status '{}'{}", name,
                                      didYouMean(name, kLocationStatuses)));
        a.locationStatus = *status;
    } else if (what == "fix") {
        a.kind = Kind::LocationFixSet;
        a.fix = fixWords(w);
    } else {
        throw BadLine(
            fmt::format("unknown location event '{}'{}", what, didYouMean(what, kLocationWords)));
    }
}

// Script lines are text: a control character would reach names and the reports that
// quote them (a terminal takes some as commands).
void checkText(std::string_view line) {
    for (const char c : line) {
        // Where char is signed, the bytes of non-ASCII UTF-8 text are negative and would pass for
        // control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        // Tabs are let through because Words treats them as blanks.
        if ((byte < 0x20 && c != '\t') || byte == 0x7f)
            throw BadLine(fmt::format("the line holds a control character (\\x{:02X})", byte));
    }
}

// Reads one event line into `action`; throws BadLine.
void readEvent(std::string_view verb, Words& w, ScriptAction& a) {
    auto simple = [&](Kind k) { a.kind = k; };
    if (verb == "down" || verb == "move" || verb == "up") {
        simple(verb == "down"   ? Kind::PointerDown
               : verb == "move" ? Kind::PointerMove
                                : Kind::PointerUp);
        a.at = w.point();
        // A move takes no button, so a button word after its place is refused as unexpected.
        if (verb != "move") a.button = buttonWord(w);
    } else if (verb == "click") {
        simple(Kind::Click);
        a.at = w.point();
        a.button = buttonWord(w);
    } else if (verb == "drag") {
        simple(Kind::Drag);
        a.at = w.point();
        // Both joining words are required. "drag @A to 10 20 over 0.5s secondary" gives the start
        // object "A", the end pixels (10, 20), a duration of 0.5 and the secondary button.
        if (!w.accept("to")) throw BadLine("expected 'to' in a drag");
        a.to = w.point();
        if (!w.accept("over")) throw BadLine("expected 'over' in a drag");
        a.duration = w.seconds("the drag's duration");
        a.button = buttonWord(w);
    } else if (verb == "mouse-move") {
        simple(Kind::MouseMove);
        a.vector.x = static_cast<float>(w.number("dx in pixels", kMaxPixels));
        a.vector.y = static_cast<float>(w.number("dy in pixels", kMaxPixels));
    } else if (verb == "touch") {
        const std::string_view phase = w.next("begin, move or end");
        if (phase == "begin")
            simple(Kind::TouchBegin);
        else if (phase == "move")
            simple(Kind::TouchMove);
        else if (phase == "end")
            simple(Kind::TouchEnd);
        else
            throw BadLine(fmt::format("unknown touch phase '{}'", phase));
        // The finger comes before the place: "touch begin 0 10 20" is finger 0 at pixels (10, 20).
        a.finger = w.finger();
        a.at = w.point();
    } else if (verb == "tap" || verb == "double-tap") {
        simple(verb == "tap" ? Kind::Tap : Kind::DoubleTap);
        a.at = w.point();
    } else if (verb == "key") {
        const std::string_view dir = w.next("down or up");
        if (dir != "down" && dir != "up") throw BadLine("expected 'key down' or 'key up'");
        simple(dir == "down" ? Kind::KeyDown : Kind::KeyUp);
        a.key = keyWord(w);
    } else if (verb == "accel") {
        simple(Kind::Acceleration);
        for (int i = 0; i < 3; ++i)
            a.vector[i] = static_cast<float>(w.number("x, y and z in g", kMaxAcceleration));
    } else if (verb == "target") {
        const std::string_view what = w.next("found or lost");
        if (what != "found" && what != "lost")
            throw BadLine("expected 'target found' or 'target lost'");
        simple(what == "found" ? Kind::TargetFound : Kind::TargetLost);
        // The name takes every word left, so target and button names may hold blanks.
        a.name = w.rest("a target name");
    } else if (verb == "button") {
        const std::string_view what = w.next("pressed or released");
        if (what != "pressed" && what != "released")
            throw BadLine("expected 'button pressed' or 'button released'");
        simple(what == "pressed" ? Kind::ButtonPressed : Kind::ButtonReleased);
        a.name = w.rest("a virtual button name");
    } else if (verb == "pause") {
        simple(Kind::Pause);
    } else if (verb == "resume") {
        simple(Kind::Resume);
    } else if (verb == "quit") {
        simple(Kind::Quit);
    } else if (verb == "location") {
        readLocation(w, a);
    } else {
        throw BadLine(fmt::format("unknown event '{}'{}", verb, didYouMean(verb, kEvents)));
    }
    // One check serves all branches: "quit now" matches the quit branch and is then refused
    // because of "now".
    w.end();
}

}  // namespace

ScriptParse parseInputScript(std::string_view text, std::string_view sourceName) {
    ScriptParse result;
    // The script's clock in seconds. It never goes down, which is what keeps the actions in time
    // order.
    double now = 0.0;
    int lineNumber = 0;
    while (!text.empty()) {
        // Counted before any line is passed over, so blank and comment lines keep the numbers in
        // step with an editor.
        ++lineNumber;
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // A last line without a newline leaves an empty view, which ends the loop.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        // A "#" starts a comment wherever it stands, even inside a name.
        if (const auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        // Drops the rest of a Windows line ending, which checkText would otherwise refuse as a
        // control character.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        Words w(line);
        if (w.empty()) continue;
        try {
            // Runs after the comment is cut off, so only the part that is read has to be clean
            // text.
            checkText(line);
            const std::string_view verb = w.next("an event");
            if (verb == "at") {
                const double t = w.seconds("a time");
                // An equal time is fine; only a step back is refused.
                if (t < now) throw BadLine("time runs backwards: 'at' before an earlier line");
                now = t;
                w.end();
            } else if (verb == "wait") {
                const double t = now + w.seconds("a time");
                // The sum is tested as well, since many waits can each be within the limit and
                // still add up past it. After "at 2", "wait 0.5" moves the clock to 2.5.
                if (t > kMaxSeconds)
                    throw BadLine(fmt::format("the script runs past {} seconds", kMaxSeconds));
                now = t;
                w.end();
            } else {
                ScriptAction a{};
                a.line = lineNumber;
                a.time = now;
                readEvent(verb, w, a);
                // Reached only when the whole line was read, so a half-filled action never gets
                // into the script.
                result.script.actions.push_back(std::move(a));
            }
        } catch (const BadLine& e) {
            // The good lines are still returned beside the errors, so a caller must look at
            // `errors` before using the script.
            result.errors.push_back(fmt::format("{}:{}: {}", sourceName, lineNumber, e.what()));
        }
    }
    return result;
}

}  // namespace arl::cli
