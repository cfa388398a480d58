#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/engine_object.h"

namespace arl {

class SceneObject;

// How a transition's fraction of time p (0 to 1) maps to its fraction of the way.
enum class Curve : std::uint8_t {
    Linear,  // p
    Smooth,  // p²(3 − 2p): starts and stops gently
    Back,    // 1 − x³ + x·sin(πx) with x = 1 − p: overshoots the target, then settles
};

float curveValue(Curve curve, float p);

// The transform property a transition animates. One object can run one transition of
// each at a time.
enum class TransitionProperty : std::uint8_t {
    LocalX,   // local x position
    ScaleXY,  // local x and y scale; z is set to 0
};

// The transitions package: moves one transform property of a scene object from its value
// when the transition begins to a target over a duration along a curve. Every
// transition runs side by side with the others; a newer transition of the same property
// on the same object takes over from the older one, which stops where it was.
//
// Timing: the engine advances every transition once per frame, by the frame's scaled
// delta time, right after the tweening package. A transition begins at the first
// advance after the call: there it reads its start value and moves by that frame's time
// at once. A transition on a destroyed object is dropped.
class Transitions {
public:
    Transitions();

    void moveLocalX(SceneObject& object, float x, float duration, Curve curve);
    void scaleXY(SceneObject& object, glm::vec2 scale, float duration, Curve curve);

    bool isRunning(const SceneObject& object, TransitionProperty property) const;
    std::size_t count() const;
    // Stops every transition where it is.
    void clear() { transitions_.clear(); }

    // One frame of `deltaTime` seconds.
    void advance(float deltaTime);

private:
    struct Transition {
        WeakHandle<SceneObject> target;
        TransitionProperty property = TransitionProperty::LocalX;
        Curve curve = Curve::Linear;
        bool begun = false;
        bool finished = false;
        float duration = 0.0f;
        double elapsed = 0.0;
        glm::vec2 from{0.0f};
        glm::vec2 to{0.0f};
    };

    void start(SceneObject& object, TransitionProperty property, glm::vec2 to, float duration,
               Curve curve);

    std::vector<Transition> transitions_;
};

}  // namespace arl
