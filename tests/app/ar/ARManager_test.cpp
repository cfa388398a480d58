#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/ar/ARManager.h"
#include "platform/ar/ar_camera.h"
#include "platform/ar/ar_tracker.h"
#include "platform/core/scene_object.h"
#include "platform/device/application.h"
#include "platform/render/renderer.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using app::ARManager;

// The shared flags by the names of their states: (loaded, working, lostQueued).
std::string flagState() {
    const bool l = ARManager::isLoaded(), w = ARManager::working, q = ARManager::lostQueued;
    if (!l && !w && !q) return "Idle";
    if (l && w && !q) return "Loading";
    if (l && w && q) return "Loading-lost";
    if (l && !w && !q) return "Loaded";
    if (l && !w && q) return "Loaded-lost";
    return std::string("(") + (l ? "T" : "F") + ", " + (w ? "T" : "F") + ", " + (q ? "T" : "F") +
           ")";
}

// An AR scene whose camera and two image targets ("Page1", "Page2", each with a model
// under it) are kept alive across loads, and a build with a scene per target holding a
// root object of the target's name. The flags are reset first: they outlive engines.
class ArWorld {
public:
    static constexpr int kLoadFrames = 6;

    ArWorld() {
        ARManager::resetSharedFlags();
        engine.log().keepInMemory();
        for (std::string name : {"Page1", "Page2"}) {
            engine.scenes().addToBuild(
                name,
                [this, name](Scene& s, std::string&) {
                    s.createObject(name).addComponent<MeshRenderer>();
                    ++builds[name];
                    return true;
                },
                kLoadFrames);
        }
        Scene& ar = engine.scenes().createScene("AR");
        SceneObject& rig = ar.createObject("Rig");
        ar.createObject("ARCamera", &rig).addComponent<ArCamera>();
        first = &addTarget(rig, "ImageTarget1", "Page1");
        second = &addTarget(rig, "ImageTarget2", "Page2");
        engine.keepAlive(rig);
        engine.step(kFrame);  // the tracker starts and hides the content
    }

    ARManager& addTarget(SceneObject& parent, const std::string& objectName,
                         const std::string& targetName) {
        Scene& s = parent.scene();
        auto& manager = s.createObject(objectName, &parent).addComponent<ARManager>();
        manager.setTargetName(targetName);
        s.createObject("Model", &manager.object()).addComponent<MeshRenderer>();
        return manager;
    }

    static bool shown(const ARManager& target) {
        return target.object().child(0).getComponent<MeshRenderer>()->enabled();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    void find(const std::string& name) {
        engine.tracker().scripted().findTarget(name);
        frames(1);
    }
    void lose(const std::string& name) {
        engine.tracker().scripted().loseTarget(name);
        frames(1);
    }
    // The pause as the managers hear it, while the camera still reports what it sees.
    void hearPause(bool paused) { first->OnApplicationPause(paused); }
    void findWhilePaused(const std::string& name) {
        hearPause(true);
        find(name);
        hearPause(false);
    }
    // Frames until the running load's routine ends.
    void completeLoad() {
        for (int i = 0; i < 4 * kLoadFrames && ARManager::working; ++i) frames(1);
    }
    int releases() { return engine.application().unusedAssetReleases(); }
    int collections() { return engine.application().memoryCollections(); }
    bool levelPresent(const std::string& name) { return engine.find(name) != nullptr; }

    Engine engine;
    ARManager* first = nullptr;
    ARManager* second = nullptr;
    std::map<std::string, int> builds;
};

enum class From { Idle, Loading, LoadingLost, Loaded, LoadedLost };
enum class Happens { Found, FoundPaused, LoadCompletes, Lost };

struct Row {
    const char* name;
    From from;
    Happens event;
    const char* to;
    bool shownAfter;  // the content of the target the event was about
    bool loadsPage2;  // a found event on the second target started its load
    bool releases;    // destroy attempted, assets released, memory collected
    bool levelDestroyed;
};

void driveInto(ArWorld& w, From state) {
    switch (state) {
        case From::Idle: break;
        case From::Loading: w.find("Page1"); break;
        case From::LoadingLost:
            w.find("Page1");
            w.lose("Page1");
            break;
        case From::Loaded:
            w.find("Page1");
            w.completeLoad();
            break;
        case From::LoadedLost:
            w.find("Page1");
            w.lose("Page1");
            w.completeLoad();
            break;
    }
}

// Found events come from the second target, which no state has found yet. Lost events
// come from the first: where it is not found at that point, it is found while paused
// first, which changes no state.
void apply(ArWorld& w, Happens event) {
    switch (event) {
        case Happens::Found: w.find("Page2"); break;
        case Happens::FoundPaused: w.findWhilePaused("Page2"); break;
        case Happens::LoadCompletes: w.completeLoad(); break;
        case Happens::Lost:
            if (!w.first->isFound()) w.findWhilePaused("Page1");
            w.lose("Page1");
            break;
    }
}

TEST(ArManagerStateTable, EveryStateAndEvent) {
    const Row rows[] = {
        {"Idle, found", From::Idle, Happens::Found, "Loading", true, true, false, false},
        {"Idle, found paused", From::Idle, Happens::FoundPaused, "Idle", true, false, false, false},
        {"Idle, lost", From::Idle, Happens::Lost, "Idle", false, false, true, false},
        {"Loading, found", From::Loading, Happens::Found, "Loading", true, false, false, false},
        {"Loading, found paused", From::Loading, Happens::FoundPaused, "Loading", true, false,
         false, false},
        {"Loading, completes", From::Loading, Happens::LoadCompletes, "Loaded", true, false, false,
         false},
        {"Loading, lost", From::Loading, Happens::Lost, "Loading-lost", true, false, false, false},
        {"Loading-lost, found", From::LoadingLost, Happens::Found, "Loading-lost", true, false,
         false, false},
        {"Loading-lost, found paused", From::LoadingLost, Happens::FoundPaused, "Loading-lost",
         true, false, false, false},
        {"Loading-lost, completes", From::LoadingLost, Happens::LoadCompletes, "Loaded-lost", true,
         false, false, false},
        {"Loading-lost, lost", From::LoadingLost, Happens::Lost, "Loading-lost", true, false, false,
         false},
        {"Loaded, found", From::Loaded, Happens::Found, "Loaded", true, false, false, false},
        {"Loaded, found paused", From::Loaded, Happens::FoundPaused, "Loaded", true, false, false,
         false},
        {"Loaded, lost", From::Loaded, Happens::Lost, "Idle", false, false, true, true},
        {"Loaded-lost, found", From::LoadedLost, Happens::Found, "Loaded-lost", true, false, false,
         false},
        {"Loaded-lost, found paused", From::LoadedLost, Happens::FoundPaused, "Loaded-lost", true,
         false, false, false},
        {"Loaded-lost, lost", From::LoadedLost, Happens::Lost, "Idle", false, false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ArWorld w;
        driveInto(w, row.from);
        const int releasesBefore = w.releases(), collectionsBefore = w.collections();
        const bool levelBefore = w.levelPresent("Page1");
        EXPECT_EQ(levelBefore, row.from == From::Loaded || row.from == From::LoadedLost);

        apply(w, row.event);

        EXPECT_EQ(flagState(), row.to);
        const ARManager& about = row.event == Happens::Lost ? *w.first : *w.second;
        if (row.event != Happens::LoadCompletes) {
            EXPECT_EQ(ArWorld::shown(about), row.shownAfter);
        }
        EXPECT_EQ(w.releases() - releasesBefore, row.releases ? 1 : 0);
        EXPECT_EQ(w.collections() - collectionsBefore, row.releases ? 1 : 0);
        const bool levelAfter =
            row.event == Happens::LoadCompletes || (levelBefore && !row.levelDestroyed);
        EXPECT_EQ(w.levelPresent("Page1"), levelAfter);
        if (row.event == Happens::LoadCompletes) {
            EXPECT_EQ(w.engine.scenes().activeScene()->name(), "Page1");
        }

        w.frames(3 * ArWorld::kLoadFrames);
        EXPECT_EQ(w.builds["Page2"], row.loadsPage2 ? 1 : 0);
        EXPECT_FALSE(ARManager::isAppPaused());
    }
}

class ArManager : public ::testing::Test {
protected:
    ~ArManager() override { ARManager::resetSharedFlags(); }
    ArWorld w;  // resets the flags before it builds anything
};

TEST_F(ArManager, ALostEventDuringALoadOnlyHoldsOffLoadsUntilTheNextLost) {
    w.find("Page1");
    w.lose("Page1");
    w.completeLoad();
    EXPECT_TRUE(w.levelPresent("Page1")) << "the loaded content stays";
    EXPECT_TRUE(ArWorld::shown(*w.first)) << "the lost handling did not run";

    w.find("Page1");
    w.frames(3 * ArWorld::kLoadFrames);
    EXPECT_EQ(w.builds["Page1"], 1) << "the next found loads nothing";

    w.lose("Page1");
    EXPECT_EQ(flagState(), "Idle");
    EXPECT_FALSE(ArWorld::shown(*w.first));
    EXPECT_FALSE(w.levelPresent("Page1"));
    EXPECT_EQ(w.releases(), 1);
    EXPECT_EQ(w.collections(), 1);
}

TEST_F(ArManager, TwoTargetsShareTheFlags) {
    w.find("Page1");
    w.completeLoad();
    w.find("Page2");
    EXPECT_TRUE(ArWorld::shown(*w.second));
    EXPECT_EQ(flagState(), "Loaded") << "the first target's scene blocks the second's";

    // Any target's lost event outside a load frees the flags for all, though it destroys
    // only the object named after itself.
    w.lose("Page2");
    EXPECT_EQ(flagState(), "Idle");
    EXPECT_TRUE(w.levelPresent("Page1"));
    EXPECT_TRUE(ArWorld::shown(*w.first));
    EXPECT_EQ(w.releases(), 1);

    w.find("Page2");
    EXPECT_EQ(flagState(), "Loading");
    w.completeLoad();
    EXPECT_EQ(w.engine.scenes().activeScene()->name(), "Page2");
    EXPECT_FALSE(w.levelPresent("Page1")) << "replaced by the single-mode load";
}

TEST_F(ArManager, ALostEventInIdleStillDestroysAnObjectOfTheTargetsName) {
    Scene& ar = *w.engine.scenes().sceneByName("AR");
    ar.createObject("Page1");
    w.findWhilePaused("Page1");
    EXPECT_EQ(flagState(), "Idle");
    w.lose("Page1");
    EXPECT_EQ(flagState(), "Idle");
    EXPECT_FALSE(ArWorld::shown(*w.first));
    EXPECT_FALSE(w.levelPresent("Page1"));
    EXPECT_EQ(w.releases(), 1);
    EXPECT_EQ(w.collections(), 1);
    EXPECT_EQ(w.builds["Page1"], 0);
}

TEST_F(ArManager, ATargetWithoutASceneClearsWorkingAFrameLaterAndStaysLoaded) {
    ARManager& stray = w.addTarget(*w.engine.find("Rig"), "ImageTarget3", "Nowhere");
    w.frames(1);
    w.find("Nowhere");
    EXPECT_EQ(w.engine.log().messages().back(),
              "Scene \"Nowhere\" cannot be loaded: it is not in the build");
    EXPECT_EQ(flagState(), "Loading");
    EXPECT_TRUE(ArWorld::shown(stray));
    w.frames(1);
    EXPECT_EQ(flagState(), "Loaded");

    w.find("Page1");
    EXPECT_EQ(flagState(), "Loaded") << "nothing loaded, yet loads are held off";
    w.lose("Nowhere");
    EXPECT_EQ(flagState(), "Idle");
    EXPECT_EQ(w.releases(), 1);
    w.lose("Page1");
    w.find("Page1");
    EXPECT_EQ(flagState(), "Loading");
}

TEST_F(ArManager, PauseKeepsLoadingOffAndOnlyANewFoundAfterResumingLoads) {
    // Found while the managers hear the application paused: content only.
    w.hearPause(true);
    EXPECT_TRUE(ARManager::isAppPaused());
    w.find("Page1");
    EXPECT_TRUE(ArWorld::shown(*w.first));
    EXPECT_EQ(flagState(), "Idle");
    w.hearPause(false);
    w.frames(3 * ArWorld::kLoadFrames);
    EXPECT_EQ(w.builds["Page1"], 0) << "resuming replays nothing";
    w.lose("Page1");
    w.find("Page1");
    EXPECT_EQ(flagState(), "Loading");
    w.completeLoad();
    w.lose("Page1");

    // Through the engine: the tracker sees nothing while paused, so the found event
    // comes after the resume, a new one, and loads.
    w.engine.application().queue(AppNotification::Kind::Pause);
    w.frames(1);
    EXPECT_TRUE(ARManager::isAppPaused());
    w.find("Page1");
    EXPECT_FALSE(w.first->isFound());
    w.engine.application().queue(AppNotification::Kind::Resume);
    w.frames(1);
    EXPECT_FALSE(ARManager::isAppPaused());
    EXPECT_EQ(flagState(), "Loading");
}

TEST_F(ArManager, TheFlagsOutliveTheEngineTheyWereSetIn) {
    w.find("Page1");
    w.completeLoad();
    EXPECT_EQ(flagState(), "Loaded");
    {
        // Another engine in the same process: its target finds the flags as they are.
        Engine other;
        other.log().keepInMemory();
        other.scenes().addToBuild("Page1", nullptr, 1);
        Scene& s = other.scenes().createScene("AR");
        s.createObject("ARCamera").addComponent<ArCamera>();
        auto& target = s.createObject("ImageTarget").addComponent<ARManager>();
        target.setTargetName("Page1");
        other.step(kFrame);
        other.tracker().scripted().findTarget("Page1");
        other.step(kFrame);
        EXPECT_EQ(flagState(), "Loaded");
        EXPECT_EQ(other.scenes().sceneByName("Page1"), nullptr);
    }
}

// The usual authoring: the targets live in the AR scene the single-mode load replaces,
// and the loaded scene brings its own camera and target.
TEST(ArManagerReplaced, ALoadThatReplacesItsOwnTargetStillEndsTheWork) {
    ARManager::resetSharedFlags();
    Engine engine;
    engine.log().keepInMemory();
    auto arScene = [](const char* rootName) {
        return [rootName](Scene& s, std::string&) {
            if (rootName) s.createObject(rootName).addComponent<MeshRenderer>();
            s.createObject("ARCamera").addComponent<ArCamera>();
            s.createObject("ImageTarget").addComponent<ARManager>().setTargetName("Page1");
            return true;
        };
    };
    engine.scenes().addToBuild("AR", arScene(nullptr), 1);
    engine.scenes().addToBuild("Page1", arScene("Page1"), 3);
    engine.scenes().openFirstScene(0);
    engine.step(kFrame);

    engine.tracker().scripted().findTarget("Page1");
    engine.step(kFrame);
    EXPECT_EQ(flagState(), "Loading");
    for (int i = 0; i < 10 && engine.scenes().activeScene()->name() != "Page1"; ++i)
        engine.step(kFrame);
    ASSERT_EQ(engine.scenes().activeScene()->name(), "Page1");
    EXPECT_EQ(flagState(), "Loaded") << "the load is over though its routine was cut short";

    // The new scene's target takes over: a lost event frees, a found event loads again.
    engine.step(kFrame);
    engine.tracker().scripted().loseTarget("Page1");
    engine.step(kFrame);
    EXPECT_EQ(flagState(), "Idle");
    EXPECT_EQ(engine.find("Page1"), nullptr);
    engine.tracker().scripted().findTarget("Page1");
    engine.step(kFrame);
    EXPECT_EQ(flagState(), "Loading");
    ARManager::resetSharedFlags();
}

}  // namespace
}  // namespace arl::testing
