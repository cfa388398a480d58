#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/fwd.hpp>

namespace arl {

class ArTracker;
class Application;
class AssetLoads;
class AssetStore;
class AudioMixer;
class Animator;
class Component;
class DestroyQueue;
class DrawList;
class Input;
class JobSystem;
class Lifecycle;
class LocationService;
class Navigation;
class ParticleSystem;
class PhysicsWorld;
class PointerDispatcher;
class Log;
class RoutineScheduler;
class Scene;
class SceneManager;
class SceneObject;
class SettingsStore;
class Transitions;
class Tweens;
template <class T>
class StepList;
struct AppNotification;
struct Time;
enum class FramePhase : std::uint8_t;

// The engine: the loaded scenes, the clock, the services and the frame loop. Headless
// and deterministic: each step is one frame of a chosen length.
//
// This header only names the services; a file includes the header of each service it
// uses, so a change to one service rebuilds only its users.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return *log_; }
    SettingsStore& settings() { return *settings_; }
    void useSettings(SettingsStore settings);
    Application& application() { return *application_; }
    // The device's location service (platform/device/location_service.h).
    LocationService& location() { return *location_; }
    // AR tracking: runs while an AR camera is enabled (platform/ar/ar_camera.h).
    ArTracker& tracker() { return *tracker_; }
    AssetStore& assets() { return *assets_; }
    // What the playing audio sources are heard playing, mixed frame by frame
    // (platform/audio/audio_mixer.h).
    AudioMixer& audio() { return *audio_; }
    // Instantiations of object templates that finish in a later frame
    // (platform/assets/object_template.h).
    AssetLoads& assetLoads() { return *assetLoads_; }
    SceneManager& scenes() { return *scenes_; }
    const Time& time() const { return *time_; }
    Time& timeSettings() { return *time_; }
    FramePhase phase() const { return phase_; }
    Lifecycle& lifecycle() { return *lifecycle_; }
    RoutineScheduler& routines() { return *routines_; }
    // Input state of the frame and the scripted input source (platform/input/input.h).
    Input& input() { return *input_; }
    // Pointer events on the user interface, delivered right after the input of each
    // frame; also answers what is under a point (platform/ui/pointer_dispatcher.h).
    PointerDispatcher& pointerEvents() { return *pointerEvents_; }
    // The two animation packages, advanced after the routines of each frame.
    Tweens& tweens() { return *tweens_; }
    Transitions& transitions() { return *transitions_; }
    // The enabled animators and particle systems, advanced after the packages
    // (platform/animation/animator.h, platform/render/particle_system.h).
    StepList<Animator>& animators() { return *animators_; }
    StepList<ParticleSystem>& particleSystems() { return *particleSystems_; }
    // The navigation mesh and its agents, which move after the animators
    // (platform/navigation/navigation.h).
    Navigation& navigation() { return *navigation_; }
    // The colliders, their trigger overlaps at each fixed step and ray casts
    // (platform/physics/physics_world.h).
    PhysicsWorld& physics() { return *physics_; }
    // Worker-thread jobs and native arrays (platform/jobs/job_system.h).
    JobSystem& jobs() { return *jobs_; }
    // What this frame draws: camera renders, instanced draws, immediate-mode and debug
    // lines (platform/render/draw_list.h).
    DrawList& draws() { return *draws_; }

    // One frame of the headless frame time: 1 / target frame rate, or 1/60 s when unset.
    void step();
    void step(float frameTime);
    void run(int frames);
    float headlessFrameTime() const;
    // False once the application has quit or the engine has shut down.
    bool isRunning() const { return running_; }
    // Ends the engine's life: every scene is unloaded (behaviours see their disable and
    // destroy callbacks), then what they never gave back is written to the log as errors,
    // each native array never released and each failed job never completed. No frame runs
    // after it. The destructor does it when it has not been done.
    void shutDown();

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
    Scene& sceneFor(SceneObject* parent, std::string_view operation);

    // Declared in the order they are made; each one outlives those after it.
    std::unique_ptr<Log> log_;
    // Outlives every behaviour, so arrays they forget are named and released last.
    std::unique_ptr<JobSystem> jobs_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<LocationService> location_;
    std::unique_ptr<AssetStore> assets_;  // assets outlive everything that refers to them
    std::unique_ptr<ArTracker> tracker_;  // outlives every AR behaviour
    std::unique_ptr<AudioMixer> audio_;   // outlives every audio source
    std::unique_ptr<Time> time_;
    FramePhase phase_{};  // Idle between frames
    double fixedAccumulator_ = 0.0;
    bool running_ = true;
    bool shutDown_ = false;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<Transitions> transitions_;
    std::unique_ptr<StepList<Animator>> animators_;
    std::unique_ptr<StepList<ParticleSystem>> particleSystems_;
    std::unique_ptr<Navigation> navigation_;
    std::unique_ptr<Lifecycle> lifecycle_;
    std::unique_ptr<PhysicsWorld> physics_;  // outlives every collider
    std::unique_ptr<DrawList> draws_;        // outlives every camera and renderer
    std::unique_ptr<DestroyQueue> destroyQueue_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Scene> templates_;
    std::unique_ptr<AssetLoads> assetLoads_;
    std::vector<AppNotification> notifications_;
    std::unique_ptr<Input> input_;  // late: it reaches the other services through the engine
    std::unique_ptr<PointerDispatcher> pointerEvents_;  // reads the input's settings
};

}  // namespace arl
