/*
 * Runs a component's operations and routines by name and passes a behaviour's changes on to the
 * lifecycle of its scene. Each lookup runs describe() with a fresh CallableFinder, so no table of
 * names is kept. The lifecycle is reached through the scene object, so a behaviour must be
 * attached to one before it is enabled, disabled or given a routine.
 */
#include "platform/core/component.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/core/lifecycle.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace arl {

namespace {

// Finds one declared operation or routine by name.
class CallableFinder final : public Reflector {
public:
    explicit CallableFinder(std::string_view name) : name_(name) {}
    void field(std::string_view, FieldPtr) override {}
    void method(std::string_view name, const std::function<void(const Argument&)>& f) override {
        // The first declaration of a name is kept. The function is copied because it is used after
        // describe() has returned.
        if (name == name_ && !method_) method_ = f;
    }
    void routine(std::string_view name, const std::function<Routine()>& f) override {
        if (name == name_ && !routine_) routine_ = f;
    }
    std::function<void(const Argument&)> method_;
    std::function<Routine()> routine_;

private:
    std::string_view name_;
};

}  // namespace

Transform& Component::transform() const { return object_->transform(); }

Engine& Component::engine() const { return object_->engine(); }

void Component::invokeMethod(std::string_view name, const Argument& argument) {
    CallableFinder finder(name);
    describe(finder);
    // An operation goes before a routine of the same name.
    if (finder.method_) {
        finder.method_(argument);
    } else if (finder.routine_) {
        auto* b = dynamic_cast<Behaviour*>(this);
        // Tested before the routine is created, as a routine needs a behaviour to own it.
        if (!b) throw std::runtime_error(fmt::format("{} cannot run routines", typeName()));
        b->startRoutine(finder.routine_());
    } else {
        throw std::runtime_error(fmt::format("{} on \"{}\" has no operation named '{}'", typeName(),
                                             object_->name(), name));
    }
}

bool Component::beginDestroy() {
    // True for the first request alone, so a caller that queues on true queues the component once.
    if (destroyPending_ || dying_) return false;
    destroyPending_ = true;
    return true;
}

bool Component::hasMethod(std::string_view name) {
    CallableFinder finder(name);
    describe(finder);
    return finder.method_ || finder.routine_;
}

void Behaviour::markUnused(Phase phase) {
    // One bit for each phase: Update is 1, so it sets 1 << 1 = 2, and LateUpdate sets 4.
    unusedPhases_ |= static_cast<std::uint8_t>(1u << static_cast<int>(phase));
    lifecycle().dropFromPhase(*this, phase);
}

void Behaviour::setEnabled(bool value) {
    if (enabled_ == value) return;
    // Stored before the lifecycle is told, so that it finds the new value.
    enabled_ = value;
    lifecycle().behaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && object().activeInHierarchy(); }

void Behaviour::startRoutine(Routine routine) {
    lifecycle().routines().start(*this, std::move(routine));
}

bool Behaviour::startRoutine(std::string_view name) {
    CallableFinder finder(name);
    describe(finder);
    if (!finder.routine_) return false;
    startRoutine(finder.routine_());
    return true;
}

void Behaviour::stopAllRoutines() { lifecycle().routines().stopAllOf(*this); }

Lifecycle& Behaviour::lifecycle() const { return object().scene().lifecycle(); }

}  // namespace arl
