/*
 * Answers what an animator asks of its controller's data: the index a name has, whether a
 * condition holds for a value, what a curve gives at a time. The animator keeps the parameter
 * values and the clip time itself and passes them in. Nothing here keeps state between calls, so
 * animators can share one controller.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>

#include <glm/common.hpp>

namespace arl {

std::string_view parameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
    }
    return "bool";
}

AnimatorParameterType typeOf(const AnimatorValue& value) {
    // The cast works only while the enum lists the types in the order of the variant's
    // alternatives; reorder both together.
    return static_cast<AnimatorParameterType>(value.index());
}

bool modeFits(ConditionMode mode, AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return mode == ConditionMode::If || mode == ConditionMode::IfNot;
        case AnimatorParameterType::Float:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less;
        case AnimatorParameterType::Int:
            return mode != ConditionMode::If && mode != ConditionMode::IfNot;
    }
    return false;
}

bool AnimatorCondition::holds(const AnimatorValue& value) const {
    // For a bool, every mode but If tests for false.
    if (const bool* flag = std::get_if<bool>(&value)) return *flag == (mode == ConditionMode::If);
    // A double holds every int32 exactly; as a float, 16777217 would equal 16777216.
    const double number = std::visit([](auto v) { return static_cast<double>(v); }, value);
    switch (mode) {
        case ConditionMode::Greater: return number > threshold;
        case ConditionMode::Less: return number < threshold;
        case ConditionMode::Equals: return number == threshold;
        case ConditionMode::NotEquals: return number != threshold;
        case ConditionMode::If:
        case ConditionMode::IfNot: return false;
    }
    return false;
}

glm::vec4 AnimationCurve::sample(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    // Finds the first key later than `time`, so of several keys at one time the last listed wins
    // from that time on.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const CurveKey& k) { return t < k.time; });
    if (after == keys.begin()) return keys.front().value;
    if (after == keys.end()) return keys.back().value;
    const CurveKey& a = *(after - 1);
    const CurveKey& b = *after;
    // `b` is strictly later than `a`, so the divisor is above zero. Keys 10 at 1 s and 20 at 3 s
    // give 12.5 at 1.5 s.
    return glm::mix(a.value, b.value, (time - a.time) / (b.time - a.time));
}

namespace {

template <class List>
std::optional<std::size_t> indexByName(const List& list, std::string_view name) {
    // With duplicate names the first one wins.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return i;
    return std::nullopt;
}

}  // namespace

std::optional<std::size_t> AnimatorController::parameterIndex(std::string_view parameter) const {
    return indexByName(parameters, parameter);
}

std::optional<std::size_t> AnimatorController::stateIndex(std::string_view state) const {
    return indexByName(states, state);
}

std::optional<std::size_t> AnimatorController::clipIndex(std::string_view clip) const {
    return indexByName(clips, clip);
}

}  // namespace arl
