#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/engine_object.h"

namespace arl {

// A parameter's value; the alternative held is the parameter's type.
using AnimatorValue = std::variant<bool, float, std::int32_t>;

// In the order of AnimatorValue's alternatives.
enum class AnimatorParameterType : std::uint8_t { Bool, Float, Int };

// "bool", "float", "int": as content names the types.
std::string_view parameterTypeName(AnimatorParameterType type);
AnimatorParameterType typeOf(const AnimatorValue& value);

struct AnimatorParameter {
    std::string name;
    AnimatorValue defaultValue;

    AnimatorParameterType type() const { return typeOf(defaultValue); }
};

// A bool is tested with If / IfNot, a float with Greater / Less, an int with any of the
// four comparisons.
enum class ConditionMode : std::uint8_t { If, IfNot, Greater, Less, Equals, NotEquals };

bool modeFits(ConditionMode mode, AnimatorParameterType type);

struct AnimatorCondition {
    std::size_t parameter = 0;  // an index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    double threshold = 0.0;  // what Greater, Less, Equals and NotEquals compare with

    bool holds(const AnimatorValue& value) const;
};

// Taken when every condition holds and, with an exit time, once the state has played that
// fraction of its clip (1 = the end of its first play). Without a cross-fade, `duration`
// is a cut at its end: the old state plays on for that many seconds, then the new one
// begins.
struct AnimatorTransition {
    std::size_t to = 0;  // an index into the controller's states
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;
    float duration = 0.0f;
};

enum class CurveProperty : std::uint8_t {
    LocalPosition,
    LocalEulerAngles,
    LocalScale,
    MaterialFloat,   // a float of the renderer's own material
    MaterialVector,  // a vector or colour of the renderer's own material
};

struct CurveKey {
    float time = 0.0f;
    glm::vec4 value{0.0f};  // a float in x, a transform's 3-vector in x, y, z
};

// A property of the animator's object or of an object below it, keyed over the clip's
// time. Between keys the value runs linearly; before the first key and after the last it
// holds their values.
struct AnimationCurve {
    std::string path;  // below the animator's object; "" for the object itself
    CurveProperty property = CurveProperty::LocalPosition;
    std::string materialProperty;  // for the material properties
    std::vector<CurveKey> keys;    // in time order, at least one

    glm::vec4 sample(float time) const;
};

// At `time` in the clip, the operation `function` of the behaviours on the animator's
// object is called, the way authoring-time bindings call operations.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;  // seconds; a looping clip's is above 0
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  // in time order
    // The object's move while the clip plays: units per second along its own axes.
    glm::vec3 rootMotion{0.0f};
};

struct AnimatorState {
    std::string name;
    std::optional<std::size_t> clip;  // an index into the controller's clips; none: holds still
    float speed = 1.0f;               // not negative
    std::vector<AnimatorTransition> transitions;
};

// The state machine an animator runs: its parameters with their defaults, its clips and
// states, the transitions out of each state and those from any state. A data asset,
// shared by every animator that plays it; indices inside it are valid by construction
// (the content reader refuses anything else).
class AnimatorController : public EngineObject {
public:
    static constexpr std::string_view kTypeName = "AnimatorController";

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;  // tried before the state's own
    std::size_t defaultState = 0;

    std::optional<std::size_t> parameterIndex(std::string_view parameter) const;
    std::optional<std::size_t> stateIndex(std::string_view state) const;
    std::optional<std::size_t> clipIndex(std::string_view clip) const;
    const AnimationClip* clipOf(const AnimatorState& state) const {
        return state.clip ? &clips[*state.clip] : nullptr;
    }
};

}  // namespace arl
