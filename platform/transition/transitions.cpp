/*
 * Requests only store an entry in a shared list; the transforms change in advance, which reads the
 * start value on an entry's first step, writes the interpolated property and erases finished
 * entries after the walk. start overwrites an entry with the same object and property, so the list
 * holds at most one per pair. Progress is elapsed time over duration, shaped by the curve.
 */
#include "platform/transition/transitions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/common.hpp>

#include "platform/core/scene_object.h"

namespace arl {

namespace {

// Frame times are floats summed in a double; this close to the end is the end.
constexpr double kSlack = 1e-6;

}  // namespace

float curveValue(Curve curve, float p) {
    p = std::clamp(p, 0.0f, 1.0f);
    switch (curve) {
        case Curve::Linear: return p;
        case Curve::Smooth: return p * p * (3.0f - 2.0f * p);
        case Curve::Back: {
            // Halfway, p = 0.5 gives x = 0.5 and 1 - 0.125 + 0.5 = 1.375, well past the target; at
            // p = 1 both x terms vanish and the result is 1.
            const float x = 1.0f - p;
            return 1.0f - x * x * x + x * std::sin(std::numbers::pi_v<float> * x);
        }
    }
    return p;
}

Transitions::Transitions() { transitions_.reserve(64); }

void Transitions::moveLocalX(SceneObject& object, float x, float duration, Curve curve) {
    start(object, TransitionProperty::LocalX, glm::vec2(x, 0.0f), duration, curve);
}

void Transitions::scaleXY(SceneObject& object, glm::vec2 scale, float duration, Curve curve) {
    start(object, TransitionProperty::ScaleXY, scale, duration, curve);
}

void Transitions::start(SceneObject& object, TransitionProperty property, glm::vec2 to,
                        float duration, Curve curve) {
    Transition t;
    t.target = WeakHandle<SceneObject>(object);
    t.property = property;
    t.curve = curve;
    t.duration = duration;
    t.to = to;
    // Taking over: the newer one replaces the older in its place and starts from
    // wherever the older one left the property.
    for (auto& old : transitions_) {
        if (old.target.get() == &object && old.property == property) {
            // The new entry has not begun and has no elapsed time, so the next advance reads the
            // property afresh. One match is enough, as a pair never has two entries.
            old = std::move(t);
            return;
        }
    }
    transitions_.push_back(std::move(t));
}

bool Transitions::isRunning(const SceneObject& object, TransitionProperty property) const {
    return std::any_of(transitions_.begin(), transitions_.end(), [&](const Transition& t) {
        return t.target.get() == &object && t.property == property && !t.finished;
    });
}

std::size_t Transitions::count() const {
    return static_cast<std::size_t>(
        std::count_if(transitions_.begin(), transitions_.end(),
                      [](const Transition& t) { return !t.finished && t.target.alive(); }));
}

void Transitions::advance(float deltaTime) {
    for (auto& t : transitions_) {
        SceneObject* target = t.target.get();
        if (!target) {
            t.finished = true;
            continue;
        }
        Transform& tr = target->transform();
        if (!t.begun) {
            t.begun = true;
            if (t.property == TransitionProperty::LocalX)
                t.from = glm::vec2(tr.localPosition().x, 0.0f);
            else
                t.from = glm::vec2(tr.localScale());
        }
        t.elapsed += deltaTime;
        const double d = t.duration;
        float p = 1.0f;
        // A zero or negative duration leaves p at 1, which puts the property on its target in the
        // first advance.
        if (d > 0.0 && t.elapsed + kSlack < d) {
            p = static_cast<float>(t.elapsed / d);
        } else {
            t.finished = true;
        }
        // mix is exact at both ends, so a finished transition sits on its target.
        const glm::vec2 v = glm::mix(t.from, t.to, curveValue(t.curve, p));
        if (t.property == TransitionProperty::LocalX) {
            // The current position is read back each frame so that y and z keep changes made
            // elsewhere.
            glm::vec3 pos = tr.localPosition();
            pos.x = v.x;
            tr.setLocalPosition(pos);
        } else {
            tr.setLocalScale(glm::vec3(v, 0.0f));
        }
    }
    std::erase_if(transitions_, [](const Transition& t) { return t.finished; });
}

}  // namespace arl
