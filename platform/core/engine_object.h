#pragma once

#include <memory>

namespace arl {

// Shared by an object and every reference to it, so a reference can tell that its
// target is gone without touching freed memory.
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

}  // namespace arl
