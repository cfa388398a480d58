#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/engine_object.h"
#include "platform/tween/ease.h"

namespace arl {

class Graphic;
class Log;
class SceneObject;

using TweenId = std::uint64_t;

class Tweens;

// What a tween call gives back, so its options can be set in the same statement:
// `engine.tweens().scale(o, {5, 5, 0}, 1).setEase(Ease::OutCubic).setOnComplete(f);`
// Setting an option on a tween that is already gone does nothing.
class TweenHandle {
public:
    TweenHandle(Tweens& tweens, TweenId id) : tweens_(&tweens), id_(id) {}

    TweenId id() const { return id_; }
    TweenHandle& setEase(Ease ease);
    // Back and forth between the start value and the target without end; such a tween
    // never completes.
    TweenHandle& setLoopPingPong();
    // Runs once, in the frame the tween reaches its target, after the target is set.
    TweenHandle& setOnComplete(std::function<void()> onComplete);
    // The same, but not once `owner` has been destroyed.
    TweenHandle& setOnComplete(const EngineObject& owner, std::function<void()> onComplete);

private:
    Tweens* tweens_;
    TweenId id_;
};

// The tweening package: animates a value or a property of a scene object from its value
// when the tween begins to a target over a duration, with an ease.
//
// Timing: the engine advances every tween once per frame, by the frame's scaled delta
// time, after the behaviours' updates and the routines of that frame. A tween begins at
// the first advance after the call that made it: there it reads its start value and
// moves by that frame's time at once. Tweens made during an advance (in a completion
// callback) begin at the next one. Tweens advance in the order they were made.
//
// A tween runs on one scene object (the one it moves, or the owner given to a value
// tween); it is dropped without its completion callback once that object is destroyed.
class Tweens {
public:
    explicit Tweens(Log& log);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // `from` to `to`, handing each new value to `onUpdate`; runs on `owner`.
    TweenHandle value(SceneObject& owner, float from, float to, float duration,
                      std::function<void(float)> onUpdate);
    // The world y position; x and z stay wherever they are.
    TweenHandle moveY(SceneObject& object, float y, float duration);
    TweenHandle moveLocalX(SceneObject& object, float x, float duration);
    TweenHandle moveLocalY(SceneObject& object, float y, float duration);
    // The local scale, all three axes.
    TweenHandle scale(SceneObject& object, glm::vec3 scale, float duration);
    // The alpha of the object's image and of every image and text label below it, on
    // inactive objects too. It starts from the alpha of the object's own image (or text
    // label; 1 when it has neither); all of them get the same alpha each frame.
    TweenHandle alpha(SceneObject& object, float alpha, float duration);

    // Every tween running on `object` (not on its children) stops where it is, or
    // carries on.
    void pause(const SceneObject& object);
    void resume(const SceneObject& object);
    // Removes every tween running on `object`, without completion callbacks.
    void cancel(const SceneObject& object);
    // Removes one tween; false when it is not running.
    bool cancel(TweenId id);
    // Removes every tween, without completion callbacks.
    void reset();

    // Tweens on `object`, paused ones included.
    bool isTweening(const SceneObject& object) const;
    std::size_t count() const;

    // One frame of `deltaTime` seconds.
    void advance(float deltaTime);

private:
    friend class TweenHandle;

    enum class Kind : std::uint8_t { Value, MoveY, MoveLocalX, MoveLocalY, Scale, Alpha };

    struct Tween {
        TweenId id = 0;
        Kind kind = Kind::Value;
        Ease ease = Ease::Linear;
        bool pingPong = false;
        bool paused = false;
        bool begun = false;
        bool removed = false;
        WeakHandle<SceneObject> target;
        float duration = 0.0f;
        double elapsed = 0.0;
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        std::function<void(float)> onUpdate;
        std::function<void()> onComplete;
        WeakHandle<const EngineObject> onCompleteOwner;  // empty: none
    };

    TweenHandle add(Kind kind, SceneObject& target, glm::vec3 to, float duration);
    Tween* find(TweenId id);
    void begin(Tween& t);
    // The eased fraction of the way for the time elapsed; sets `finished` at the end.
    float fraction(const Tween& t, bool& finished) const;
    void apply(Tween& t, float e);
    void setAlpha(SceneObject& root, float alpha);
    void complete(Tween& t);
    template <class F>
    void guarded(const Tween& t, std::string_view callback, F&& f);
    void removeMarked();

    Log& log_;
    std::vector<Tween> tweens_;
    // Made during an advance; they join `tweens_` when it ends.
    std::vector<Tween> incoming_;
    bool advancing_ = false;
    TweenId lastId_ = 0;
    // Reused by alpha tweens so a frame allocates nothing.
    std::vector<Graphic*> graphics_;
};

}  // namespace arl
