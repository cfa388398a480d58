#pragma once

#include <memory>

namespace arl {

// Shared by an object and every handle to it, so a handle can tell that its target is
// gone without touching freed memory.
struct Liveness {
    bool alive = true;
};

// Base of everything a reference can point at: scene objects and components.
class EngineObject {
public:
    EngineObject() : liveness_(std::make_shared<Liveness>()) {}
    virtual ~EngineObject() { liveness_->alive = false; }
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    const std::shared_ptr<Liveness>& liveness() const { return liveness_; }

private:
    std::shared_ptr<Liveness> liveness_;
};

// A pointer to an engine object that knows when the object has been destroyed. It keeps
// nothing alive: once the object is gone, `get` gives null. Copying is cheap.
template <class T>
class WeakHandle {
public:
    WeakHandle() = default;
    explicit WeakHandle(T& object) : object_(&object), liveness_(object.liveness()) {}
    explicit WeakHandle(T* object) {
        if (object) *this = WeakHandle(*object);
    }

    // The object, or null when the handle is empty or the object is gone.
    T* get() const { return alive() ? object_ : nullptr; }
    bool alive() const { return liveness_ && liveness_->alive; }
    explicit operator bool() const { return alive(); }
    // Pointed at an object that has been destroyed since, as opposed to never set.
    bool expired() const { return object_ && !alive(); }

    void reset() {
        object_ = nullptr;
        liveness_.reset();
    }

private:
    T* object_ = nullptr;
    std::shared_ptr<Liveness> liveness_;
};

}  // namespace arl
