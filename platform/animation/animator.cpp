#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/object_callbacks.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/step_list.h"
#include "platform/loop/engine.h"
#include "platform/render/renderer.h"

namespace arl {

namespace {

// Times reached within this count as reached, as the animation packages' durations do, so
// summed frame times that fall short only by rounding do not put an event off a frame.
constexpr double kReached = 1e-6;

// A critically damped spring towards `target`, the smooth damp of game code: `speed`
// carries over between calls, and the value never passes the target.
float smoothDamp(float current, float target, float& speed, float smoothTime, float deltaTime) {
    if (smoothTime <= 0.0f) {
        speed = 0.0f;
        return target;
    }
    if (deltaTime <= 0.0f) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float pull = (speed + omega * change) * deltaTime;
    speed = (speed - omega * pull) * decay;
    const float next = target + (change + pull) * decay;
    if ((target > current) == (next > target)) {
        speed = 0.0f;
        return target;
    }
    return next;
}

bool onMaterial(CurveProperty p) {
    return p == CurveProperty::MaterialFloat || p == CurveProperty::MaterialVector;
}

void apply(const AnimationCurve& curve, const glm::vec4& value, SceneObject& target) {
    Transform& t = target.transform();
    switch (curve.property) {
        case CurveProperty::LocalPosition: t.setLocalPosition(glm::vec3(value)); return;
        case CurveProperty::LocalEulerAngles: t.setLocalEulerAngles(glm::vec3(value)); return;
        case CurveProperty::LocalScale: t.setLocalScale(glm::vec3(value)); return;
        case CurveProperty::MaterialFloat:
        case CurveProperty::MaterialVector: break;
    }
    // Through the renderer's own instance: the shared material stays as it is.
    auto* renderer = target.getComponent<Renderer>();
    if (!renderer) return;
    if (curve.property == CurveProperty::MaterialFloat)
        renderer->material().setFloat(curve.materialProperty, value.x);
    else
        renderer->material().setVector(curve.materialProperty, value);
}

}  // namespace

void Animator::OnEnable() { engine().animators().add(*this); }

void Animator::OnDisable() { engine().animators().remove(*this); }

void Animator::describe(Reflector& r) {
    r("controller", controller_);
    r("applyRootMotion", applyRootMotion_);
    r.state("state", [this] { return std::string(stateName()); });
    // The controller's parameters by their names; content names them, so a watch of any
    // name is let through until there is a controller to look it up in.
    std::vector<std::string_view> parameters;
    if (const AnimatorController* c = controller())
        for (const AnimatorParameter& p : c->parameters) parameters.push_back(p.name);
    r.stateWithArguments("", std::move(parameters), [this](std::string_view name) -> StateRead {
        return [this, name = std::string(name)]() -> std::optional<StateValue> {
            const auto value = parameter(name);
            if (!value) return std::nullopt;
            return std::visit([](auto v) { return StateValue(v); }, *value);
        };
    });
}

void Animator::resync() const {
    const AnimatorController* c = controller();
    valuesFor_ = c;
    values_.clear();
    if (c)
        for (const AnimatorParameter& p : c->parameters) values_.push_back(p.defaultValue);
    dampSpeed_.assign(values_.size(), 0.0f);
    state_.reset();
}

const AnimatorController* Animator::playing() const {
    sync();
    return valuesFor_ && !valuesFor_->states.empty() ? valuesFor_ : nullptr;
}

AnimatorValue* Animator::slot(std::string_view name, AnimatorParameterType type) const {
    sync();
    const auto index = valuesFor_ ? valuesFor_->parameterIndex(name) : std::nullopt;
    if (!index) {
        engine().log().write(*this, fmt::format("Animator on \"{}\" has no parameter \"{}\"",
                                                object().name(), name));
        return nullptr;
    }
    AnimatorValue& value = values_[*index];
    if (typeOf(value) != type) {
        engine().log().write(
            *this, fmt::format("Animator on \"{}\": parameter \"{}\" is of type {}, not {}",
                               object().name(), name, parameterTypeName(typeOf(value)),
                               parameterTypeName(type)));
        return nullptr;
    }
    return &value;
}

bool Animator::getBool(std::string_view name) const {
    const AnimatorValue* v = slot(name, AnimatorParameterType::Bool);
    return v && std::get<bool>(*v);
}

void Animator::setBool(std::string_view name, bool value) {
    if (AnimatorValue* v = slot(name, AnimatorParameterType::Bool)) *v = value;
}

float Animator::getFloat(std::string_view name) const {
    const AnimatorValue* v = slot(name, AnimatorParameterType::Float);
    return v ? std::get<float>(*v) : 0.0f;
}

void Animator::setFloat(std::string_view name, float value) {
    if (AnimatorValue* v = slot(name, AnimatorParameterType::Float)) *v = value;
}

void Animator::setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    AnimatorValue* v = slot(name, AnimatorParameterType::Float);
    if (!v) return;
    float& speed = dampSpeed_[static_cast<std::size_t>(v - values_.data())];
    *v = smoothDamp(std::get<float>(*v), value, speed, dampTime, deltaTime);
}

std::int32_t Animator::getInteger(std::string_view name) const {
    const AnimatorValue* v = slot(name, AnimatorParameterType::Int);
    return v ? std::get<std::int32_t>(*v) : 0;
}

void Animator::setInteger(std::string_view name, std::int32_t value) {
    if (AnimatorValue* v = slot(name, AnimatorParameterType::Int)) *v = value;
}

std::optional<AnimatorValue> Animator::parameter(std::string_view name) const {
    sync();
    const auto index = valuesFor_ ? valuesFor_->parameterIndex(name) : std::nullopt;
    if (!index) return std::nullopt;
    return values_[*index];
}

std::string_view Animator::stateName() const {
    const AnimatorController* c = playing();
    return c && state_ ? std::string_view(c->states[*state_].name) : std::string_view();
}

// The default state begins at the first step and plays by that step's time at once, as
// the animation packages' animations do; a state entered by a transition plays from the
// next step. The controller, the state and its clip are looked up once a step, and again
// only after what can change them (an event, a transition).
void Animator::advance(float deltaTime) {
    const AnimatorController* c = playing();
    if (!c) return;
    if (!state_) enter(c->defaultState);
    const float played = deltaTime * c->states[*state_].speed;
    stateTime_ += played;
    const AnimationClip* clip = c->clipOf(c->states[*state_]);
    // A clip without root motion moves nothing: no need of the object's world rotation.
    deltaPosition_ = clip && clip->rootMotion != glm::vec3(0.0f)
                         ? transform().rotation() * (clip->rootMotion * played)
                         : glm::vec3(0.0f);
    // Without events, transitions or behaviours that may take the root motion, nothing
    // is called for them.
    if (!clip || clip->events.empty()) {
        eventsUpTo_ = stateTime_;
    } else if (fireEvents(*clip)) {
        // An event may have given the animator another controller, or changed this one.
        if (!playing() || !state_) return;
        clip = c->clipOf(c->states[*state_]);
    }
    const bool mayTransition =
        cutTo_ || !c->anyStateTransitions.empty() || !c->states[*state_].transitions.empty();
    if (mayTransition && followTransitions(deltaTime)) clip = c->clipOf(c->states[*state_]);
    if (clip) pose(*clip);
    if (applyRootMotion_ || !noAnimatorMove_.holdsFor(object())) moveRoot();
}

void Animator::enter(std::size_t state) {
    state_ = state;
    stateTime_ = 0.0;
    eventsUpTo_ = -1.0;  // events at the clip's very start come with its first step
    cutTo_.reset();
    resolveTargets();
}

void Animator::resolveTargets() {
    targets_.clear();
    const AnimationClip* c = clip();
    if (!c) return;
    for (const AnimationCurve& curve : c->curves) {
        SceneObject* target = curve.path.empty() ? &object() : object().findChild(curve.path);
        if (!target)
            engine().log().write(*this, fmt::format("Animator on \"{}\": clip \"{}\" animates "
                                                    "\"{}\", which is not below it",
                                                    object().name(), c->name, curve.path));
        else if (onMaterial(curve.property) && !target->getComponent<Renderer>())
            engine().log().write(
                *this, fmt::format("Animator on \"{}\": clip \"{}\" animates a material of "
                                   "\"{}\", which has no renderer",
                                   object().name(), c->name, target->name()));
        targets_.emplace_back(target);
    }
}

// The events the clip passed since the last call; a looping clip's come round once per
// play. True when any was called.
bool Animator::fireEvents(const AnimationClip& clip) {
    const double from = eventsUpTo_;
    const double to = stateTime_;
    eventsUpTo_ = to;
    if (!(to > from)) return false;
    const double length = clip.loop ? static_cast<double>(clip.length) : 0.0;
    const double firstPlay = length > 0.0 ? std::floor(std::max(from, 0.0) / length) : 0.0;
    const double lastPlay = length > 0.0 ? std::floor((to + kReached) / length) : 0.0;
    bool called = false;
    for (double play = firstPlay; play <= lastPlay; ++play) {
        for (const AnimationEvent& e : clip.events) {
            const double at = play * length + e.time;
            if (at <= from + kReached || at > to + kReached) continue;
            callEvent(clip, e);
            called = true;
            if (controller() != valuesFor_) return true;
        }
    }
    return called;
}

void Animator::callEvent(const AnimationClip& clip, const AnimationEvent& event) {
    Lifecycle& lifecycle = object().scene().lifecycle();
    const auto& components = object().components();
    bool heard = false;
    // By index: an operation may add components to the object.
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components[i].get());
        if (!b || b->isDestroyPending() || !b->hasMethod(event.function)) continue;
        heard = true;
        lifecycle.guarded(*b, event.function, [&] { b->invokeMethod(event.function, {}); });
    }
    if (!heard)
        engine().log().write(*this, fmt::format("Animator on \"{}\": no behaviour on it has the "
                                                "operation \"{}\" that clip \"{}\" calls",
                                                object().name(), event.function, clip.name));
}

bool Animator::followTransitions(float deltaTime) {
    if (cutTo_) {
        cutLeft_ -= deltaTime;
        if (cutLeft_ > kReached) return false;
        enter(*cutTo_);
        return true;
    }
    const AnimatorTransition* t = transitionToTake();
    if (!t) return false;
    if (t->duration > 0.0f) {
        cutTo_ = t->to;
        cutLeft_ = t->duration;
        return false;
    }
    enter(t->to);
    return true;
}

// The first transition that may be taken: those from any state first (never back into
// the state playing, which would restart it every step), then the state's own, each list
// in its order.
const AnimatorTransition* Animator::transitionToTake() const {
    for (const AnimatorTransition& t : valuesFor_->anyStateTransitions)
        if (t.to != *state_ && canTake(t)) return &t;
    for (const AnimatorTransition& t : state().transitions)
        if (canTake(t)) return &t;
    return nullptr;
}

bool Animator::canTake(const AnimatorTransition& t) const {
    if (t.exitTime && normalizedTime() + kReached < *t.exitTime) return false;
    return std::all_of(
        t.conditions.begin(), t.conditions.end(),
        [this](const AnimatorCondition& c) { return c.holds(values_[c.parameter]); });
}

// Plays of the clip so far; a state without a clip, or with an empty one, has played
// through from the start.
double Animator::normalizedTime() const {
    const AnimationClip* c = clip();
    if (!c || c->length <= 0.0f) return std::numeric_limits<double>::infinity();
    return stateTime_ / c->length;
}

void Animator::pose(const AnimationClip& c) {
    const double length = c.length;
    const double played =
        c.loop && length > 0.0 ? std::fmod(stateTime_, length) : std::min(stateTime_, length);
    const float at = static_cast<float>(played);
    SceneObject& self = object();
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        const AnimationCurve& curve = c.curves[i];
        // The animator's own object is there while it plays; one below it may be gone.
        if (SceneObject* target = curve.path.empty() ? &self : targets_[i].get())
            apply(curve, curve.sample(at), *target);
    }
}

// The behaviours on the object that have OnAnimatorMove move it themselves; without one,
// the animator moves it when it applies root motion. Once no behaviour on the object has
// the callback, the object's components are not walked again until they change.
void Animator::moveRoot() {
    SceneObject& o = object();
    const bool handled = callBehaviours(
        o.scene().lifecycle(), o, ObjectCallback::AnimatorMove, "OnAnimatorMove", noAnimatorMove_,
        [](Behaviour& b) { b.OnAnimatorMove(); }, [] { return true; });
    if (!handled && applyRootMotion_)
        transform().setPosition(transform().position() + deltaPosition_);
}

}  // namespace arl
