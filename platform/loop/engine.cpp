/*
 * Builds the engine's services, runs frames, and passes object creation, copying, destruction and
 * lookup on to the scenes and the destroy queue. A frame is one call of step(float): it moves the
 * clock first, so that later phases read this frame's time, then works through its phases in a set
 * order and ends with queued destruction and a pending quit. `running_` gates the frames; a quit
 * or shutDown() clears it and nothing sets it again.
 */
#include "platform/loop/engine.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/animation/animator.h"
#include "platform/ar/ar_tracker.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/object_template.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/destroy_queue.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/object_cloner.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/step_list.h"
#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/device/location_service.h"
#include "platform/input/input.h"
#include "platform/jobs/job_system.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/render/draw_list.h"
#include "platform/render/particle_system.h"
#include "platform/scenes/scene_manager.h"
#include "platform/settings/settings_store.h"
#include "platform/transition/transitions.h"
#include "platform/tween/tweens.h"
#include "platform/ui/overlay_drawing.h"
#include "platform/ui/pointer_dispatcher.h"

namespace arl {

// Members are made in declaration order, so a service may only be handed ones declared before it.
// Those given `*this` are built while later members are still unset, so their constructors must
// not reach for these.
Engine::Engine()
    : log_(std::make_unique<Log>()),
      jobs_(std::make_unique<JobSystem>(*log_)),
      settings_(std::make_unique<SettingsStore>()),
      application_(std::make_unique<Application>()),
      location_(std::make_unique<LocationService>()),
      assets_(std::make_unique<AssetStore>()),
      tracker_(std::make_unique<ArTracker>()),
      audio_(std::make_unique<AudioMixer>()),
      time_(std::make_unique<Time>()),
      phase_(FramePhase::Idle),
      routines_(std::make_unique<RoutineScheduler>(*time_, phase_, *log_)),
      tweens_(std::make_unique<Tweens>(*log_)),
      transitions_(std::make_unique<Transitions>()),
      animators_(std::make_unique<StepList<Animator>>()),
      particleSystems_(std::make_unique<StepList<ParticleSystem>>()),
      navigation_(std::make_unique<Navigation>()),
      lifecycle_(std::make_unique<Lifecycle>(*log_, *routines_)),
      physics_(std::make_unique<PhysicsWorld>(*lifecycle_)),
      draws_(std::make_unique<DrawList>()),
      destroyQueue_(std::make_unique<DestroyQueue>(*lifecycle_)),
      scenes_(std::make_unique<SceneManager>(*this)),
      templates_(std::make_unique<Scene>(*this, *lifecycle_, "Templates", -1)),
      assetLoads_(std::make_unique<AssetLoads>(*this)),
      input_(std::make_unique<Input>(*this)),
      pointerEvents_(std::make_unique<PointerDispatcher>(*this, input_->settings())) {
    // The callback keeps a bare `this`, which stays valid because an engine can be neither copied
    // nor moved.
    draws_->setOverlaySource(
        [this](std::vector<OverlayQuad>& out) { gatherOverlayQuads(*this, out); });
}

// Behaviours see their disable and destroy callbacks before the services go.
Engine::~Engine() { shutDown(); }

// The flag is set before any work, so the destructor's call after an explicit one, or a call from
// a destroy callback, returns at once.
void Engine::shutDown() {
    if (shutDown_) return;
    shutDown_ = true;
    running_ = false;
    scenes_->unloadAll();
    // Comes after the unload, since behaviours may still release arrays in their last callbacks;
    // reported earlier, those would count as forgotten.
    jobs_->reportForgotten();
}

// Assigns into the existing store, so references obtained from settings() keep pointing at the
// live one.
void Engine::useSettings(SettingsStore settings) { *settings_ = std::move(settings); }

// A target of 30 gives 1/30 s; zero or a negative target gives 1/60 s.
float Engine::headlessFrameTime() const {
    const int fps = application_->targetFrameRate();
    return fps > 0 ? 1.0f / static_cast<float>(fps) : 1.0f / 60.0f;
}

void Engine::step() { step(headlessFrameTime()); }

void Engine::run(int frames) {
    for (int i = 0; i < frames && running_; ++i) step();
}

void Engine::step(float frameTime) {
    if (!running_) return;
    // A negative frame time counts as zero, so the unscaled clock never runs backwards; the phases
    // still run.
    frameTime = std::max(frameTime, 0.0f);
    Time& time = *time_;

    phase_ = FramePhase::Clock;
    time.unscaledDeltaTime = frameTime;
    // With a frame time of 0.02 and a time scale of 0.5, `deltaTime` is 0.01 while the unscaled
    // clock moves by 0.02.
    time.deltaTime = frameTime * time.timeScale;
    time.unscaledTime += frameTime;
    time.time += time.deltaTime;
    ++time.frameCount;
    draws_->beginFrame(time.time);

    phase_ = FramePhase::ApplicationNotifications;
    processApplicationNotifications();

    phase_ = FramePhase::Input;
    input_->update();
    pointerEvents_->dispatch(input_->pointerSamples());

    phase_ = FramePhase::SceneLoading;
    scenes_->advance();
    assetLoads_->advance();

    phase_ = FramePhase::Start;
    lifecycle_->runStart();

    phase_ = FramePhase::FixedUpdate;
    runFixedSteps();

    phase_ = FramePhase::Update;
    lifecycle_->runPhase(Phase::Update);

    phase_ = FramePhase::Routines;
    routines_->resumeFrameWaits();

    phase_ = FramePhase::Packages;
    // All of these take scaled time, so a time scale of 0 holds them still. Navigation must follow
    // Update and the routines for a velocity set there to move its agent in the same frame.
    tweens_->advance(time.deltaTime);
    transitions_->advance(time.deltaTime);
    animators_->advance(time.deltaTime);
    navigation_->advance(time.deltaTime);
    particleSystems_->advance(time.deltaTime);

    phase_ = FramePhase::LateUpdate;
    lifecycle_->runPhase(Phase::LateUpdate);

    phase_ = FramePhase::Rendering;
    draws_->renderCameras([this] { lifecycle_->runPhase(Phase::RenderObject); });
    lifecycle_->runPhase(Phase::PostRender);

    phase_ = FramePhase::EndOfFrame;
    routines_->resumeEndOfFrameWaits();

    phase_ = FramePhase::Destroy;
    destroyQueue_->flush();
    physics_->letLeftGo();  // the colliders that left in this frame, together

    // Looked at only here, so the frame in which a quit is requested still finishes, destruction
    // included.
    if (application_->quitRequested()) {
        lifecycle_->broadcastQuit();
        running_ = false;
    }
    phase_ = FramePhase::Idle;
}

void Engine::processApplicationNotifications() {
    application_->takeNotifications(notifications_);
    for (const auto& n : notifications_) {
        switch (n.kind) {
            case AppNotification::Kind::Pause:
            case AppNotification::Kind::Resume: {
                const bool paused = n.kind == AppNotification::Kind::Pause;
                // Only a change is broadcast: two pauses in a row give one callback, a pause and a
                // resume in one frame give both. The state is set before the broadcast, so
                // callbacks already read the new one.
                if (paused == application_->isPaused()) break;
                application_->setPaused(paused);
                lifecycle_->broadcastPause(paused);
                break;
            }
            case AppNotification::Kind::Quit: application_->quit(); break;
        }
    }
}

// Turns frame time into whole fixed steps and carries the rest over. With a step of 0.02, a frame
// of 0.05 runs two and leaves 0.01; the next such frame has 0.06 and runs three.
void Engine::runFixedSteps() {
    Time& time = *time_;
    // The cap drops time beyond it, so one very long frame can't demand a flood of steps.
    fixedAccumulator_ += std::min(time.deltaTime, time.maximumFixedCatchUp);
    const float frameDelta = time.deltaTime;
    const double step = time.fixedDeltaTime;
    // Behaviours read the fixed step as the frame time while physics runs.
    time.deltaTime = time.fixedDeltaTime;
    // A fixed step of zero or less would never end the loop, so it runs none. The small tolerance
    // lets a sum that rounding left just short of a step still count as one.
    while (step > 0.0 && fixedAccumulator_ + 1e-9 >= step) {
        fixedAccumulator_ -= step;
        lifecycle_->runPhase(Phase::FixedUpdate);
        physics_->step();
    }
    time.deltaTime = frameDelta;
}

// A parent decides the scene even when another is active; only a call without a parent needs an
// active scene and throws when there is none.
Scene& Engine::sceneFor(SceneObject* parent, std::string_view operation) {
    Scene* scene = parent ? &parent->scene() : scenes_->activeScene();
    if (!scene) throw std::logic_error(fmt::format("{}: no scene is loaded", operation));
    return *scene;
}

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    return sceneFor(parent, "createObject").createObject(std::move(name), parent);
}

SceneObject& Engine::instantiate(const SceneObject& original, SceneObject* parent) {
    return ObjectCloner::clone(original, sceneFor(parent, "instantiate"), parent, nullptr);
}

SceneObject& Engine::instantiate(const SceneObject& original, const glm::vec3& position,
                                 const glm::quat& rotation, SceneObject* parent) {
    // Lives only for this call, and clone() is lent its address.
    const ObjectCloner::Placement placement{position, rotation};
    return ObjectCloner::clone(original, sceneFor(parent, "instantiate"), parent, &placement);
}

// Only queues: the queue is flushed near the end of step(), so an object destroyed between frames
// goes in the next one.
void Engine::destroy(SceneObject& object) { destroyQueue_->add(object); }

void Engine::destroy(Component& component) { destroyQueue_->add(component); }

void Engine::keepAlive(SceneObject& root) {
    // An object with a parent is left where it is, without an error.
    if (root.parent()) return;
    scenes_->keepAliveScene().adoptRoot(root);
}

SceneObject* Engine::find(std::string_view path, bool activeOnly) const {
    // Loaded scenes in load order, then the objects kept alive.
    auto firstIn = [this](auto&& lookUp) -> SceneObject* {
        for (Scene* s : scenes_->loadedScenes())
            if (SceneObject* o = lookUp(*s)) return o;
        return lookUp(scenes_->keepAliveScene());
    };
    // The scene's name first; a root object named like a scene is still found after.
    if (const auto slash = path.find('/'); slash != std::string_view::npos) {
        const std::string_view sceneName = path.substr(0, slash);
        const std::string_view rest = path.substr(slash + 1);
        // "Scene1/Canvas" is first looked up as "Canvas" in scenes named Scene1. If that finds
        // nothing, the search below takes the whole path, where Scene1 may be a root object.
        if (SceneObject* o = firstIn([&](Scene& s) {
                return s.name() == sceneName ? s.find(rest, activeOnly) : nullptr;
            }))
            return o;
    }
    return firstIn([&](Scene& s) { return s.find(path, activeOnly); });
}

}  // namespace arl
