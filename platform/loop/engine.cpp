#include "platform/loop/engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/object_cloner.h"
#include "platform/ui/pointer_dispatcher.h"

namespace arl {

Engine::Engine()
    : routines_(time_, phase_, log_),
      lifecycle_(log_, routines_),
      scenes_(*this),
      templates_(std::make_unique<Scene>(*this, "Templates", -1)),
      pointerEvents_(std::make_unique<PointerDispatcher>(*this, input_.settings())) {}

Engine::~Engine() {
    // Behaviours see their disable and destroy callbacks before the services go.
    scenes_.unloadAll();
}

float Engine::headlessFrameTime() const {
    const int fps = application_.targetFrameRate();
    return fps > 0 ? 1.0f / static_cast<float>(fps) : 1.0f / 60.0f;
}

void Engine::step() { step(headlessFrameTime()); }

void Engine::run(int frames) {
    for (int i = 0; i < frames && running_; ++i) step();
}

void Engine::step(float frameTime) {
    if (!running_) return;
    frameTime = std::max(frameTime, 0.0f);

    phase_ = FramePhase::Clock;
    time_.unscaledDeltaTime = frameTime;
    time_.deltaTime = frameTime * time_.timeScale;
    time_.unscaledTime += frameTime;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    phase_ = FramePhase::ApplicationNotifications;
    processApplicationNotifications();

    phase_ = FramePhase::Input;
    input_.update();
    pointerEvents_->dispatch(input_.pointerSamples());

    phase_ = FramePhase::SceneLoading;
    scenes_.advance();

    phase_ = FramePhase::Start;
    lifecycle_.runStart();

    phase_ = FramePhase::FixedUpdate;
    runFixedSteps();

    phase_ = FramePhase::Update;
    lifecycle_.runPhase(Phase::Update);

    phase_ = FramePhase::Routines;
    routines_.resumeFrameWaits();

    phase_ = FramePhase::Packages;
    tweens_.advance(time_.deltaTime);
    transitions_.advance(time_.deltaTime);

    phase_ = FramePhase::LateUpdate;
    lifecycle_.runPhase(Phase::LateUpdate);

    phase_ = FramePhase::Rendering;
    lifecycle_.runPhase(Phase::PostRender);

    phase_ = FramePhase::EndOfFrame;
    routines_.resumeEndOfFrameWaits();

    phase_ = FramePhase::Destroy;
    processDestroyQueue();

    if (application_.quitRequested()) {
        lifecycle_.broadcastQuit();
        running_ = false;
    }
    phase_ = FramePhase::Idle;
}

void Engine::processApplicationNotifications() {
    application_.takeNotifications(notifications_);
    for (const auto& n : notifications_) {
        switch (n.kind) {
            case AppNotification::Kind::Pause:
            case AppNotification::Kind::Resume: {
                const bool paused = n.kind == AppNotification::Kind::Pause;
                if (paused == application_.isPaused()) break;
                application_.setPaused(paused);
                lifecycle_.broadcastPause(paused);
                break;
            }
            case AppNotification::Kind::Quit: application_.quit(); break;
        }
    }
}

void Engine::runFixedSteps() {
    fixedAccumulator_ += std::min(time_.deltaTime, time_.maximumFixedCatchUp);
    const float frameDelta = time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    // Behaviours read the fixed step as the frame time while physics runs.
    time_.deltaTime = time_.fixedDeltaTime;
    while (step > 0.0 && fixedAccumulator_ + 1e-9 >= step) {
        fixedAccumulator_ -= step;
        lifecycle_.runPhase(Phase::FixedUpdate);
    }
    time_.deltaTime = frameDelta;
}

void Engine::processDestroyQueue() {
    // Destroy callbacks may destroy more; keep going until nothing is left.
    while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
        std::vector<SceneObject*> objects;
        std::vector<Component*> components;
        for (auto& d : std::exchange(doomedObjects_, {}))
            if (d.liveness->alive && !d.target->freeing_) objects.push_back(d.target);
        for (auto& d : std::exchange(doomedComponents_, {}))
            if (d.liveness->alive && !d.target->dying_) components.push_back(d.target);
        lifecycle_.destroyNow(std::move(objects), std::move(components));
    }
}

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    Scene* scene = parent ? &parent->scene() : scenes_.activeScene();
    if (!scene) throw std::logic_error("createObject: no scene is loaded");
    return scene->createObject(std::move(name), parent);
}

SceneObject& Engine::instantiate(const SceneObject& original, SceneObject* parent) {
    Scene* scene = parent ? &parent->scene() : scenes_.activeScene();
    if (!scene) throw std::logic_error("instantiate: no scene is loaded");
    return ObjectCloner::clone(original, *scene, parent, nullptr);
}

SceneObject& Engine::instantiate(const SceneObject& original, const glm::vec3& position,
                                 const glm::quat& rotation, SceneObject* parent) {
    Scene* scene = parent ? &parent->scene() : scenes_.activeScene();
    if (!scene) throw std::logic_error("instantiate: no scene is loaded");
    const ObjectCloner::Placement placement{position, rotation};
    return ObjectCloner::clone(original, *scene, parent, &placement);
}

void Engine::destroy(SceneObject& object) {
    if (object.destroyPending_ || object.freeing_) return;
    object.markDestroyPending();
    doomedObjects_.push_back({&object, object.liveness()});
}

void Engine::destroy(Component& component) {
    if (component.destroyPending_ || component.dying_) return;
    component.destroyPending_ = true;
    doomedComponents_.push_back({&component, component.liveness()});
}

void Engine::keepAlive(SceneObject& root) {
    if (root.parent() || &root.scene() == &scenes_.keepAliveScene()) return;
    root.scene().removeRoot(&root);
    root.moveToScene(scenes_.keepAliveScene());
    scenes_.keepAliveScene().addRoot(&root);
}

SceneObject* Engine::find(std::string_view path, bool activeOnly) const {
    std::vector<Scene*> scenes = scenes_.loadedScenes();
    scenes.push_back(&const_cast<SceneManager&>(scenes_).keepAliveScene());
    // The scene's name first; a root object named like a scene is still found after.
    if (const auto slash = path.find('/'); slash != std::string_view::npos)
        for (Scene* s : scenes)
            if (s->name() == path.substr(0, slash))
                if (SceneObject* o = s->find(path.substr(slash + 1), activeOnly)) return o;
    for (Scene* s : scenes)
        if (SceneObject* o = s->find(path, activeOnly)) return o;
    return nullptr;
}

}  // namespace arl
