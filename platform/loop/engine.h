#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/ar/ar_tracker.h"
#include "platform/assets/asset_store.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/device/application.h"
#include "platform/input/input.h"
#include "platform/loop/lifecycle.h"
#include "platform/loop/routine_scheduler.h"
#include "platform/loop/time.h"
#include "platform/scenes/scene_manager.h"
#include "platform/settings/settings_store.h"
#include "platform/transition/transitions.h"
#include "platform/tween/tweens.h"

namespace arl {

class PointerDispatcher;

// The engine: the loaded scenes, the clock, the services and the frame loop. Headless
// and deterministic: each step is one frame of a chosen length.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return log_; }
    SettingsStore& settings() { return settings_; }
    void useSettings(SettingsStore settings) { settings_ = std::move(settings); }
    Application& application() { return application_; }
    // AR tracking: runs while an AR camera is enabled (platform/ar/ar_camera.h).
    ArTracker& tracker() { return tracker_; }
    AssetStore& assets() { return assets_; }
    SceneManager& scenes() { return scenes_; }
    const Time& time() const { return time_; }
    Time& timeSettings() { return time_; }
    FramePhase phase() const { return phase_; }
    Lifecycle& lifecycle() { return lifecycle_; }
    RoutineScheduler& routines() { return routines_; }
    // Input state of the frame and the scripted input source (platform/input/input.h).
    Input& input() { return input_; }
    // Pointer events on the user interface, delivered right after the input of each
    // frame; also answers what is under a point (platform/ui/pointer_dispatcher.h).
    PointerDispatcher& pointerEvents() { return *pointerEvents_; }
    // The two animation packages, advanced after the routines of each frame.
    Tweens& tweens() { return tweens_; }
    Transitions& transitions() { return transitions_; }

    // One frame of the headless frame time: 1 / target frame rate, or 1/60 s when unset.
    void step();
    void step(float frameTime);
    void run(int frames);
    float headlessFrameTime() const;
    // False once the application has quit.
    bool isRunning() const { return running_; }

    // A new object in the active scene (or under `parent`, in its scene).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // A copy of `original` and everything below it; references inside it point at the
    // copies. Lands under `parent`, or at the root of the active scene.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, const glm::vec3& position,
                             const glm::quat& rotation, SceneObject* parent = nullptr);
    // Destroyed at the end of the frame; from now on no longer a child of its parent.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    // Keeps a root object (and what is below it) alive across single-mode loads.
    void keepAlive(SceneObject& root);
    // The object at a path of names from a scene's root: "Canvas/Panel", or a plain name
    // for a root object. The path may begin with the scene's name ("Scene1/Canvas/Panel").
    // Loaded scenes are searched in load order, then the objects kept alive; the first
    // match counts. Objects waiting to be destroyed are never found; with `activeOnly`,
    // only an object active in the hierarchy is.
    SceneObject* find(std::string_view path, bool activeOnly = true) const;

    // Holds object templates made in code; nothing in it runs.
    Scene& templates() { return *templates_; }

private:
    void processApplicationNotifications();
    void runFixedSteps();
    void processDestroyQueue();

    template <class T>
    struct Doomed {
        T* target;
        std::shared_ptr<Liveness> liveness;
    };

    Log log_;
    SettingsStore settings_;
    Application application_;
    AssetStore assets_;  // before the scenes: assets outlive everything that refers to them
    ArTracker tracker_;  // before the scenes, so it outlives every AR behaviour
    Time time_;
    FramePhase phase_ = FramePhase::Idle;
    double fixedAccumulator_ = 0.0;
    bool running_ = true;
    RoutineScheduler routines_;
    Tweens tweens_{log_};
    Transitions transitions_;
    Lifecycle lifecycle_;
    SceneManager scenes_;
    std::unique_ptr<Scene> templates_;
    std::vector<AppNotification> notifications_;
    std::vector<Doomed<SceneObject>> doomedObjects_;
    std::vector<Doomed<Component>> doomedComponents_;
    Input input_{*this};  // late: it reaches the other services through the engine
    std::unique_ptr<PointerDispatcher> pointerEvents_;  // reads the input's settings
};

}  // namespace arl
