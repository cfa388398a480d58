/*
 * Translates between Key values and their printed names through one table indexed by the enum's
 * numeric value, so both directions always agree.
 */
#include "platform/input/input_types.h"

#include <array>
#include <cctype>

namespace arl {

namespace {

// Entry order must follow the Key enum exactly, since position is the only link between them. A
// surplus entry fails to compile, but a swapped one silently renames keys.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "None",       "A",           "B",
    "C",          "D",           "E",
    "F",          "G",           "H",
    "I",          "J",           "K",
    "L",          "M",           "N",
    "O",          "P",           "Q",
    "R",          "S",           "T",
    "U",          "V",           "W",
    "X",          "Y",           "Z",
    "0",          "1",           "2",
    "3",          "4",           "5",
    "6",          "7",           "8",
    "9",          "Space",       "Return",
    "Escape",     "Backspace",   "Tab",
    "Delete",     "UpArrow",     "DownArrow",
    "LeftArrow",  "RightArrow",  "LeftShift",
    "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt",    "F1",
    "F2",         "F3",          "F4",
    "F5",         "F6",          "F7",
    "F8",         "F9",          "F10",
    "F11",        "F12",
};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The cast matters: std::tolower is undefined for negative char values, which non-ASCII bytes
    // can be.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string_view keyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    // Key::Count and anything above it give an empty view.
    return i < kKeyNames.size() ? kKeyNames[i] : std::string_view{};
}

// Scans the table in order, so "a" stops at index 1, Key::A, and "7" at index 34, Key::Digit7.
std::optional<Key> keyFromName(std::string_view name) {
    // "None" is not a key anyone presses.
    for (std::size_t i = 1; i < kKeyNames.size(); ++i)
        if (sameIgnoringCase(kKeyNames[i], name)) return static_cast<Key>(i);
    return std::nullopt;
}

}  // namespace arl
