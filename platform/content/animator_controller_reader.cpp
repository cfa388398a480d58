/*
 * Turns an animator controller's content into a Draft of parameters, clips, states and
 * transitions, then moves the draft into the asset. The sections are read in order of dependence:
 * states look up clips, conditions look up parameters and transitions look up states, so a list
 * has to be complete before names are sought in it. Names found this way become indices into the
 * draft's lists. A fault is recorded at its node and reading usually goes on, so one pass can
 * report several faults.
 */
#include "platform/content/animator_controller_reader.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "platform/animation/animator_controller.h"
#include "platform/content/content_errors.h"

namespace arl {

namespace {

// What follows the prefix is the material's own property name: "material._Cutoff" gives "_Cutoff".
constexpr std::string_view kMaterialPrefix = "material.";

// What reading gathers before the asset is made; it is made only when all of it is sound.
struct Draft {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    // An index into `states`; it stays at 0, the first state, when the content names no default.
    std::size_t defaultState = 0;
};

// The views point into the strings of `list`, so the list must outlive them and stay unchanged
// while they are used.
std::vector<std::string_view> namesOf(const auto& list) {
    std::vector<std::string_view> names;
    for (const auto& item : list) names.push_back(item.name);
    return names;
}

// The index of the entry of `list` that `node` names; nothing, with a fault, when none.
template <class List>
std::optional<std::size_t> named(const ContentNode& node, const List& list, std::string_view what) {
    if (!node.exists()) {
        node.error(fmt::format("a {} is needed here", what));
        return std::nullopt;
    }
    const auto name = node.readString();
    if (!name) return std::nullopt;
    // The first entry wins when two share a name.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == *name) return i;
    node.error(fmt::format("no {} \"{}\"{}", what, *name, didYouMean(*name, namesOf(list))));
    return std::nullopt;
}

// A number that may be left out, not negative.
float notNegative(const ContentNode& node, float fallback) {
    if (!node.exists()) return fallback;
    const auto value = node.readFloat();
    // A negative number is reported but still returned, so the caller can go on and find more
    // faults; the fallback stands in only for a number that is left out or cannot be read.
    if (value && *value < 0.0f) node.error("cannot be negative");
    return value.value_or(fallback);
}

// {"Switch": {"type": "bool", "default": false}, "x": {"type": "float"}}
void readParameters(const ContentNode& node, Draft& draft) {
    if (!node.exists() || !node.expectObject()) return;
    for (std::size_t i = 0; i < node.size(); ++i) {
        const ContentNode p = node.memberAt(i);
        if (!p.expectObject()) continue;
        p.rejectUnknownMembers({"type", "default"}, "a parameter", "member");
        const auto type = p["type"].readString();
        if (!type) continue;
        const ContentNode value = p["default"];
        // The parameter's kind is passed on only through the C++ type of this value, which is why
        // the int branch falls back to std::int32_t{0} and the float branch to 0.0f.
        AnimatorValue defaultValue;
        if (*type == "bool")
            defaultValue = value.exists() ? value.readBool().value_or(false) : false;
        else if (*type == "float")
            defaultValue = value.exists() ? value.readFloat().value_or(0.0f) : 0.0f;
        else if (*type == "int")
            defaultValue = value.exists() ? value.readInt().value_or(0) : std::int32_t{0};
        else {
            p["type"].error(
                fmt::format("unknown parameter type \"{}\" (bool, float or int)", *type));
            // No parameter is added, so a condition that names this one is reported as well.
            continue;
        }
        draft.parameters.push_back({std::string(p.key()), defaultValue});
    }
}

// Maps a property name to its kind. `material` is written only for a material property and left as
// it was otherwise.
std::optional<CurveProperty> curveProperty(const ContentNode& node, std::string& material) {
    const auto name = node.readString();
    if (!name) return std::nullopt;
    if (*name == "localPosition") return CurveProperty::LocalPosition;
    if (*name == "localEulerAngles") return CurveProperty::LocalEulerAngles;
    if (*name == "localScale") return CurveProperty::LocalScale;
    // The size test sends a bare "material.", with no property after it, on to the
    // unknown-property fault.
    if (name->starts_with(kMaterialPrefix) && name->size() > kMaterialPrefix.size()) {
        material = name->substr(kMaterialPrefix.size());
        return CurveProperty::MaterialFloat;  // a vector, if its keys say so
    }
    const std::vector<std::string_view> known = {"localPosition", "localEulerAngles", "localScale",
                                                 "material.PROPERTY"};
    // The suggestion is drawn from the list above, where "material.PROPERTY" stands for the whole
    // family of material names.
    node.error(fmt::format("unknown property \"{}\"{}", *name, didYouMean(*name, known)));
    return std::nullopt;
}

// A key's value: a 3-vector for a transform's property; for a material's, a number or a
// vector (a colour), as the curve's first key decides.
std::optional<glm::vec4> keyValue(const ContentNode& node, CurveProperty& property, bool first) {
    switch (property) {
        case CurveProperty::LocalPosition:
        case CurveProperty::LocalEulerAngles:
        case CurveProperty::LocalScale: {
            const auto v = node.readVec3();
            // Keys of all kinds share one vec4: a transform's key fills x, y and z and leaves w at
            // 0, and a material number further down goes into x.
            return v ? std::optional(glm::vec4(*v, 0.0f)) : std::nullopt;
        }
        case CurveProperty::MaterialFloat:
        case CurveProperty::MaterialVector: break;
    }
    // `property` is the curve's own field, so the change made at the first key holds for those
    // after it. A first value of [1, 0, 0, 1] makes the later keys read as vectors; a first value
    // of 0.5 makes them read as numbers. A first key without a value leaves the curve numeric.
    if (first && node.exists() && !node.isNumber()) property = CurveProperty::MaterialVector;
    if (property == CurveProperty::MaterialVector) return node.readVec4();
    const auto f = node.readFloat();
    return f ? std::optional(glm::vec4(*f, 0.0f, 0.0f, 0.0f)) : std::nullopt;
}

// {"path": "Lever", "property": "localEulerAngles",
//  "keys": [{"time": 0, "value": [0, 0, 40]}, {"time": 0.5, "value": [0, 0, -40]}]}
std::optional<AnimationCurve> readCurve(const ContentNode& node) {
    if (!node.expectObject()) return std::nullopt;
    node.rejectUnknownMembers({"path", "property", "keys"}, "a curve", "member");
    AnimationCurve curve;
    if (const ContentNode path = node["path"]; path.exists())
        curve.path = path.readString().value_or("");
    const auto property = curveProperty(node["property"], curve.materialProperty);
    // Without a known property there is no telling how to read the keys, so the whole curve is
    // dropped. A faulty key further down costs only that key.
    if (!property) return std::nullopt;
    curve.property = *property;
    const ContentNode keys = node["keys"];
    if (!keys.expectArray()) return std::nullopt;
    if (keys.size() == 0) keys.error("a curve needs at least one key");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const ContentNode k = keys[i];
        if (!k.expectObject()) continue;
        k.rejectUnknownMembers({"time", "value"}, "a key", "member");
        const float time = notNegative(k["time"], 0.0f);
        // Equal times are accepted: 0, 0.5, 0.5 passes, while 0.5 followed by 0.2 is a fault. The
        // comparison is with the last key that was kept, and a key without a time counts as being
        // at 0.
        if (!curve.keys.empty() && time < curve.keys.back().time)
            k["time"].error("keys go in time order");
        if (const auto value = keyValue(k["value"], curve.property, i == 0))
            curve.keys.push_back({time, *value});
    }
    return curve;
}

// {"time": 1.5, "function": "AnimationWithFrictionEnd"}
std::optional<AnimationEvent> readEvent(const ContentNode& node) {
    if (!node.expectObject()) return std::nullopt;
    node.rejectUnknownMembers({"time", "function"}, "an animation event", "member");
    // An event without a time fires at 0 as far as the data goes; only a missing or unreadable
    // function name drops the event.
    const float time = notNegative(node["time"], 0.0f);
    const auto function = node["function"].readString();
    if (!function) return std::nullopt;
    if (function->empty()) node["function"].error("an event names the operation it calls");
    return AnimationEvent{time, *function};
}

// The latest moment anything in the clip happens, used as its length when none is given. Curves
// ending at 0.5 with an event at 1.5 give 1.5; a clip with neither gives 0. Only the last key of a
// curve is looked at, which relies on the keys being in time order.
float lastTimeOf(const AnimationClip& clip) {
    float last = 0.0f;
    for (const AnimationCurve& c : clip.curves)
        if (!c.keys.empty()) last = std::max(last, c.keys.back().time);
    for (const AnimationEvent& e : clip.events) last = std::max(last, e.time);
    return last;
}

// {"length": 1, "loop": false, "curves": [...], "events": [...], "rootMotion": [0, 0, 1]}
void readClip(const ContentNode& node, AnimationClip& clip) {
    if (!node.expectObject()) return;
    node.rejectUnknownMembers({"length", "loop", "curves", "events", "rootMotion"}, "a clip",
                              "member");
    if (const ContentNode loop = node["loop"]; loop.exists())
        clip.loop = loop.readBool().value_or(false);
    if (const ContentNode list = node["curves"]; list.exists() && list.expectArray())
        for (std::size_t i = 0; i < list.size(); ++i)
            if (auto curve = readCurve(list[i])) clip.curves.push_back(std::move(*curve));
    if (const ContentNode list = node["events"]; list.exists() && list.expectArray())
        for (std::size_t i = 0; i < list.size(); ++i)
            if (auto event = readEvent(list[i])) clip.events.push_back(std::move(*event));
    // Events may be written in any order. The length check below takes the last one as the latest,
    // so sorting comes first; a stable sort keeps events of the same time in the order they were
    // written.
    std::stable_sort(
        clip.events.begin(), clip.events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    if (const ContentNode motion = node["rootMotion"]; motion.exists())
        clip.rootMotion = motion.readVec3().value_or(glm::vec3(0.0f));

    const ContentNode length = node["length"];
    // Must follow the curves and events, since the fallback is worked out from them. With an event
    // at 1.5 and no length the clip lasts 1.5; with a written length of 1 it lasts 1, and the
    // check below reports the event.
    clip.length = notNegative(length, lastTimeOf(clip));
    // The computed length is tested, so a looping clip with no length, no events and no key after
    // 0 is caught here too.
    if (clip.loop && clip.length <= 0.0f) node.error("a looping clip needs a length above 0");
    if (!clip.events.empty() && clip.events.back().time > clip.length)
        length.error(fmt::format("the clip is {} s long, shorter than its last event at {} s",
                                 clip.length, clip.events.back().time));
}

void readClips(const ContentNode& node, Draft& draft) {
    if (!node.exists() || !node.expectObject()) return;
    for (std::size_t i = 0; i < node.size(); ++i) {
        const ContentNode c = node.memberAt(i);
        AnimationClip clip;
        clip.name = std::string(c.key());
        // The clip is added whatever faults its reading met, so a state that names it still finds
        // it and does not raise a second, misleading fault.
        readClip(c, clip);
        draft.clips.push_back(std::move(clip));
    }
}

// {"parameter": "Switch", "is": "true"}, {"parameter": "x", "is": "greater", "value": 0.1}
std::optional<AnimatorCondition> readCondition(const ContentNode& node, const Draft& draft) {
    if (!node.expectObject()) return std::nullopt;
    node.rejectUnknownMembers({"parameter", "is", "value"}, "a condition", "member");
    // Parameter and comparison are both read before either is tested, so faults in both are
    // reported in one pass.
    const auto parameter = named(node["parameter"], draft.parameters, "parameter");
    const auto is = node["is"].readString();
    if (!parameter || !is) return std::nullopt;
    // One table serves the lookup, the suggestion for a misspelt name and the list of comparisons
    // that fit a parameter, so a comparison added here reaches all three.
    static const std::vector<std::pair<std::string_view, ConditionMode>> kModes = {
        {"true", ConditionMode::If},         {"false", ConditionMode::IfNot},
        {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
        {"equals", ConditionMode::Equals},   {"notEquals", ConditionMode::NotEquals}};
    const auto mode =
        std::find_if(kModes.begin(), kModes.end(), [&](const auto& m) { return m.first == *is; });
    if (mode == kModes.end()) {
        std::vector<std::string_view> names;
        for (const auto& m : kModes) names.push_back(m.first);
        node["is"].error(fmt::format("unknown comparison \"{}\"{}", *is, didYouMean(*is, names)));
        return std::nullopt;
    }
    const AnimatorParameter& p = draft.parameters[*parameter];
    // A known comparison can still be wrong for the parameter's type. Such a condition is dropped,
    // and the fault lists the comparisons the type does take, in table order.
    if (!modeFits(mode->second, p.type())) {
        std::vector<std::string_view> fitting;
        for (const auto& m : kModes)
            if (modeFits(m.second, p.type())) fitting.push_back(m.first);
        node["is"].error(fmt::format("\"{}\" does not test the {} parameter \"{}\"; it takes {}",
                                     *is, parameterTypeName(p.type()), p.name,
                                     fmt::join(fitting, ", ")));
        return std::nullopt;
    }
    // The parameter is kept as an index, so the order of draft.parameters must not change from
    // here on. For a bool the threshold stays 0, the mode alone carrying the test.
    AnimatorCondition condition{*parameter, mode->second, 0.0};
    const ContentNode value = node["value"];
    if (p.type() == AnimatorParameterType::Bool) {
        if (value.exists()) value.error("\"true\" and \"false\" take no value");
    } else if (p.type() == AnimatorParameterType::Int) {
        // An int parameter's threshold is read as a whole number although it is stored in the same
        // field as a float's; a value that cannot be read leaves 0.
        condition.threshold = value.readInt().value_or(0);
    } else {
        condition.threshold = value.readDouble().value_or(0.0);
    }
    return condition;
}

// {"to": "Closed", "conditions": [...], "exitTime": 1, "duration": 0.25}
std::optional<AnimatorTransition> readTransition(const ContentNode& node, const Draft& draft) {
    if (!node.expectObject()) return std::nullopt;
    node.rejectUnknownMembers({"to", "conditions", "exitTime", "duration"}, "a transition",
                              "member");
    AnimatorTransition t;
    // A target that cannot be found does not end the reading here: conditions, exit time and
    // duration are read first so their faults are reported, and the transition is dropped at the
    // end.
    const auto to = named(node["to"], draft.states, "state");
    if (const ContentNode list = node["conditions"]; list.exists() && list.expectArray())
        for (std::size_t i = 0; i < list.size(); ++i)
            if (auto c = readCondition(list[i], draft)) t.conditions.push_back(*c);
    if (const ContentNode exit = node["exitTime"]; exit.exists())
        t.exitTime = notNegative(exit, 0.0f);
    t.duration = notNegative(node["duration"], 0.0f);
    // Counts the conditions as written, not those that were read. A transition whose only
    // condition is faulty has one written and none read, and is not also blamed for having no
    // condition.
    if (node["conditions"].size() == 0 && !t.exitTime)
        node.error("a transition needs conditions or an exit time, or it is taken at once");
    if (!to) return std::nullopt;
    t.to = *to;
    return t;
}

// Serves both a state's own transitions and those from any state. `out` may be a list inside
// `draft` itself: reading looks only at the parameters and at the states' names, so appending here
// does not disturb it.
void readTransitions(const ContentNode& node, const Draft& draft,
                     std::vector<AnimatorTransition>& out) {
    if (!node.exists() || !node.expectArray()) return;
    for (std::size_t i = 0; i < node.size(); ++i)
        if (auto t = readTransition(node[i], draft)) out.push_back(std::move(*t));
}

// The states' names first, so a transition may lead to a state further down.
void readStates(const ContentNode& node, Draft& draft) {
    if (!node.expectArray()) return;
    if (node.size() == 0) node.error("a controller needs at least one state");
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < node.size(); ++i) {
        const ContentNode s = node[i];
        AnimatorState state;
        if (s.expectObject()) {
            s.rejectUnknownMembers({"name", "clip", "speed", "transitions"}, "a state", "member");
            state.name = s["name"].readString().value_or("");
            // insert() reports whether the name was new. A state without a readable name goes in
            // under an empty one, so two of those count as duplicates as well.
            if (!seen.insert(state.name).second)
                s["name"].error(fmt::format("a second state named \"{}\"", state.name));
            if (const ContentNode clip = s["clip"]; clip.exists())
                state.clip = named(clip, draft.clips, "clip");
            state.speed = notNegative(s["speed"], 1.0f);
        }
        // A state is added even for an entry that is not an object, so that draft.states[i] always
        // belongs to node[i]; the second loop depends on that match.
        draft.states.push_back(std::move(state));
    }
    // The list of states no longer grows here, so the reference to a state's transitions stays
    // valid while they are filled.
    for (std::size_t i = 0; i < node.size(); ++i)
        readTransitions(node[i]["transitions"], draft, draft.states[i].transitions);
}

}  // namespace

void readAnimatorController(AssetReadContext& ctx) {
    ctx.members({"parameters", "clips", "states", "defaultState", "anyState"});
    Draft draft;
    readParameters(ctx["parameters"], draft);
    readClips(ctx["clips"], draft);
    readStates(ctx["states"], draft);
    readTransitions(ctx["anyState"], draft, draft.anyState);
    // Looked up once the states are in. A name that matches none is reported and the index falls
    // back to 0.
    if (const ContentNode d = ctx["defaultState"]; d.exists())
        draft.defaultState = named(d, draft.states, "state").value_or(0);

    AnimatorController* made = ctx.create<AnimatorController>();
    if (!made) return;
    made->name = ctx.name();
    // The lists are moved over whole and in order, because conditions, states and transitions
    // refer to one another's lists by index.
    made->parameters = std::move(draft.parameters);
    made->clips = std::move(draft.clips);
    made->states = std::move(draft.states);
    made->anyStateTransitions = std::move(draft.anyState);
    made->defaultState = draft.defaultState;
}

}  // namespace arl
