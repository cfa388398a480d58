#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/engine_object.h"
#include "platform/core/scene_object.h"

namespace arl {

class Component;

// Raised when code uses a reference whose target was never set or has been destroyed.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reference to a scene object or component that knows when its target is gone. The
// component that declares it as a field labels it, so a failure names the component and
// the field.
class RefBase {
public:
    RefBase() = default;
    // Copies carry the target only: the label belongs to the field.
    RefBase(const RefBase& other) : target_(other.target_) {}
    RefBase& operator=(const RefBase& other) {
        target_ = other.target_;
        return *this;
    }
    virtual ~RefBase() = default;

    bool isSet() const { return target_.alive(); }
    explicit operator bool() const { return isSet(); }

    // The target, or null when it is missing.
    EngineObject* target() const { return target_.get(); }

    // Points the reference at `object`; false (and unchanged) when it is of the wrong kind.
    bool assign(EngineObject* object);
    void reset() { target_.reset(); }

    virtual bool accepts(const EngineObject& object) const = 0;
    virtual std::string_view targetKind() const = 0;

    void label(const Component* owner, std::string_view field) {
        owner_ = owner;
        field_ = field;
    }
    std::string_view field() const { return field_; }

protected:
    [[noreturn]] void fail() const;
    EngineObject* checked() const {
        EngineObject* object = target_.get();
        if (!object) fail();
        return object;
    }

private:
    WeakHandle<EngineObject> target_;
    const Component* owner_ = nullptr;
    std::string_view field_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(T* object) { set(object); }   // NOLINT: a reference is made from its target
    Ref(T& object) { set(&object); }  // NOLINT

    Ref& operator=(T* object) {
        set(object);
        return *this;
    }
    Ref& operator=(T& object) {
        set(&object);
        return *this;
    }

    // The target; throws MissingReferenceError when it is missing.
    T& get() const { return *static_cast<T*>(checked()); }
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }
    // The target or null, for code that tests before it uses.
    T* tryGet() const { return static_cast<T*>(target()); }

    bool accepts(const EngineObject& object) const override {
        return dynamic_cast<const T*>(&object) != nullptr;
    }
    std::string_view targetKind() const override { return T::kTypeName; }

private:
    void set(T* object) {
        if (object)
            assign(object);
        else
            reset();
    }
};

}  // namespace arl
