#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/phase_list.h"

namespace arl {

class Log;
class Scene;
class SceneObject;
class RoutineScheduler;

// Calls the behaviours' lifecycle callbacks at their moments and keeps the lists the
// frame walks. Every callback runs guarded: an error is written to the log with the
// behaviour and callback it came from, and the frame goes on.
class Lifecycle {
public:
    Lifecycle(Log& log, RoutineScheduler& routines) : log_(log), routines_(routines) {}

    // A component joined an object; it wakes now if the object is active in a live scene.
    void componentAdded(Component& component);
    // An object became active or inactive in the hierarchy of a live scene.
    void objectActivated(SceneObject& object);
    void objectDeactivated(SceneObject& object);
    void behaviourEnabledChanged(Behaviour& behaviour);
    // A loaded scene goes live: its active objects wake, in creation order.
    void sceneWentLive(Scene& scene);

    void runStart();
    void runPhase(Phase phase);
    void broadcastPause(bool paused);
    void broadcastQuit();

    // Disables, then destroys, then frees the given objects and components. Objects and
    // components in the list must not be nested in one another twice.
    void destroyNow(std::vector<SceneObject*> objects, std::vector<Component*> components);

    RoutineScheduler& routines() { return routines_; }

    std::size_t behaviourCount() const { return all_.size(); }
    std::size_t phaseListSize(Phase phase) const { return phases_[index(phase)].size(); }
    // A behaviour turned out not to have the callback of `phase`.
    void dropFromPhase(Behaviour& b, Phase phase);

    template <class F>
    void guarded(Component& c, std::string_view callback, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            reportError(c, callback, e.what());
        } catch (...) {
            reportError(c, callback, "unknown error");
        }
    }

private:
    static std::size_t index(Phase p) { return static_cast<std::size_t>(p); }
    void wake(Behaviour& b);
    // Wakes and enables the behaviours of an active object and of everything below it.
    void wakeActive(SceneObject& object);
    void enable(Behaviour& b);
    void joinPhases(Behaviour& b);
    void leavePhases(Behaviour& b);
    void disable(Behaviour& b);
    void reportError(Component& c, std::string_view callback, std::string_view what);
    void collectDying(SceneObject& object, std::vector<Component*>& dying);
    void dropDying();

    Log& log_;
    RoutineScheduler& routines_;
    std::uint64_t nextCreationOrder_ = 0;
    std::vector<Behaviour*> all_;
    std::array<PhaseList, static_cast<std::size_t>(Phase::Count)> phases_;
    std::vector<Behaviour*> pendingStart_;
    std::uint8_t listsWithDying_ = 0;  // phase lists that dying behaviours have yet to leave
    std::vector<Behaviour*> startBatch_;
};

}  // namespace arl
