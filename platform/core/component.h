#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/engine_object.h"
#include "platform/core/reflection.h"

namespace arl {

class Collider;
class Engine;
class SceneObject;
class Transform;
class Routine;
class Lifecycle;

// Something attached to a scene object. Components declare their authoring-time
// fields and bindable operations in `describe`, by their names in the app.
class Component : public EngineObject {
public:
    static constexpr std::string_view kTypeName = "Component";
    using Factory = std::unique_ptr<Component> (*)();

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;

    std::string_view typeName() const { return typeName_; }
    Factory factory() const { return factory_; }
    bool isDestroyPending() const { return destroyPending_; }

    virtual void describe(Reflector& /*r*/) {}
    // Declares the state every component of its kind has (a behaviour's `enabled`), then
    // what describe() declares: what a watch reads goes through this.
    void reflect(Reflector& r) {
        describeKind(r);
        describe(r);
    }

    // Calls a bound operation by name; throws std::runtime_error when it is unknown.
    void invokeMethod(std::string_view name, const Argument& argument);
    bool hasMethod(std::string_view name);

protected:
    virtual void describeKind(Reflector& /*r*/) {}

private:
    friend class SceneObject;
    friend class Lifecycle;
    friend class DestroyQueue;
    friend class RoutineScheduler;

    // Queues this component for destruction; false when it already is, or is being freed.
    bool beginDestroy();
    bool isBeingFreed() const { return dying_; }

    SceneObject* object_ = nullptr;
    std::string_view typeName_ = kTypeName;
    Factory factory_ = nullptr;
    bool destroyPending_ = false;
    bool dying_ = false;  // being freed in this batch
};

// The frame moments a behaviour can take part in through a list the loop keeps.
enum class Phase : std::uint8_t {
    FixedUpdate,
    Update,
    LateUpdate,
    RenderObject,
    PostRender,
    Count
};

// The callbacks a behaviour hears of through its object, which the base versions report
// missing when called, so the walks over an object's behaviours learn which have them
// (platform/core/object_callbacks.h).
enum class ObjectCallback : std::uint8_t { AnimatorMove, TriggerEnter, TriggerStay, TriggerExit };

// A component with an enabled flag and lifecycle callbacks. The loop learns which
// per-frame callbacks a behaviour really has the first time it calls them: the base
// versions report themselves unused and the loop stops calling them.
class Behaviour : public Component {
public:
    static constexpr std::string_view kTypeName = "Behaviour";

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { markUnused(Phase::FixedUpdate); }
    virtual void Update() { markUnused(Phase::Update); }
    virtual void LateUpdate() { markUnused(Phase::LateUpdate); }
    // After each enabled camera has rendered, once per camera: immediate-mode drawing
    // goes here (platform/render/draw_list.h).
    virtual void OnRenderObject() { markUnused(Phase::RenderObject); }
    virtual void OnPostRender() { markUnused(Phase::PostRender); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics-step news of a trigger overlap between a collider on this behaviour's
    // object and `other`: it began, it goes on (every step, the first included), it ended.
    virtual void OnTriggerEnter(Collider& /*other*/) { markMissing(ObjectCallback::TriggerEnter); }
    virtual void OnTriggerStay(Collider& /*other*/) { markMissing(ObjectCallback::TriggerStay); }
    virtual void OnTriggerExit(Collider& /*other*/) { markMissing(ObjectCallback::TriggerExit); }
    // Once per animation step of the animator on this behaviour's object, after it has
    // posed the object: a behaviour with this callback moves the object by the animator's
    // root motion itself (Animator::deltaPosition()), and the animator leaves it alone.
    virtual void OnAnimatorMove() { markMissing(ObjectCallback::AnimatorMove); }
    // False once the behaviour turned out not to have the callback.
    bool has(ObjectCallback callback) const { return !(missingCallbacks_ & bit(callback)); }
    // The order behaviours woke in, which the frame's lists keep; set when it wakes.
    std::uint64_t creationOrder() const { return creationOrder_; }

    // Starts a stepped routine owned by this behaviour; its first step runs before this
    // call returns. Routines end when the behaviour is destroyed.
    void startRoutine(Routine routine);
    // Starts a routine the behaviour declared under `name`; false when there is none.
    bool startRoutine(std::string_view name);
    void stopAllRoutines();
    int runningRoutineCount() const { return routineCount_; }

protected:
    void describeKind(Reflector& r) override {
        r.state("enabled", [this] { return enabled(); });
    }

private:
    friend class Lifecycle;
    friend class RoutineScheduler;

    void markUnused(Phase phase);
    static std::uint8_t bit(ObjectCallback c) {
        return static_cast<std::uint8_t>(1u << static_cast<int>(c));
    }
    void markMissing(ObjectCallback c) { missingCallbacks_ |= bit(c); }
    Lifecycle& lifecycle() const;

    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    std::uint8_t unusedPhases_ = 0;      // per-frame callbacks it turned out not to have
    std::uint8_t inPhases_ = 0;          // the phase lists it is in
    std::uint8_t missingCallbacks_ = 0;  // object callbacks it turned out not to have
    std::uint64_t creationOrder_ = 0;
    int routineCount_ = 0;
};

}  // namespace arl
