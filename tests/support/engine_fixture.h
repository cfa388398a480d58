#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/loop/engine.h"
#include "platform/scenes/scene_manager.h"
#include "platform/ui/image.h"

namespace arl::testing {

constexpr float kFrame = 1.0f / 60.0f;

// An engine with its log kept in memory and one live scene to build in.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : scene(engine.scenes().createScene("Test")) { engine.log().keepInMemory(); }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
    SceneObject& object(std::string name, SceneObject* parent = nullptr) {
        return scene.createObject(std::move(name), parent);
    }
    std::vector<std::string> messages() const {
        return const_cast<Engine&>(engine).log().messages();
    }
    std::vector<std::string> errors() const { return const_cast<Engine&>(engine).log().errors(); }

    std::vector<std::string> journal;  // outlives the engine, whose shutdown writes to it
    Engine engine;
    Scene& scene;
};

// Where the next Recorder writes: set by addRecorder, read when the Recorder is made, so
// even the Awake inside addComponent is written down.
struct RecorderSetup {
    std::vector<std::string>* journal = nullptr;
    std::string tag;
};
inline RecorderSetup nextRecorder;

// A behaviour that writes each callback it receives to a shared journal.
class Recorder : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Recorder";

    std::vector<std::string>* journal = nextRecorder.journal;
    std::string tag = nextRecorder.tag;

    void note(const std::string& what) {
        if (journal) journal->push_back(tag + "." + what);
    }
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnPostRender() override { note("OnPostRender"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { note(paused ? "Pause(True)" : "Pause(False)"); }
    void OnApplicationQuit() override { note("Quit"); }
};

inline Recorder& addRecorder(SceneObject& o, std::vector<std::string>& journal, std::string tag) {
    nextRecorder = {&journal, std::move(tag)};
    auto& r = o.addComponent<Recorder>();
    nextRecorder = {};
    return r;
}

// The journal without the entries of one callback (fixed steps depend on frame times).
inline std::vector<std::string> without(const std::vector<std::string>& journal,
                                        std::string_view callback) {
    std::vector<std::string> out;
    for (const auto& e : journal)
        if (!e.ends_with(callback)) out.push_back(e);
    return out;
}

}  // namespace arl::testing
