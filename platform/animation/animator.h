#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/animation/animator_controller.h"
#include "platform/core/component.h"
#include "platform/core/object_callbacks.h"
#include "platform/core/ref.h"

namespace arl {

// Plays an animator controller on its object: keeps the controller's parameters, runs its
// state machine and poses the object and the objects below it with the current state's
// clip. The engine advances every enabled animator once per frame, after the animation
// packages (docs/animation.md). Parameters start at the controller's defaults; a name the
// controller does not have, or one of another type, writes one log line and changes
// nothing.
class Animator : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Animator";

    AnimatorController* controller() const { return controller_.tryGet(); }
    // The animator starts the controller afresh: its defaults, its default state.
    void setController(AnimatorController* controller) { controller_ = controller; }
    // Whether the animator moves its object by the clips' root motion itself.
    bool applyRootMotion() const { return applyRootMotion_; }
    void setApplyRootMotion(bool value) { applyRootMotion_ = value; }

    bool getBool(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    float getFloat(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    // Moves the parameter towards `value`, critically damped: about `dampTime` seconds to
    // get most of the way there, without overshooting (docs/animation.md).
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
    std::int32_t getInteger(std::string_view name) const;
    void setInteger(std::string_view name, std::int32_t value);

    // The parameter's value, or nothing (and no log line) when the controller has none
    // of that name.
    std::optional<AnimatorValue> parameter(std::string_view name) const;
    // The current state; "" before the animator's first step or without a controller.
    std::string_view stateName() const;
    // The world position change of the root motion in the last step.
    glm::vec3 deltaPosition() const { return deltaPosition_; }

    void OnEnable() override;
    void OnDisable() override;
    void describe(Reflector& r) override;

    // One frame of `deltaTime` scaled seconds; the engine calls it.
    void advance(float deltaTime);

private:
    // Makes the parameter values afresh, and forgets the state, when the controller changed.
    void sync() const {
        if (controller() != valuesFor_) resync();
    }
    void resync() const;
    // The controller, synced, when it has states to play; else null.
    const AnimatorController* playing() const;
    // The value slot of a parameter of `type`; null, with a log line, when there is none.
    AnimatorValue* slot(std::string_view name, AnimatorParameterType type) const;
    void enter(std::size_t state);
    void resolveTargets();
    bool fireEvents(const AnimationClip& clip);
    void callEvent(const AnimationClip& clip, const AnimationEvent& event);
    // True when it entered another state.
    bool followTransitions(float deltaTime);
    const AnimatorTransition* transitionToTake() const;
    bool canTake(const AnimatorTransition& t) const;
    double normalizedTime() const;
    void pose(const AnimationClip& clip);
    void moveRoot();

    const AnimatorState& state() const { return playing()->states[*state_]; }
    const AnimationClip* clip() const { return playing()->clipOf(state()); }

    Ref<AnimatorController> controller_;
    bool applyRootMotion_ = false;

    // Made for `valuesFor_` at first use, so a controller set through its field is picked up.
    mutable const AnimatorController* valuesFor_ = nullptr;
    mutable std::vector<AnimatorValue> values_;
    mutable std::vector<float> dampSpeed_;  // per parameter, for damped float updates
    mutable std::optional<std::size_t> state_;
    double stateTime_ = 0.0;            // seconds of the state's clip played, loops unwrapped
    double eventsUpTo_ = -1.0;          // events up to this clip time have been called
    std::optional<std::size_t> cutTo_;  // a transition under way, and its time left
    double cutLeft_ = 0.0;
    std::vector<WeakHandle<SceneObject>> targets_;  // each curve's object in this state
    glm::vec3 deltaPosition_{0.0f};
    // Whether none of the object's behaviours has OnAnimatorMove.
    CallbackAbsence noAnimatorMove_;
};

}  // namespace arl
