#pragma once

#include <span>
#include <string_view>

namespace arl {
class ComponentRegistry;
}

namespace arl::cli {

struct ScriptAction;
class Words;
class EventParts;

// What a run names, beyond a place, for an event that took effect.
enum class EventNames {
    Nothing,
    ImageTarget,    // the image target of the action's name
    VirtualButton,  // the virtual button of the action's name
    Component,      // the component the action names, PATH:Class
};

// One kind of script line: its words, how the rest of the line is read and how the event
// reaches the engine. The reader and the player share what every event has: times,
// places looked up when they are reached, and the report of what each event did.
struct ScriptEvent {
    // The words the line starts with: "click", or a verb and one of its words,
    // "touch begin".
    std::string_view name;
    // Reads the words after the name into the action; throws BadLine.
    void (*read)(Words& words, ScriptAction& action);
    // Schedules the parts of the action `parts` is for. An event with no part at a place
    // is reported in the frame it is due in.
    void (*deliver)(EventParts& parts);
    EventNames names = EventNames::Nothing;
    // For a verb of several events, how an unknown second word is reported ("{0}" the
    // word, "{1}" the nearest known one); empty: "expected 'key down' or 'key up'".
    std::string_view unknownWord = {};
    // Checks the action against the content's classes when the reader is given them;
    // throws BadLine. Null for an event that names no class.
    void (*check)(const ScriptAction& action, const ComponentRegistry& registry) = nullptr;

    std::string_view verb() const { return name.substr(0, name.find(' ')); }
    // The verb's second word; empty when the event is its verb alone.
    std::string_view word() const {
        const auto space = name.find(' ');
        return space == std::string_view::npos ? std::string_view{} : name.substr(space + 1);
    }
};

// Every script event, those of one verb side by side, verbs in the order did-you-mean
// lists them.
std::span<const ScriptEvent> scriptEvents();

}  // namespace arl::cli
