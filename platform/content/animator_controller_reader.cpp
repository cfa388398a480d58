/*
 * Reads an animator controller from content and builds the asset from it. Each record describes
 * its members to the Reflector in the order they are needed: a check runs at its place, later
 * lines branch on what it set, and one that returns false leaves the rest of the record unread.
 * The controller record fills a shared Draft with parameters and clips before the states, so that
 * names can be turned into indices. Once all is read, the made() methods copy the records into the
 * asset in the order those indices count by.
 */
#include "platform/content/animator_controller_reader.h"

#include <algorithm>
#include <functional>
#include <set>

#include <fmt/format.h>

#include "platform/animation/animator_controller.h"
#include "platform/content/content_errors.h"

namespace arl {

namespace {

constexpr std::string_view kMaterialPrefix = "material.";
// For members that must be present. Those that named() looks up go without it, as named() reports
// a missing one itself.
constexpr Domain kNeeded = Domain{}.required();

// What the records read so far give the records after them.
struct Draft {
    // Holds only parameters of a known type. Conditions store indices into this list, so the
    // asset's parameters are copied from it and not from the records.
    std::vector<AnimatorParameter> parameters;
    // Views of the names in ControllerRecord::clips, which must not change while these are in use.
    std::vector<std::string_view> clips;
    // The names of the states, every one read so far.
    std::function<std::vector<std::string_view>()> states;
    std::set<std::string, std::less<>> stateNames;
};

// The index of the name the text member `member` holds among `names`; nothing, with a
// fault, when it is left out or names none.
std::optional<std::size_t> named(const RecordCheck& check, std::string_view member,
                                 const std::string& name,
                                 const std::vector<std::string_view>& names,
                                 std::string_view what) {
    const ContentNode node = check[member];
    if (!node.exists()) {
        node.error(fmt::format("a {} is needed here", what));
        return std::nullopt;
    }
    // A member that could not be read gets no second fault here.
    if (!check.read(member)) return std::nullopt;
    // The first match wins, so a name given twice leads to the earlier one.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return i;
    node.error(fmt::format("no {} \"{}\"{}", what, name, didYouMean(name, names)));
    return std::nullopt;
}

// A time or a speed: one below 0 is a fault, and is still what later checks see.
void notNegative(const RecordCheck& check, std::string_view member, float value) {
    if (check.read(member) && value < 0.0f) check[member].error("cannot be negative");
}

// {"type": "float", "default": 0}: a parameter, named by its key.
struct ParameterRecord {
    static constexpr std::string_view kRecordName = "parameter";

    std::string type;
    bool flag = false;
    float number = 0.0f;
    std::int32_t whole = 0;
    bool sound = false;

    void describe(Reflector& r) {
        r("type", type, kNeeded);
        r.check([this](const RecordCheck& check) {
            if (!check.read("type")) return false;
            if (type != "bool" && type != "float" && type != "int") {
                check["type"].error(
                    fmt::format("unknown parameter type \"{}\" (bool, float or int)", type));
                return false;
            }
            // Soundness rests on the type alone: a parameter with a bad default still enters the
            // draft, so conditions that name it gain no faults of their own.
            return sound = true;
        });
        // The type is known by now and picks the field that takes the default; without one the
        // field stays false or 0.
        if (type == "float")
            r("default", number);
        else if (type == "int")
            r("default", whole);
        else
            r("default", flag);
    }
    // Has to branch as describe() does, since only the field for this type was read.
    AnimatorValue defaultValue() const {
        if (type == "float") return number;
        if (type == "int") return whole;
        return flag;
    }
};

// For a material's property, `material` gets what follows the prefix: "material.Glow" gives
// "Glow". The prefix with nothing after it counts as unknown.
std::optional<CurveProperty> curveProperty(const ContentNode& node, const std::string& name,
                                           std::string& material) {
    if (name == "localPosition") return CurveProperty::LocalPosition;
    if (name == "localEulerAngles") return CurveProperty::LocalEulerAngles;
    if (name == "localScale") return CurveProperty::LocalScale;
    if (name.starts_with(kMaterialPrefix) && name.size() > kMaterialPrefix.size()) {
        material = name.substr(kMaterialPrefix.size());
        return CurveProperty::MaterialFloat;  // a vector, if its keys say so
    }
    const std::vector<std::string_view> known = {"localPosition", "localEulerAngles", "localScale",
                                                 "material.PROPERTY"};
    node.error(fmt::format("unknown property \"{}\"{}", name, didYouMean(name, known)));
    return std::nullopt;
}

struct CurveRecord;

// {"time": 0.5, "value": [0, 0, -40]}: a 3-vector for a transform's property; for a
// material's, a number or a vector (a colour), as the curve's first key decides.
struct KeyRecord {
    static constexpr std::string_view kRecordName = "key";

    // Followed again by value() when the clip is made, so the curve must still be at this address
    // then.
    const CurveRecord* curve = nullptr;
    float time = 0.0f;
    // The curve's property decides which one of these three is read, and value() picks the same
    // one.
    glm::vec3 position{0.0f};
    glm::vec4 vector{0.0f};
    float number = 0.0f;
    // Set once the value is read; a key without it is passed over when times are compared.
    bool sound = false;

    void describe(Reflector& r);
    glm::vec4 value() const;
};

// {"path": "Lever", "property": "localEulerAngles", "keys": [...]}; an unknown property
// reads no keys.
struct CurveRecord {
    static constexpr std::string_view kRecordName = "curve";

    std::string path;
    std::string propertyName;
    CurveProperty property = CurveProperty::LocalPosition;
    std::string material;
    std::vector<KeyRecord> keys;

    void describe(Reflector& r) {
        r("path", path);
        r("property", propertyName, kNeeded);
        // The kind of value must be settled before the keys are read, so this looks ahead at the
        // first key in the document: for a material, [1, 0, 0, 1] there makes it a vector curve
        // and 0.5 a number curve.
        r.check([this](const RecordCheck& check) {
            if (!check.read("property")) return false;
            const auto known = curveProperty(check["property"], propertyName, material);
            if (!known) return false;
            property = *known;
            const ContentNode list = check["keys"];
            if (list.isArray() && list.size() == 0) list.error("a curve needs at least one key");
            const ContentNode first = list[0]["value"];
            if (property == CurveProperty::MaterialFloat && first.exists() && !first.isNumber())
                property = CurveProperty::MaterialVector;
            return true;
        });
        r("keys", keys, KeyRecord{this}, kNeeded);
    }
    // The time of the last key read soundly before `key`.
    std::optional<float> timeBefore(const KeyRecord& key) const {
        std::optional<float> last;
        for (const KeyRecord& k : keys) {
            // The key is found by its address, so it must be the element in `keys` itself and not
            // a copy.
            if (&k == &key) break;
            if (k.sound) last = k.time;
        }
        return last;
    }
    // Takes the last sound key in list order, which is also the latest when the keys are in time
    // order.
    std::optional<float> lastTime() const {
        std::optional<float> last;
        for (const KeyRecord& k : keys)
            if (k.sound) last = k.time;
        return last;
    }
};

void KeyRecord::describe(Reflector& r) {
    r("time", time);
    r.check([this](const RecordCheck& check) {
        notNegative(check, "time", time);
        // Equal times are allowed. After keys at 0 and 0.5, one at 0.3 is a fault; a further one
        // at 0.4 passes, as it is held against 0.3. One misplaced key so gives one fault.
        if (const auto before = curve->timeBefore(*this); before && time < *before)
            check["time"].error("keys go in time order");
        return true;
    });
    if (curve->property == CurveProperty::MaterialVector)
        r("value", vector, kNeeded);
    else if (curve->property == CurveProperty::MaterialFloat)
        r("value", number, kNeeded);
    else
        r("value", position, kNeeded);
    r.check([this](const RecordCheck& check) { return sound = check.read("value"); });
}

// Brings each kind of value to four numbers: a single number goes into x, and a 3-vector leaves w
// at 0.
glm::vec4 KeyRecord::value() const {
    if (curve->property == CurveProperty::MaterialVector) return vector;
    if (curve->property == CurveProperty::MaterialFloat) return {number, 0.0f, 0.0f, 0.0f};
    return {position, 0.0f};
}

// {"time": 1.5, "function": "AnimationWithFrictionEnd"}
struct EventRecord {
    static constexpr std::string_view kRecordName = "animation event";

    float time = 0.0f;
    std::string function;
    bool sound = false;

    void describe(Reflector& r) {
        r("time", time);
        r.check([this](const RecordCheck& check) {
            notNegative(check, "time", time);
            return true;
        });
        r("function", function, kNeeded);
        r.check([this](const RecordCheck& check) {
            if (!check.read("function")) return false;
            // The event still counts as sound after this fault, so its time goes on to count
            // towards the clip's length.
            if (function.empty()) check["function"].error("an event names the operation it calls");
            return sound = true;
        });
    }
};

// {"length": 1, "loop": false, "curves": [...], "events": [...], "rootMotion": [0, 0, 1]};
// without a length, it lasts until its last key or event.
struct ClipRecord {
    static constexpr std::string_view kRecordName = "clip";

    bool loop = false;
    std::vector<CurveRecord> curves;
    std::vector<EventRecord> events;
    glm::vec3 rootMotion{0.0f};
    float length = 0.0f;

    void describe(Reflector& r) {
        r("loop", loop);
        r("curves", curves);
        r("events", events);
        r("rootMotion", rootMotion);
        // Curves and events are read before the length because they give its default: with the
        // last key at 1 s and the last event at 1.5 s it is 1.5. A length in the document then
        // replaces it.
        r.check([this](const RecordCheck&) {
            length = std::max(lastKey(), lastEvent().value_or(0.0f));
            return true;
        });
        r("length", length);
        r.check([this](const RecordCheck& check) {
            notNegative(check, "length", length);
            if (loop && length <= 0.0f) check.node().error("a looping clip needs a length above 0");
            // Only events are held against the length; a key may lie beyond it.
            if (const auto last = lastEvent(); last && *last > length)
                check["length"].error(fmt::format(
                    "the clip is {} s long, shorter than its last event at {} s", length, *last));
            return true;
        });
    }
    float lastKey() const {
        float last = 0.0f;
        for (const CurveRecord& c : curves) last = std::max(last, c.lastTime().value_or(0.0f));
        return last;
    }
    // Events may be written in any order, so this looks for the largest time. An empty result
    // tells a clip without sound events from one whose event is at 0.
    std::optional<float> lastEvent() const {
        std::optional<float> last;
        for (const EventRecord& e : events)
            if (e.sound) last = std::max(last.value_or(e.time), e.time);
        return last;
    }
    AnimationClip made(std::string name) const {
        AnimationClip clip{std::move(name), length, loop, {}, {}, rootMotion};
        for (const CurveRecord& c : curves) {
            AnimationCurve curve{c.path, c.property, c.material, {}};
            for (const KeyRecord& k : c.keys) curve.keys.push_back({k.time, k.value()});
            clip.curves.push_back(std::move(curve));
        }
        for (const EventRecord& e : events) clip.events.push_back({e.time, e.function});
        // The asset's events go in time order, and those at the same time keep the order they were
        // written in.
        std::stable_sort(
            clip.events.begin(), clip.events.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        return clip;
    }
};

// {"parameter": "Switch", "is": "true"}, {"parameter": "x", "is": "greater", "value": 0.1}
struct ConditionRecord {
    static constexpr std::string_view kRecordName = "condition";

    const Draft* draft = nullptr;
    std::string parameterName{};
    // An index into draft->parameters, empty when the name was missing or unknown.
    std::optional<std::size_t> parameter{};
    std::string is{};
    std::int32_t whole = 0;
    double number = 0.0;
    AnimatorCondition condition{};

    void describe(Reflector& r) {
        r("parameter", parameterName);
        r.check([this](const RecordCheck& check) {
            std::vector<std::string_view> names;
            for (const AnimatorParameter& p : draft->parameters) names.push_back(p.name);
            parameter = named(check, "parameter", parameterName, names, "parameter");
            // Goes on even without a parameter; compares() then ends the reading and adds no
            // fault.
            return true;
        });
        r("is", is, kNeeded);
        r.check([this](const RecordCheck& check) { return compares(check); });
        // Not reached for a bool, as compares() returns false for it. An int parameter is compared
        // with a whole number, a float with any number.
        if (type() == AnimatorParameterType::Int)
            r("value", whole, kNeeded);
        else
            r("value", number, kNeeded);
        r.check([this](const RecordCheck&) {
            condition.threshold = type() == AnimatorParameterType::Int ? whole : number;
            return true;
        });
    }
    AnimatorParameterType type() const {
        return parameter ? draft->parameters[*parameter].type() : AnimatorParameterType::Float;
    }
    // Whether the comparison is one there is and fits the parameter's type; a bool's
    // takes no value.
    bool compares(const RecordCheck& check) {
        if (!parameter || !check.read("is")) return false;
        static const std::vector<std::pair<std::string_view, ConditionMode>> kModes = {
            {"true", ConditionMode::If},         {"false", ConditionMode::IfNot},
            {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
            {"equals", ConditionMode::Equals},   {"notEquals", ConditionMode::NotEquals}};
        const auto mode = std::find_if(kModes.begin(), kModes.end(),
                                       [&](const auto& m) { return m.first == is; });
        if (mode == kModes.end()) {
            std::vector<std::string_view> names;
            for (const auto& m : kModes) names.push_back(m.first);
            check["is"].error(
                fmt::format("unknown comparison \"{}\"{}", is, didYouMean(is, names)));
            return false;
        }
        const AnimatorParameter& p = draft->parameters[*parameter];
        if (!modeFits(mode->second, p.type())) {
            std::vector<std::string_view> fitting;
            for (const auto& m : kModes)
                if (modeFits(m.second, p.type())) fitting.push_back(m.first);
            check["is"].error(
                fmt::format("\"{}\" does not test the {} parameter \"{}\"; it takes {}", is,
                            parameterTypeName(p.type()), p.name, fmt::join(fitting, ", ")));
            return false;
        }
        // With x as the second parameter, {"parameter": "x", "is": "greater", "value": 0.1} gives
        // index 1, Greater and 0 here; the last check in describe() then puts in 0.1. For a bool
        // the 0 stays.
        condition = {*parameter, mode->second, 0.0};
        if (p.type() != AnimatorParameterType::Bool) return true;
        if (check["value"].exists()) check["value"].error("\"true\" and \"false\" take no value");
        // By itself no sign of a fault: it keeps describe() from asking for a value that a bool
        // does not have.
        return false;
    }
};

// {"to": "Closed", "conditions": [...], "exitTime": 1, "duration": 0.25}
struct TransitionRecord {
    static constexpr std::string_view kRecordName = "transition";

    const Draft* draft = nullptr;
    std::string toName{};
    std::optional<std::size_t> to{};
    std::vector<ConditionRecord> conditions{};
    float exitTime = 0.0f;
    bool hasExitTime = false;
    float duration = 0.0f;

    void describe(Reflector& r) {
        r("to", toName);
        r.check([this](const RecordCheck& check) {
            to = named(check, "to", toName, draft->states(), "state");
            return true;
        });
        r("conditions", conditions, ConditionRecord{draft});
        r("exitTime", exitTime);
        r.check([this](const RecordCheck& check) {
            // Asked of the document, since the number alone cannot tell a written exit time of 0
            // from none.
            hasExitTime = check["exitTime"].exists();
            notNegative(check, "exitTime", exitTime);
            return true;
        });
        r("duration", duration);
        r.check([this](const RecordCheck& check) {
            notNegative(check, "duration", duration);
            // Counts the conditions in the document, not the sound ones, so a faulty condition
            // does not bring this fault as well. It relies on hasExitTime from the check before.
            if (check["conditions"].size() == 0 && !hasExitTime)
                check.node().error(
                    "a transition needs conditions or an exit time, or it is taken at once");
            return true;
        });
    }
    AnimatorTransition made() const {
        AnimatorTransition t{to.value_or(0), {}, std::nullopt, duration};
        for (const ConditionRecord& c : conditions) t.conditions.push_back(c.condition);
        // Left empty unless written, so the asset too can tell no exit time from one of 0.
        if (hasExitTime) t.exitTime = exitTime;
        return t;
    }
};

// {"name": "Closed", "clip": "Close", "speed": 1, "transitions": [...]}; the transitions
// are read once every state has its name, so they may lead to a state further down.
struct StateRecord {
    static constexpr std::string_view kRecordName = "state";

    Draft* draft = nullptr;
    std::string name{};
    std::string clipName{};
    std::optional<std::size_t> clip{};
    float speed = 1.0f;
    std::vector<TransitionRecord> transitions{};

    void describe(Reflector& r) {
        r("name", name, kNeeded);
        r.check([this](const RecordCheck& check) {
            // insert() says whether the name was new, so the later of two equal names gets the
            // fault.
            if (!draft->stateNames.insert(name).second)
                check["name"].error(fmt::format("a second state named \"{}\"", name));
            return true;
        });
        r("clip", clipName);
        r.check([this](const RecordCheck& check) {
            // A state may go without a clip, and named() would report a missing one, so it is
            // asked only when the member is there.
            if (check["clip"].exists()) clip = named(check, "clip", clipName, draft->clips, "clip");
            return true;
        });
        r("speed", speed);
        r.check([this](const RecordCheck& check) {
            notNegative(check, "speed", speed);
            return true;
        });
        r.afterSiblings();
        r("transitions", transitions, TransitionRecord{draft});
    }
};

// The whole controller; it is made only when all of it is sound.
struct ControllerRecord {
    Draft draft;
    std::vector<std::pair<std::string, ParameterRecord>> parameters;
    std::vector<std::pair<std::string, ClipRecord>> clips;
    std::vector<StateRecord> states;
    std::vector<TransitionRecord> anyState;
    std::string defaultStateName;
    // The first state, unless the document names another.
    std::size_t defaultState = 0;

    void describe(Reflector& r) {
        // Collects the names afresh on each call: `states` grows during the reading, so a kept
        // list would lack names and might point at strings that have moved. The function holds
        // this record's address, so the record must stay in place.
        draft.states = [this] {
            std::vector<std::string_view> names;
            for (const StateRecord& s : states) names.push_back(s.name);
            return names;
        };
        r("parameters", parameters);
        r("clips", clips);
        // Has to run after the clips and before the states, which look their names up in the
        // draft. A clip is listed even when it has faults, so that a state playing it is not
        // reported too.
        r.check([this](const RecordCheck& check) {
            draft.parameters.clear();
            for (const auto& [name, p] : parameters)
                if (p.sound) draft.parameters.push_back({name, p.defaultValue()});
            draft.clips.clear();
            for (const auto& [name, clip] : clips) draft.clips.push_back(name);
            const ContentNode list = check["states"];
            if (list.isArray() && list.size() == 0)
                list.error("a controller needs at least one state");
            return true;
        });
        r("states", states, StateRecord{&draft}, kNeeded);
        // Read after the states, so these transitions can lead to any of them without waiting for
        // siblings.
        r("anyState", anyState, TransitionRecord{&draft});
        r("defaultState", defaultStateName);
        r.check([this](const RecordCheck& check) {
            if (check["defaultState"].exists())
                defaultState =
                    named(check, "defaultState", defaultStateName, draft.states(), "state")
                        .value_or(0);
            return true;
        });
    }
};

}  // namespace

// Reads the whole record first and fills the asset only if create() gives one.
void readAnimatorController(AssetReadContext& ctx) {
    ControllerRecord record;
    ctx.read(record);
    const std::string name = ctx.name();
    AnimatorController* made = ctx.create<AnimatorController>();
    if (!made) return;
    made->name = name;
    // Parameters, clips and states are copied in the order they were looked up in, as conditions,
    // states and transitions refer to them by index. Leaving one out or sorting them here would
    // make those indices point at others.
    for (const AnimatorParameter& p : record.draft.parameters) made->parameters.push_back(p);
    for (const auto& [clipName, clip] : record.clips) made->clips.push_back(clip.made(clipName));
    for (const StateRecord& s : record.states) {
        AnimatorState state{s.name, s.clip, s.speed, {}};
        for (const TransitionRecord& t : s.transitions) state.transitions.push_back(t.made());
        made->states.push_back(std::move(state));
    }
    for (const TransitionRecord& t : record.anyState) made->anyStateTransitions.push_back(t.made());
    made->defaultState = record.defaultState;
}

}  // namespace arl
