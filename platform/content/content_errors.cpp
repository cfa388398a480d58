/*
 * Collects content faults as one-line reports and suggests a likely name for a misspelt one. Both
 * forms of add end in the one that escapes control characters, so text and summary work from a
 * path and message already escaped. didYouMean wraps nearestName, which measures candidates with
 * editDistance; it returns a suffix to put straight after a message, or nothing.
 */
#include "platform/content/content_errors.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "platform/core/log_format.h"

namespace arl {

std::string ContentError::text() const {
    std::string out = file;
    if (line > 0) out += fmt::format(":{}", line);
    out += ": ";
    if (!path.empty()) out += path + ": ";
    return out + message;
}

namespace {}  // namespace

void ContentErrors::add(ContentError error) {
    // Names and values quoted in a report may hold control characters; each report stays
    // one line.
    error.path = withControlsEscaped(error.path);
    error.message = withControlsEscaped(error.message);
    errors_.push_back(std::move(error));
}

void ContentErrors::add(std::string file, int line, std::string path, std::string message) {
    add(ContentError{std::move(file), line, std::move(path), std::move(message)});
}

std::string ContentErrors::summary() const {
    if (errors_.empty()) return {};
    std::string out = errors_.front().text();
    if (errors_.size() > 1) out += fmt::format(" (and {} more)", errors_.size() - 1);
    return out;
}

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Keeps one row of the edit table instead of the whole of it: before row[j] is overwritten it
// holds the cost from the row above, and diagonal holds that row's value at j - 1. Letter case
// costs nothing, so "Sprite" and "sprit" are one edit apart.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const std::size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + cost});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string withArticle(std::string_view noun) {
    const bool vowel =
        !noun.empty() && std::string_view("AEIOUaeiou").find(noun[0]) != std::string_view::npos;
    return fmt::format("{} {}", vowel ? "an" : "a", noun);
}

std::string nearestName(std::string_view name, const std::vector<std::string_view>& known) {
    // A misspelling is a few edits away; anything further is a different name.
    if (name.empty() || name.size() > 64) return {};
    // A name of 12 characters allows 4 edits, one of 5 still allows 2.
    const std::size_t limit = std::max<std::size_t>(2, name.size() / 3);
    std::string_view best;
    // Starting one above the limit lets a distance equal to the limit win; on a tie the earlier
    // known name stays.
    std::size_t bestDistance = limit + 1;
    for (std::string_view k : known) {
        const std::size_t gap =
            k.size() > name.size() ? k.size() - name.size() : name.size() - k.size();
        // The difference in length is the fewest edits possible, so the table need not be filled
        // for these.
        if (gap > limit) continue;
        const std::size_t d = editDistance(name, k);
        if (d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return std::string(best);
}

std::string didYouMean(std::string_view name, const std::vector<std::string_view>& known) {
    const std::string nearest = nearestName(name, known);
    return nearest.empty() ? std::string() : fmt::format("; did you mean \"{}\"?", nearest);
}

}  // namespace arl
