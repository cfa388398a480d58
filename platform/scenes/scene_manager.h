#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/pending.h"
#include "platform/core/scene.h"
#include "platform/core/signal.h"

namespace arl {

class Engine;

enum class LoadSceneMode { Single, Additive };

// How much of each frame background loading may take; lower priorities spread a load
// over more frames.
enum class LoadingPriority { Low, BelowNormal, Normal, High };

// Fills a new scene with its objects: a scene built in code, or read from a file.
// Returns false, with a reason, when the scene cannot be made.
using SceneBuilder = std::function<bool(Scene&, std::string& error)>;

struct BuildEntry {
    std::string name;
    SceneBuilder build;
    int loadFrames;  // frames a load takes to reach 0.9 at normal priority
    // When set, the progress after each frame of a load, whatever the priority (tests
    // use it for loads that report uneven steps); 0.9 follows the last step if it is less.
    std::vector<float> progressSteps;
};

// An asynchronous scene load or unload. A load's progress rises from 0 to 0.9 and
// stays there while the load is held; once released the scene is integrated at the
// next scene-loading moment, but never in the frame in which the load reached 0.9
// (wherever in a frame it began), and the operation is done.
class SceneOperation : public Pending {
public:
    float progress() const { return progress_; }
    bool isDone() const override { return done_; }
    // Done without a scene: the scene could not be made.
    bool failed() const { return failed_; }
    bool isHeld() const { return held_; }
    void hold() { held_ = true; }
    void release() { held_ = false; }

private:
    friend class SceneManager;
    enum class Kind { Load, Unload };

    Kind kind_ = Kind::Load;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    int buildIndex_ = -1;
    int framesNeeded_ = 0;
    std::vector<float> steps_;  // the build entry's progress steps, when it has them
    int framesDone_ = 0;
    float progress_ = 0.0f;
    std::uint64_t readyFrame_ = 0;  // the frame its loading work finished, at 0.9
    bool held_ = false;
    bool done_ = false;
    bool failed_ = false;
    std::unique_ptr<Scene> scene_;  // the scene being loaded, until it goes live
    Scene* unloadTarget_ = nullptr;
};

// The build list, the loaded scenes and their loads.
class SceneManager {
public:
    static constexpr int kDefaultLoadFrames = 3;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Adds a scene to the build; returns its build index.
    int addToBuild(std::string name, SceneBuilder build, int loadFrames = kDefaultLoadFrames);
    int addToBuild(std::string name, SceneBuilder build, std::vector<float> progressSteps);
    int buildCount() const { return static_cast<int>(build_.size()); }
    const BuildEntry* buildEntry(int index) const;
    int buildIndexOf(std::string_view name) const;

    // Starts a load; an unknown scene writes one log line and gives no operation.
    std::shared_ptr<SceneOperation> loadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneOperation> loadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneOperation> unloadSceneAsync(std::string_view name);
    std::shared_ptr<SceneOperation> unloadSceneAsync(Scene& scene);

    // Opens the scene at `buildIndex` at once, as the engine does at launch.
    bool openFirstScene(int buildIndex = 0);
    // A new empty scene, loaded and live at once (not in the build).
    Scene& createScene(std::string name);

    Scene* activeScene() const { return active_; }
    bool setActiveScene(Scene& scene);
    // In load order. Kept up to date, so reading it each frame costs nothing.
    const std::vector<Scene*>& loadedScenes() const { return loadedOrder_; }
    Scene* sceneByName(std::string_view name) const;
    // The scene that holds objects kept alive across single-mode loads.
    Scene& keepAliveScene() { return *keepAlive_; }

    LoadingPriority backgroundLoadingPriority() const { return priority_; }
    void setBackgroundLoadingPriority(LoadingPriority p) { priority_ = p; }

    // The scene-loading moment of the frame.
    void advance();
    // Unloads everything, for engine shutdown.
    void unloadAll();

    Signal<Scene&, LoadSceneMode> sceneLoaded;
    Signal<Scene&> sceneUnloaded;
    Signal<Scene*, Scene*> activeSceneChanged;
    // A load that cannot be made: an unknown scene or a scene that cannot be built. Raised
    // with the log line about it, just before the line is written.
    Signal<const std::string&> loadFailed;

private:
    void reportFailedLoad(const std::string& line);
    std::shared_ptr<SceneOperation> beginLoad(int buildIndex, LoadSceneMode mode);
    bool buildScene(SceneOperation& op);
    void advanceLoad(SceneOperation& op);
    void integrate(SceneOperation& op);
    void unload(Scene& scene);
    int framesFor(int loadFrames) const;

    Engine& engine_;
    std::vector<BuildEntry> build_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::vector<Scene*> loadedOrder_;  // the same scenes, unowned
    std::unique_ptr<Scene> keepAlive_;
    Scene* active_ = nullptr;
    std::vector<std::shared_ptr<SceneOperation>> operations_;
    LoadingPriority priority_ = LoadingPriority::Normal;
};

}  // namespace arl
