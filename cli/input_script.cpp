/*
 * Reads a script line by line while keeping a running clock: time lines move the clock, and other
 * lines become actions stamped with it. The first word picks an entry of the event table, whose
 * own functions read the remaining words and, given a registry, check them. A bad line throws
 * BadLine, which the parsing loop turns into a numbered message before going on to the next line.
 * The table must keep the events of one verb next to each other, since both the word list and the
 * lookup treat them as one run.
 */
#include "cli/input_script.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cli/script_events.h"
#include "cli/script_words.h"
#include "platform/content/content_errors.h"

namespace arl::cli {

namespace {

// Script lines are text: a control character would reach names and the reports that
// quote them (a terminal takes some as commands).
void checkText(std::string_view line) {
    for (const char c : line) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
        // below 0x20, so UTF-8 names would be refused.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7f)
            throw BadLine(fmt::format("the line holds a control character (\\x{:02X})", byte));
    }
}

// The words a line may start with: the times, then each event's verb once.
std::vector<std::string_view> verbs() {
    std::vector<std::string_view> verbs = {"at", "wait", "frame"};
    // Comparing with the last word alone is enough to drop repeats, as one verb's events are
    // adjacent. The three time words ensure back() has an element.
    for (const ScriptEvent& e : scriptEvents())
        if (verbs.back() != e.verb()) verbs.push_back(e.verb());
    return verbs;
}

// "begin, move or end": the words `events`, one verb's, choose between.
std::string choices(std::span<const ScriptEvent> events, std::string_view quote) {
    // Of three events the second is joined with ", " and the last with " or ". Only whether
    // `quote` is empty matters: if it is not, each choice is the verb and word together in quotes.
    std::string out;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (i > 0) out += i + 1 == events.size() ? " or " : ", ";
        out += quote.empty() ? std::string(events[i].word())
                             : fmt::format("'{} {}'", events[i].verb(), events[i].word());
    }
    return out;
}

// The event a line is, by its first word or two; throws BadLine.
const ScriptEvent& readName(std::string_view verb, Words& w) {
    const auto all = scriptEvents();
    const auto first = std::find_if(all.begin(), all.end(),
                                    [&](const ScriptEvent& e) { return e.verb() == verb; });
    if (first == all.end()) {
        const std::vector<std::string_view> known = verbs();
        throw BadLine(fmt::format("unknown event '{}'{}", verb, didYouMean(verb, known)));
    }
    // An empty word marks a verb that stands alone, so the next word is left for the event's own
    // reader.
    if (first->word().empty()) return *first;
    const auto last =
        std::find_if(first, all.end(), [&](const ScriptEvent& e) { return e.verb() != verb; });
    const std::span<const ScriptEvent> family(first, last);
    // The text from choices lives only until this statement ends, so next may use the pointer
    // during the call but must not keep it.
    const std::string_view word = w.next(choices(family, {}).c_str());
    for (const ScriptEvent& e : family)
        if (e.word() == word) return e;
    if (first->unknownWord.empty()) throw BadLine(fmt::format("expected {}", choices(family, "'")));
    std::vector<std::string_view> words;
    for (const ScriptEvent& e : family) words.push_back(e.word());
    // The format comes from the event table, hence fmt::runtime. It gets two arguments, the word
    // and the hint; asking for a third makes fmt throw an error that the parsing loop does not
    // catch.
    throw BadLine(fmt::format(fmt::runtime(first->unknownWord), word, didYouMean(word, words)));
}

// Reads one event line into `action`; throws BadLine.
void readEvent(std::string_view verb, Words& w, ScriptAction& a,
               const ComponentRegistry* registry) {
    a.event = &readName(verb, w);
    a.event->read(w, a);
    w.end();
    // The check runs last because it needs the fields that read has filled in, and a line with
    // words left over has already been refused.
    if (registry && a.event->check) a.event->check(a, *registry);
}

// A frame's time, as the engine keeps it: a float above 0.
float frameSeconds(Words& w) {
    const double seconds = w.seconds("a frame time");
    const auto kept = static_cast<float>(seconds);
    // Tested after the conversion, since a tiny time such as 1e-50 is above 0 as a double but
    // becomes 0 as a float. Written with a negation so that NaN fails too.
    if (!(kept > 0.0f)) throw BadLine("a frame lasts more than 0 seconds");
    return kept;
}

}  // namespace

std::string_view eventText(std::string_view text, std::uint32_t lineStart) {
    // substr throws when the start lies past the end of the text; the clamp gives an empty line
    // instead.
    std::string_view line = text.substr(std::min<std::size_t>(lineStart, text.size()));
    line = line.substr(0, line.find('\n'));
    line = line.substr(0, line.find('#'));
    const auto begin = line.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    // For "  key 3  # note" begin is 2 and the last kept character is at 6, so 6 - 2 + 1 = 5
    // characters remain: "key 3". The '\r' of a Windows line ending is dropped as well.
    return line.substr(begin, line.find_last_not_of(" \t\r") - begin + 1);
}

ScriptParse parseInputScript(std::string_view text, std::string_view sourceName,
                             const ComponentRegistry* registry) {
    ScriptParse result;
    if (text.size() > kMaxScriptBytes) {
        result.errors.push_back(
            fmt::format("{}: the script is larger than {} bytes", sourceName, kMaxScriptBytes));
        return result;
    }
    const std::string_view whole = text;
    double now = 0.0;
    // How the script is timed: by `at` and `wait`, or by `frame` lines; not both.
    bool byMoments = false;
    std::vector<float>& frameTimes = result.script.frameTimes;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        // The size limit above keeps this offset well within 32 bits. It is taken before `text`
        // moves on to the next line.
        const auto lineStart = static_cast<std::uint32_t>(text.data() - whole.data());
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // `text` advances before anything can throw, so a bad line is passed over and the loop
        // still ends.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        if (const auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        Words w(line);
        // Blank and comment lines are skipped after being counted, so reported line numbers match
        // the file.
        if (w.empty()) continue;
        try {
            // The comment and a final '\r' are gone by now, so neither can make the line fail this
            // test.
            checkText(line);
            const std::string_view verb = w.next("an event");
            if ((verb == "at" || verb == "wait") && !frameTimes.empty())
                throw BadLine(fmt::format("'{}' in a script timed by 'frame' lines", verb));
            if (verb == "frame" && byMoments)
                throw BadLine("'frame' in a script timed by 'at' and 'wait'");
            if (verb == "at") {
                byMoments = true;
                const double t = w.seconds("a time");
                if (t < now) throw BadLine("time runs backwards: 'at' before an earlier line");
                now = t;
                w.end();
            } else if (verb == "wait") {
                byMoments = true;
                const double t = now + w.seconds("a time");
                if (t > kMaxSeconds)
                    throw BadLine(fmt::format("the script runs past {} seconds", kMaxSeconds));
                now = t;
                w.end();
            } else if (verb == "frame") {
                const float frameTime = frameSeconds(w);
                w.end();
                if (now + frameTime > kMaxSeconds)
                    throw BadLine(fmt::format("the script runs past {} seconds", kMaxSeconds));
                // The float is added, not the double that was read, so the clock sums the same
                // rounded frame times the script hands on.
                now += frameTime;
                frameTimes.push_back(frameTime);
            } else {
                ScriptAction a{};
                // The count of frames read so far is the number of the current one: after "frame
                // 0.5" and "frame 0.25" an event gets frame 2 and time 0.75.
                a.frame = frameTimes.size();
                a.line = lineNumber;
                a.lineStart = lineStart;
                a.time = now;
                readEvent(verb, w, a, registry);
                // Reached only when the whole line was read, so a half-filled action is never
                // kept.
                result.script.actions.push_back(std::move(a));
            }
        } catch (const BadLine& e) {
            result.errors.push_back(fmt::format("{}:{}: {}", sourceName, lineNumber, e.what()));
        }
    }
    return result;
}

}  // namespace arl::cli
