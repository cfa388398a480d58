/*
 * Turns a watch expression into text, once per read, for as long as the caller keeps the watch.
 * Watch::parse sorts the expression into one of three sources (the location service, the frame's
 * draw list, or an object path with a property or component member) and refuses malformed ones
 * before anything runs. Reading goes through value(), which looks the object, component and member
 * up afresh on each call, so no pointer into the scene is held between frames. What it finds goes
 * through fieldValue and valueText, which call each other for nested fields and lists. A missing
 * value comes back as a bracketed note instead, and changed() compares the resulting texts.
 */
#include "cli/watch.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "cli/scene_paths.h"
#include "platform/content/component_registry.h"
#include "platform/content/content_errors.h"
#include "platform/core/event.h"
#include "platform/core/log_format.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/device/location_service.h"
#include "platform/loop/engine.h"
#include "platform/render/draw_list.h"

namespace arl::cli {

namespace {

// The names parse accepts after the last dot of an object watch, also offered in its error
// message. A name added here needs its own branch in objectValue, whose last line answers for
// whatever the branches above it did not match.
const std::vector<std::string_view> kObjectProperties = {
    "active",      "activeInHierarchy", "position", "localPosition", "rotation",
    "eulerAngles", "localEulerAngles",  "scale",    "count"};

// How many objects are at the path: a property of the path rather than of one object.
constexpr std::string_view kCount = "count";

// Where a path "PATH#N" (N in digits) has its '#'; npos for a path without one, so an
// object named "Item#A" is still found by its name.
std::size_t numberMark(std::string_view path) {
    // The last '#' counts, so "Item#A#2" is marked at 6 and leaves the name "Item#A".
    const auto hash = path.rfind('#');
    // A '#' at the very start or end is part of the name: "#2" has no name before it and "Item#"
    // has no digits after it.
    if (hash == std::string_view::npos || hash == 0 || hash + 1 == path.size())
        return std::string_view::npos;
    const std::string_view digits = path.substr(hash + 1);
    const bool allDigits =
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Digits alone are checked here, not their value; parse refuses zero and numbers too large for
    // number_.
    return allDigits ? hash : std::string_view::npos;
}

// The device's location service: its status and what the app's last start asked for. No
// object has a property of these names, so the two never meet.
constexpr std::string_view kLocation = "location.";
// A member added here needs a branch in locationValue, which takes anything other than the first
// two names as updateDistance.
const std::vector<std::string_view> kLocationMembers = {"status", "desiredAccuracy",
                                                        "updateDistance"};

// The whole expression has to match, not just the prefix. "location.active" is therefore no
// location watch and goes on to be read as the property of an object named "location".
bool isLocationWatch(std::string_view expression) {
    if (!expression.starts_with(kLocation)) return false;
    const std::string_view member = expression.substr(kLocation.size());
    return std::find(kLocationMembers.begin(), kLocationMembers.end(), member) !=
           kLocationMembers.end();
}

// The service's status, or a start argument; nothing, with `note` saying why, before the
// app first started the service.
std::optional<std::string> locationValue(const LocationService& location, std::string_view member,
                                         std::string& note) {
    // The status has a value even before the first start, so only the two start arguments can end
    // in the note below.
    if (member == "status") return std::string(locationStatusName(location.status()));
    const std::optional<float> asked =
        member == "desiredAccuracy" ? location.desiredAccuracy() : location.updateDistance();
    if (!asked) {
        note = "(not started)";
        return std::nullopt;
    }
    return logValue(*asked);
}

// The draw list of the frame just run: "draws.instanced", "draws.instance(0,5)",
// "draws.line(2)".
constexpr std::string_view kDraws = "draws.";
// Also the beginning of "instanced", as "line" is of "lines": a matching prefix proves nothing
// until memberArguments has accepted the rest, which for "instanced" is just "d".
constexpr std::string_view kInstance = "instance";
constexpr std::string_view kLine = "line";
// Used for suggestions and the list of known values only; the last two show a form to fill in and
// are not compared literally. What is accepted is decided in isDrawMember.
const std::vector<std::string_view> kDrawMembers = {"instanced", "lines", "debugLines",
                                                    "instance(CALL,INDEX)", "line(INDEX)"};

// The call and instance of a member "instance(CALL,INDEX)".
std::optional<std::array<std::size_t, 2>> instanceOf(std::string_view member) {
    if (!member.starts_with(kInstance)) return std::nullopt;
    return memberArguments<std::size_t, 2>(member.substr(kInstance.size()));
}

// The index of a member "line(INDEX)".
std::optional<std::size_t> lineOf(std::string_view member) {
    if (!member.starts_with(kLine)) return std::nullopt;
    const auto index = memberArguments<std::size_t, 1>(member.substr(kLine.size()));
    return index ? std::optional((*index)[0]) : std::nullopt;
}

// A matrix row by row, each row as a 4-vector prints.
template <class Show>
std::string matrixValue(const glm::mat4& m, const Show& show) {
    // glm indexes a matrix by column first, so one row is gathered from the same position in all
    // four columns. A translation, held in column 3, shows as the last number of each of the first
    // three rows.
    std::string out = "[";
    for (int row = 0; row < 4; ++row)
        out += (row ? ", " : "") + show(glm::vec4(m[0][row], m[1][row], m[2][row], m[3][row]));
    return out + "]";
}

// Checks the form of the member but not its indices. Whether "line(7)" exists depends on the
// frame, so that is left to drawValue on each read.
bool isDrawMember(std::string_view member) {
    return member == "instanced" || member == "lines" || member == "debugLines" ||
           instanceOf(member).has_value() || lineOf(member).has_value();
}

// A line's ends, each with its colour: "(0.00, 0.00, 0.00) (1.00, 0.00, 0.00, 1.00) to ...".
template <class Show>
std::string lineValue(const LineSegment& line, const Show& show) {
    return fmt::format("{} {} to {} {}", show(line.from), show(line.colour), show(line.to),
                       show(line.toColour));
}

// Counts of the frame's instanced calls and lines, one instance's matrix or one line;
// nothing, with `note` saying why, for an instance or a line the frame did not draw.
template <class Show>
std::optional<std::string> drawValue(const DrawList& draws, std::string_view member,
                                     const Show& show, std::string& note) {
    auto count = [](std::size_t n) { return logValue(static_cast<int>(n)); };
    if (member == "instanced") return count(draws.instancedDraws().size());
    if (member == "lines") return count(draws.lines().size());
    if (member == "debugLines") return count(draws.debugLines().size());
    if (const auto line = lineOf(member)) {
        // Indices count from 0: with two lines in the frame, line(0) and line(1) print, and
        // line(2) gives the note with the count.
        if (*line < draws.lines().size()) return lineValue(draws.lines()[*line], show);
        note =
            fmt::format("(no line {} in this frame (there are {}))", *line, draws.lines().size());
        return std::nullopt;
    }
    // Dereferenced below without a test: drawList_ is set only in parse, which lets through just
    // the members isDrawMember knows, and the other forms have returned by now.
    const auto at = instanceOf(member);
    try {
        return matrixValue(draws.instanceMatrix((*at)[0], (*at)[1]), show);
    } catch (const std::out_of_range& e) {
        // An index out of range is found by instanceMatrix itself, and its message becomes the
        // note, in brackets like the other notes.
        note = fmt::format("({})", e.what());
        return std::nullopt;
    }
}

// Numbers as the log shows them, or every one in shortest round-trip form.
class Numbers {
public:
    explicit Numbers(bool precise) : precise_(precise) {}

    template <class V>
    std::string operator()(const V& v) const {
        if constexpr (std::is_arithmetic_v<V>) {
            return logValue(v);
        } else {
            // logValue rounds a vector as a whole but not a lone number, so the precise form
            // prints the components one at a time and adds the brackets itself.
            if (!precise_) return logValue(v);
            std::string out = "(";
            for (int i = 0; i < V::length(); ++i) out += (i ? ", " : "") + logValue(v[i]);
            return out + ")";
        }
    }

private:
    bool precise_;
};

// Expects a name from kObjectProperties other than "count", which value() answers before it looks
// for an object.
std::string objectValue(SceneObject& o, std::string_view property, const Numbers& show) {
    const Transform& t = o.transform();
    if (property == "active") return logValue(o.activeSelf());
    if (property == "activeInHierarchy") return logValue(o.activeInHierarchy());
    if (property == "position") return show(t.position());
    if (property == "localPosition") return show(t.localPosition());
    if (property == "rotation") {
        // Copied into a vector in a fixed x, y, z, w order, so the text does not depend on how glm
        // stores or prints a quaternion.
        const glm::quat q = t.rotation();
        return show(glm::vec4(q.x, q.y, q.z, q.w));
    }
    if (property == "eulerAngles") return show(t.eulerAngles());
    if (property == "localEulerAngles") return show(t.localEulerAngles());
    return show(t.localScale());
}

// Declared ahead because the calls run in a circle: valueText hands a field to fieldValue, which
// comes back to valueText for a plain field or goes through listValue for each element of a list.
std::string fieldValue(const FieldPtr& field, const WatchStyle& style);

std::string referenceValue(const RefBase& ref, const WatchStyle& style) {
    EngineObject* target = ref.target();
    if (!target) return "None";
    if (auto* o = dynamic_cast<SceneObject*>(target)) return o->name();
    if (auto* c = dynamic_cast<Component*>(target))
        return fmt::format("{} ({})", c->object().name(), c->typeName());
    // assetPath is optional in WatchStyle, and calling an empty std::function throws, hence the
    // test. Without a path, only the kind of the target is shown.
    const std::string path = style.assetPath ? style.assetPath(*target) : std::string();
    if (path.empty()) return std::string(ref.targetKind());
    return fmt::format("{} ({})", path, ref.targetKind());
}

// One value of a field or of state as a watch prints it.
template <class V>
std::string valueText(const V& v, const WatchStyle& style) {
    if constexpr (std::is_same_v<V, std::string>) {
        // The quotes keep an empty string visible and set text apart from a bare word such as the
        // None of an empty reference.
        return fmt::format("\"{}\"", v);
    } else if constexpr (std::is_same_v<V, RefBase>) {
        return referenceValue(v, style);
    } else if constexpr (std::is_same_v<V, EventBase>) {
        return fmt::format("{} bindings", v.persistentCalls().size());
    } else if constexpr (std::is_same_v<V, glm::quat>) {
        // The same x, y, z, w order as the rotation property, so the two can be compared as text.
        return Numbers(style.precise)(glm::vec4(v.x, v.y, v.z, v.w));
    } else if constexpr (std::is_same_v<V, std::int32_t>) {
        return logValue(static_cast<int>(v));
    } else if constexpr (std::is_same_v<V, glm::mat4>) {
        return matrixValue(v, Numbers(style.precise));
    } else if constexpr (std::is_same_v<V, StateNames>) {
        return fmt::format("[{}]", fmt::join(v.names, ", "));
    } else if constexpr (std::is_same_v<V, StateText>) {
        return v.text;
    } else if constexpr (std::is_same_v<V, FieldPtr>) {
        return fieldValue(v, style);
    } else {
        // Whatever gets here must be a number or have a static length() and an index operator, as
        // Numbers requires. A new kind of state value without them needs a branch above.
        return Numbers(style.precise)(v);
    }
}

// Elements are printed by fieldValue, so a list inside a list nests its brackets; an empty list
// gives "[]".
std::string listValue(const ListField& list, const WatchStyle& style) {
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i)
        out += (i ? ", " : "") + fieldValue(list.element(i), style);
    return out + "]";
}

std::string fieldValue(const FieldPtr& field, const WatchStyle& style) {
    return std::visit(
        [&style](const auto& f) -> std::string {
            // A list is held in the variant directly, while the other alternatives are pointers
            // and are dereferenced for valueText.
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(f)>, ListField>)
                return listValue(f, style);
            else
                return valueText(*f, style);
        },
        field);
}

// Asks whether the member can be looked up, without reading it, so one that has no value at the
// moment still counts as known.
bool hasMember(Component& c, std::string_view member) {
    return declaredMember(c, member) != nullptr;
}

std::vector<std::string_view> componentNames(const SceneObject& o) {
    std::vector<std::string_view> names;
    for (const auto& c : o.components()) names.push_back(c->typeName());
    return names;
}

// Refuses a class or field the registry does not know; "" when both are known.
std::string unknownMember(const ComponentRegistry& registry, std::string_view component,
                          std::string_view member) {
    // Members are declared by an instance, so a throwaway component is made just to be asked. An
    // Animator made this way has no controller and lets any parameter name through; a misspelt one
    // shows up later, as the note from value().
    const auto made = registry.create(component);
    if (!made)
        return fmt::format("unknown component \"{}\"{}", component,
                           didYouMean(component, registry.names()));
    if (hasMember(*made, member)) return {};
    return fmt::format("{} has no field or state \"{}\"{}", component, member,
                       didYouMean(member, declaredMembers(*made)));
}

}  // namespace

std::optional<Watch> Watch::parse(std::string_view expression, std::string& error,
                                  const ComponentRegistry* registry) {
    Watch w;
    w.expression_ = std::string(expression);
    if (isLocationWatch(expression)) {
        w.member_ = std::string(expression.substr(kLocation.size()));
        w.location_ = true;
        return w;
    }
    // Here the prefix alone decides: whatever starts with "draws." is either a draw-list value or
    // refused, and is not tried as an object path.
    if (expression.starts_with(kDraws)) {
        w.member_ = std::string(expression.substr(kDraws.size()));
        w.drawList_ = true;
        if (isDrawMember(w.member_)) return w;
        error =
            fmt::format("'{}': unknown draw-list value '{}'{} (known: {})", expression, w.member_,
                        didYouMean(w.member_, kDrawMembers), fmt::join(kDrawMembers, ", "));
        return std::nullopt;
    }
    // The last colon separates the path, so object names may contain colons.
    const auto colon = expression.rfind(':');
    if (colon != std::string_view::npos) {
        const std::string_view tail = expression.substr(colon + 1);
        // The first dot after the colon ends the component name, and the member keeps the others:
        // "A:Renderer.material.x" gives component "Renderer" and member "material.x".
        const auto dot = tail.find('.');
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == tail.size()) {
            error = fmt::format("'{}': expected PATH:Component.field", expression);
            return std::nullopt;
        }
        w.component_ = std::string(tail.substr(0, dot));
        w.member_ = std::string(tail.substr(dot + 1));
        w.path_ = std::string(expression.substr(0, colon));
        if (registry) {
            if (std::string why = unknownMember(*registry, w.component_, w.member_); !why.empty()) {
                error = fmt::format("'{}': {}", expression, why);
                return std::nullopt;
            }
        }
    } else {
        // The last dot, so names may contain dots: "Item.v2.active" is the property "active" of
        // "Item.v2". A trailing dot leaves an empty property, which the list below refuses.
        const auto dot = expression.rfind('.');
        if (dot == std::string_view::npos || dot == 0) {
            error = fmt::format("'{}': expected PATH.property or PATH:Component.field", expression);
            return std::nullopt;
        }
        w.path_ = std::string(expression.substr(0, dot));
        w.member_ = std::string(expression.substr(dot + 1));
        if (std::find(kObjectProperties.begin(), kObjectProperties.end(), w.member_) ==
            kObjectProperties.end()) {
            error = fmt::format("'{}': unknown object property '{}'{} (known: {})", expression,
                                w.member_, didYouMean(w.member_, kObjectProperties),
                                fmt::join(kObjectProperties, ", "));
            return std::nullopt;
        }
    }
    if (const auto hash = numberMark(w.path_); hash != std::string::npos) {
        const std::string_view digits = std::string_view(w.path_).substr(hash + 1);
        const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), w.number_);
        // Zero is refused because number_ uses it for a path without a number. A number too large
        // for number_ fails in from_chars and is refused too.
        if (read.ec != std::errc() || w.number_ == 0) {
            error = fmt::format("'{}': expected PATH#N, N from 1, for the Nth object at PATH",
                                expression);
            return std::nullopt;
        }
        // Cut only now, since digits is a view into path_. "List/Item#2" leaves the path
        // "List/Item" and the number 2.
        w.path_.resize(hash);
        // Only the object property is refused: a component may have a member of its own called
        // count, so "PATH#2:Component.count" stays valid.
        if (w.component_.empty() && w.member_ == kCount) {
            error =
                fmt::format("'{}': PATH.count counts the objects at PATH, without #N", expression);
            return std::nullopt;
        }
    }
    // Tested after both branches, for expressions such as ":Component.field" where nothing stands
    // before the colon.
    if (w.path_.empty()) {
        error = fmt::format("'{}': expected an object path", expression);
        return std::nullopt;
    }
    return w;
}

std::optional<std::string> Watch::value(Engine& engine, const WatchStyle& style,
                                        std::string& note) const {
    if (location_) return locationValue(engine.location(), member_, note);
    const Numbers show(style.precise);
    if (drawList_) return drawValue(engine.draws(), member_, show, note);
    // Answered before the object lookup, so a path with no objects counts as 0 and does not end in
    // "(no object)".
    if (component_.empty() && member_ == kCount)
        return logValue(static_cast<int>(objectsAt(engine, path_).size()));
    SceneObject* o = object(engine);
    if (!o) {
        note = "(no object)";
        return std::nullopt;
    }
    if (component_.empty()) return objectValue(*o, member_, show);
    Component* c = componentNamed(*o, component_);
    if (!c) {
        note = fmt::format("(no {})", component_);
        return std::nullopt;
    }
    const StateRead read = declaredMember(*c, member_);
    // Two things can leave this empty: the component declares no such member, or the member is
    // declared but gives nothing now, as an Animator does for a parameter its controller lacks.
    // Both get the same note.
    std::optional<StateValue> found = read ? read() : std::nullopt;
    if (!found) {
        note = fmt::format("(no field '{}')", member_);
        return std::nullopt;
    }
    return std::visit([&style](const auto& v) { return valueText(v, style); }, *found);
}

SceneObject* Watch::object(Engine& engine) const {
    // Inactive objects count: their active flag is worth watching.
    if (number_ == 0) return engine.find(path_, false);
    // N counts from 1 in the order objectsAt lists them. With three objects at the path, #2 is
    // all[1] and #4 gives null.
    const std::vector<SceneObject*> all = objectsAt(engine, path_);
    return number_ <= all.size() ? all[number_ - 1] : nullptr;
}

// Leaves last_ and resolved_ alone, so reading in between does not affect what changed() reports
// next.
std::string Watch::read(Engine& engine, const WatchStyle& style) const {
    std::string note;
    return value(engine, style, note).value_or(note);
}

// Notes are compared like values: "1", "1", "(no object)" reports the first and the third. The
// first call reports in any case, as there is nothing to compare with. Since the printed texts are
// compared, a movement too small to show in the rounded form is no change unless the style is
// precise.
std::optional<std::string> Watch::changed(Engine& engine, const WatchStyle& style) {
    std::string note;
    auto found = value(engine, style, note);
    // Stays true once set, even if the object disappears later.
    resolved_ |= found.has_value();
    std::string now = found.value_or(note);
    if (last_ && *last_ == now) return std::nullopt;
    last_ = now;
    return now;
}

// Repeats the lookups of value() in the same order (object, component, member) and explains the
// first one that fails, so the two have to be kept in step.
std::string Watch::whyMissing(Engine& engine, const std::vector<std::string>& knownPaths) const {
    // Of the draw list only an instance or a line can be missing.
    if (drawList_)
        return fmt::format("no frame drew that {}", lineOf(member_) ? "line" : "instance");
    if (location_) return "the app never started the location service";
    SceneObject* o = object(engine);
    // With a number, the count of objects at the path says more than a similar path would: "#5"
    // where there are 3.
    if (!o && number_ > 0)
        return fmt::format("no object #{} at '{}' (there are {})", number_, path_,
                           objectsAt(engine, path_).size());
    if (!o) return fmt::format("no object at '{}'{}", path_, didYouMeanPath(path_, knownPaths));
    Component* c = componentNamed(*o, component_);
    if (!c)
        return fmt::format("'{}' has no {}{}", path_, component_,
                           didYouMean(component_, componentNames(*o)));
    return fmt::format("{} has no field or state \"{}\"{}", component_, member_,
                       didYouMean(member_, declaredMembers(*c)));
}

}  // namespace arl::cli
