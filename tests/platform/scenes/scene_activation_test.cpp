/*
 * Checks when a newly loaded scene becomes the active one. The objects note the active scene from
 * their creation callbacks, and the scene events write into the same journal, so its order shows
 * which came first. Code in Awake or OnEnable therefore cannot count on finding its own scene
 * active.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;

// Writes down which scene is active when its creation callbacks run.
struct SeesActiveScene : Behaviour {
    static constexpr std::string_view kTypeName = "SeesActiveScene";
    std::vector<std::string>* journal = nullptr;

    void note(const std::string& callback) {
        const Scene* active = engine().scenes().activeScene();
        journal->push_back(callback + " sees " + (active ? active->name() : "none"));
    }
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
};

// A build of two scenes whose objects report the active scene as they wake, and a
// journal of the active-scene and scene-loaded events.
class SceneActivation : public ::testing::Test {
protected:
    SceneActivation() {
        engine.log().keepInMemory();
        for (const char* name : {"Boot", "Main"})
            engine.scenes().addToBuild(name, [this](Scene& s, std::string&) {
                // The journal is set after addComponent returns, so this relies on the objects
                // waking later than that; note() would otherwise follow a null pointer.
                s.createObject("Root").addComponent<SeesActiveScene>().journal = &journal;
                return true;
            });
        engine.scenes().activeSceneChanged.add([this](Scene*, Scene* now) {
            // The new scene can be null, when the old one goes before its successor is active;
            // such changes are left out.
            if (now) journal.push_back("active " + now->name());
        });
        engine.scenes().sceneLoaded.add(
            [this](Scene& s, LoadSceneMode) { journal.push_back("loaded " + s.name()); });
    }

    void load(const char* name, LoadSceneMode mode) {
        auto op = engine.scenes().loadSceneAsync(name, mode);
        ASSERT_TRUE(op);
        // The limit of ten frames turns a load that does not finish into a failed check instead of
        // an endless loop.
        for (int i = 0; i < 10 && !op->isDone(); ++i) engine.step(kFrame);
        ASSERT_TRUE(op->isDone());
    }

    // Declared before the engine and so destroyed after it, which keeps the objects' pointer to it
    // valid during shutdown.
    std::vector<std::string> journal;
    Engine engine;
};

TEST_F(SceneActivation, AnAdditiveLoadWithNoActiveSceneBecomesActive) {
    ASSERT_EQ(engine.scenes().activeScene(), nullptr);
    load("Main", LoadSceneMode::Additive);
    ASSERT_NE(engine.scenes().activeScene(), nullptr);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Main");
    EXPECT_EQ(journal.back(), "loaded Main");
}

TEST_F(SceneActivation, ASingleLoadBecomesActiveAfterItsObjectsWakeAndBeforeItIsAnnounced) {
    ASSERT_TRUE(engine.scenes().openFirstScene(0));
    // Opening Boot has written its own entries, which are not under test.
    journal.clear();
    load("Main", LoadSceneMode::Single);
    EXPECT_THAT(journal,
                ElementsAre("Awake sees none", "OnEnable sees none", "active Main", "loaded Main"));
}

}  // namespace
}  // namespace arl::testing
