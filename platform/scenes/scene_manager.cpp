/*
 * Queues scene loads and unloads and carries them out frame by frame. The async calls only put a
 * SceneOperation in operations_; each advance() moves the queued ones on. A load goes through
 * beginLoad, advanceLoad, buildScene and integrate, and its operation owns the new scene until
 * integrate hands it to loaded_. loaded_ owns the live scenes and loadedOrder_ mirrors it, so both
 * must change together. Signal handlers may call back in and start loads, which is why several
 * steps below copy or search again.
 */
#include "platform/scenes/scene_manager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"

namespace arl {

namespace {
constexpr float kReadyProgress = 0.9f;  // all that remains is the switch to the new scene
}

SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      keepAlive_(std::make_unique<Scene>(engine, engine.lifecycle(), "KeepAlive", -1)) {
    // Live from the start but never put in loaded_, so single-mode loads, which empty loaded_,
    // leave it alone.
    keepAlive_->goLive();
}

SceneManager::~SceneManager() = default;

int SceneManager::addToBuild(std::string name, SceneBuilder build, int loadFrames) {
    // A negative count becomes 0, which makes beginLoad build the scene within the call.
    build_.push_back({std::move(name), std::move(build), std::max(0, loadFrames), {}});
    return static_cast<int>(build_.size()) - 1;
}

int SceneManager::addToBuild(std::string name, SceneBuilder build,
                             std::vector<float> progressSteps) {
    // {0.5, 1.0} becomes {0.5, 0.9} and takes two frames; {0.2, 0.5} gets 0.9 appended and takes
    // three; an empty list becomes {0.9}.
    for (float& p : progressSteps) p = std::clamp(p, 0.0f, kReadyProgress);
    if (progressSteps.empty() || progressSteps.back() < kReadyProgress)
        progressSteps.push_back(kReadyProgress);
    // Counted before the vector is moved away in the next statement.
    const int frames = static_cast<int>(progressSteps.size());
    build_.push_back({std::move(name), std::move(build), frames, std::move(progressSteps)});
    return static_cast<int>(build_.size()) - 1;
}

const BuildEntry* SceneManager::buildEntry(int index) const {
    if (index < 0 || index >= buildCount()) return nullptr;
    // Good only until the next addToBuild, which may reallocate build_.
    return &build_[static_cast<std::size_t>(index)];
}

int SceneManager::buildIndexOf(std::string_view name) const {
    // With duplicate names the earliest entry wins; later ones can be reached only by index.
    for (std::size_t i = 0; i < build_.size(); ++i)
        if (build_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<SceneOperation> SceneManager::loadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        reportFailedLoad(
            fmt::format("Scene \"{}\" cannot be loaded: it is not in the build", name));
        return nullptr;
    }
    return beginLoad(index, mode);
}

std::shared_ptr<SceneOperation> SceneManager::loadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (!buildEntry(buildIndex)) {
        reportFailedLoad(
            fmt::format("Scene with build index {} cannot be loaded: the build has {} scenes",
                        buildIndex, buildCount()));
        return nullptr;
    }
    return beginLoad(buildIndex, mode);
}

// A count of 3 gives 12, 6, 3 and 2 frames from Low to High. High rounds up, so only a count of 0
// gives 0. It is read once, when the load begins, so a later priority change leaves running loads
// as they are.
int SceneManager::framesFor(int loadFrames) const {
    switch (priority_) {
        case LoadingPriority::Low: return loadFrames * 4;
        case LoadingPriority::BelowNormal: return loadFrames * 2;
        case LoadingPriority::Normal: return loadFrames;
        case LoadingPriority::High: return (loadFrames + 1) / 2;
    }
    return loadFrames;
}

// Indexes build_ unchecked, so callers must have validated buildIndex.
std::shared_ptr<SceneOperation> SceneManager::beginLoad(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_shared<SceneOperation>();
    op->mode_ = mode;
    op->buildIndex_ = buildIndex;
    const BuildEntry& entry = build_[static_cast<std::size_t>(buildIndex)];
    if (entry.progressSteps.empty()) {
        op->framesNeeded_ = framesFor(entry.loadFrames);
    } else {
        op->steps_ = entry.progressSteps;
        op->framesNeeded_ = static_cast<int>(entry.progressSteps.size());
    }
    if (op->framesNeeded_ == 0) {
        // Ready at once counts as reaching 0.9 in this frame, even when an input handler
        // starts the load before this frame's scene-loading moment.
        op->progress_ = kReadyProgress;
        op->readyFrame_ = engine_.time().frameCount;
        buildScene(*op);
    }
    // Queued even if the builder has just failed: the caller then gets an operation that is
    // already done and failed, and the next advance() drops it.
    operations_.push_back(op);
    return op;
}

void SceneManager::reportFailedLoad(const std::string& line) {
    loadFailed.invoke(line);
    engine_.log().write(line);
}

// Fills a scene that is not yet live. On failure the partly filled scene is freed on return and
// op.scene_ stays null, which keeps the operation from being integrated. An entry without a
// builder gives an empty scene.
bool SceneManager::buildScene(SceneOperation& op) {
    const BuildEntry& entry = build_[static_cast<std::size_t>(op.buildIndex_)];
    auto scene = std::make_unique<Scene>(engine_, engine_.lifecycle(), entry.name, op.buildIndex_);
    std::string error;
    if (entry.build && !entry.build(*scene, error)) {
        reportFailedLoad(fmt::format("Scene \"{}\" cannot be loaded: {}", entry.name, error));
        op.failed_ = true;
        op.done_ = true;
        return false;
    }
    op.scene_ = std::move(scene);
    return true;
}

// One call is one frame of work. With three frames needed, progress goes 0.3, 0.6, 0.9 and the
// fourth call can integrate, if the frame count has moved on. A held load stays at 0.9 with its
// scene built.
void SceneManager::advanceLoad(SceneOperation& op) {
    const std::uint64_t now = engine_.time().frameCount;
    if (op.framesDone_ < op.framesNeeded_) {
        ++op.framesDone_;
        // Worked out in double so each step is the float nearest its true value (0.3, 0.6).
        if (!op.steps_.empty())
            op.progress_ = op.steps_[static_cast<std::size_t>(op.framesDone_ - 1)];
        else
            op.progress_ = op.framesDone_ == op.framesNeeded_
                               ? kReadyProgress
                               : static_cast<float>(0.9 * op.framesDone_ / op.framesNeeded_);
        // The scene's objects are made with the last piece of loading work.
        if (op.framesDone_ == op.framesNeeded_) {
            op.readyFrame_ = now;
            buildScene(op);
        }
    }
    // Reaching 0.9 is that frame's news: the switch comes at the earliest in the next frame.
    if (op.scene_ && !op.held_ && now > op.readyFrame_) integrate(op);
}

void SceneManager::advance() {
    // Loads begun while this runs (by scene-loaded handlers) wait for the next frame.
    const std::size_t n = operations_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A copy of the pointer, since a handler that starts a load can reallocate operations_.
        auto op = operations_[i];
        if (op->done_) continue;
        if (op->kind_ == SceneOperation::Kind::Load) {
            advanceLoad(*op);
        } else {
            // The target is null if the scene went earlier, for example through a single-mode
            // load; the operation still completes.
            if (op->unloadTarget_) unload(*op->unloadTarget_);
            op->done_ = true;
        }
    }
    std::erase_if(operations_, [](const auto& op) { return op->done_; });
}

void SceneManager::integrate(SceneOperation& op) {
    // The old scenes go first, while the new one is still owned by the operation. With A active
    // and B also loaded, activeSceneChanged reports A to B, B to null, then null to the new scene.
    if (op.mode_ == LoadSceneMode::Single) {
        while (!loaded_.empty()) unload(*loaded_.front());
    }
    Scene& scene = *op.scene_;
    loaded_.push_back(std::move(op.scene_));
    loadedOrder_.push_back(&scene);
    // Must come before setActiveScene, which refuses a scene that is not live.
    scene.goLive();
    if (op.mode_ == LoadSceneMode::Single || !active_) setActiveScene(scene);
    // Set before the signal, so handlers see a finished operation.
    op.done_ = true;
    sceneLoaded.invoke(scene, op.mode_);
}

void SceneManager::unload(Scene& scene) {
    auto it = std::find_if(loaded_.begin(), loaded_.end(),
                           [&](const auto& s) { return s.get() == &scene; });
    if (it == loaded_.end()) return;
    std::vector<SceneObject*> roots;
    for (const auto& o : scene.objects())
        if (!o->parent()) roots.push_back(o.get());
    engine_.lifecycle().destroyNow(std::move(roots), {});
    // Raised while the scene is still owned and listed, so handlers get a valid reference.
    sceneUnloaded.invoke(scene);
    // Unloading may have changed the list; find the scene again before freeing it.
    it = std::find_if(loaded_.begin(), loaded_.end(),
                      [&](const auto& s) { return s.get() == &scene; });
    // Keeps the scene alive to the end of the function, as activeSceneChanged may still pass it as
    // the previous scene.
    std::unique_ptr<Scene> gone = std::move(*it);
    loaded_.erase(it);
    std::erase(loadedOrder_, &scene);
    // Other queued unloads of this scene would otherwise hold a dangling pointer.
    for (auto& op : operations_)
        if (op->unloadTarget_ == &scene) op->unloadTarget_ = nullptr;
    if (active_ == &scene) {
        Scene* previous = active_;
        active_ = loaded_.empty() ? nullptr : loaded_.front().get();
        activeSceneChanged.invoke(previous, active_);
    }
}

bool SceneManager::openFirstScene(int buildIndex) {
    auto op = loadSceneAsync(buildIndex, LoadSceneMode::Single);
    if (!op) return false;
    // Taken off the queue because the load is finished here, not by advance().
    std::erase(operations_, op);
    // An entry needing 0 frames was already built, or failed, in beginLoad; building again would
    // repeat that.
    if (!op->scene_ && !op->failed_) buildScene(*op);
    if (!op->scene_) return false;
    op->progress_ = kReadyProgress;
    integrate(*op);
    return true;
}

Scene& SceneManager::createScene(std::string name) {
    auto scene = std::make_unique<Scene>(engine_, engine_.lifecycle(), std::move(name), -1);
    scene->goLive();
    Scene& ref = *scene;
    loaded_.push_back(std::move(scene));
    loadedOrder_.push_back(&ref);
    // Becomes active only when no scene is; sceneLoaded is not raised for scenes made here.
    if (!active_) setActiveScene(ref);
    return ref;
}

std::shared_ptr<SceneOperation> SceneManager::unloadSceneAsync(std::string_view name) {
    Scene* scene = sceneByName(name);
    if (!scene) {
        engine_.log().write(fmt::format("Scene \"{}\" cannot be unloaded: it is not loaded", name));
        return nullptr;
    }
    return unloadSceneAsync(*scene);
}

std::shared_ptr<SceneOperation> SceneManager::unloadSceneAsync(Scene& scene) {
    if (loaded_.size() <= 1) {
        engine_.log().write(fmt::format(
            "Scene \"{}\" cannot be unloaded: it is the only loaded scene", scene.name()));
        return nullptr;
    }
    auto op = std::make_shared<SceneOperation>();
    op->kind_ = SceneOperation::Kind::Unload;
    op->unloadTarget_ = &scene;
    op->buildIndex_ = scene.buildIndex();
    operations_.push_back(op);
    return op;
}

// Returns whether the scene is active afterwards, so asking for the current one succeeds without a
// signal. The keep-alive scene is live but can never be active.
bool SceneManager::setActiveScene(Scene& scene) {
    if (!scene.isLive() || &scene == keepAlive_.get()) return false;
    if (active_ == &scene) return true;
    Scene* previous = active_;
    active_ = &scene;
    activeSceneChanged.invoke(previous, active_);
    return true;
}

Scene* SceneManager::sceneByName(std::string_view name) const {
    for (const auto& s : loaded_)
        if (s->name() == name) return s.get();
    return nullptr;
}

void SceneManager::unloadAll() {
    while (!loaded_.empty()) unload(*loaded_.front());
    std::vector<SceneObject*> kept;
    for (const auto& o : keepAlive_->objects())
        if (!o->parent()) kept.push_back(o.get());
    engine_.lifecycle().destroyNow(std::move(kept), {});
    // Callers may share these operations, so clearing the list alone might not free scenes that
    // were built but never went live.
    for (auto& op : operations_) op->scene_.reset();
    operations_.clear();
}

}  // namespace arl
