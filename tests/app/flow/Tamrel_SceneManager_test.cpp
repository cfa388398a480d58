/*
 * Drives three components through a simulated engine, by clicking buttons, calling them directly
 * and stepping frames, and checks what they leave in the settings, the log and the loaded scenes.
 * MainSceneManager builds the main scene in code and wires its controls into the manager before
 * the first frame, so the manager's own listeners are in place when a test body starts.
 * AdditiveLoader covers loading on top of the running scene. In both fixtures the number of frames
 * a test steps follows from the load length given to addToBuild.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/flow/Beta_SceneManger.h"
#include "app/flow/ExitApp.h"
#include "app/flow/Tamrel_SceneManager.h"
#include "platform/device/application.h"
#include "platform/settings/settings_store.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using app::Tamrel_SceneManager;
using ::testing::ElementsAre;

// The main scene's controls around one manager, in a build where index 0 is the main
// scene itself, 1 a slow scene and 2 a scene that is ready at once.
class MainSceneManager : public ::testing::Test {
protected:
    // The last argument of addToBuild is the number of frames a load takes to become ready: 1, 4
    // and 0 here. The order of the calls gives the build indices 0 to 2 that tests pass to
    // SetScene.
    MainSceneManager() {
        engine.log().keepInMemory();
        engine.scenes().addToBuild(
            "Scene1", [this](Scene& s, std::string&) { return build(s); }, 1);
        engine.scenes().addToBuild("Slow", nullptr, 4);
        engine.scenes().addToBuild("Quick", nullptr, 0);
        engine.scenes().openFirstScene(0);
        engine.step(kFrame);  // the manager's set-up runs before the first frame
    }

    Button& button(Scene& s, const char* name, SceneObject* parent = nullptr) {
        SceneObject& o = s.createObject(name, parent);
        auto& look = o.addComponent<Image>();
        auto& b = o.addComponent<Button>();
        b.setTargetGraphic(&look);
        return b;
    }

    // Stores the objects it creates in the fixture's members, so a second run, in this engine or
    // in a test's own, leaves them pointing at the newer scene.
    bool build(Scene& s) {
        panel = &s.createObject("LanguagePanel");
        arabic = &button(s, "Arabic", panel);
        english = &button(s, "English", panel);
        french = &button(s, "French", panel);
        music = &button(s, "Music", nullptr);
        musicChild = &s.createObject("MutedLook", &music->object());
        musicChild->setActive(false);
        back = &button(s, "Return");
        holder = &s.createObject("ProgressHolder");
        holder->setActive(false);
        bar = &s.createObject("Bar", holder).addComponent<Image>();
        bar->setFillAmount(0.0f);
        audio = &s.createObject("Music").addComponent<AudioSource>();
        manager = &s.createObject("Manager").addComponent<Tamrel_SceneManager>();
        manager->arabicLangugeButton = *arabic;
        manager->englishLangugeButton = *english;
        manager->frenshLangugeButton = *french;
        manager->mainMenu = *panel;
        manager->backgroundMusic = *audio;
        manager->toggleMusic = *music;
        manager->returnButton = *back;
        manager->progressBarHolder = *holder;
        manager->progressBar = *bar;
        return true;
    }

    // The bar's fill at the end of each frame until the scene switches.
    std::vector<float> fillsUntilSwitch() {
        std::vector<float> fills;
        Ref<Image> b = *bar;
        // The fill is read before the step, so the first value is the one OpenScene() left. The
        // reference becomes unset when the switch destroys the old scene's bar, which ends the
        // loop; the limit of 10 ends it if no switch comes.
        for (int i = 0; i < 10 && b.isSet(); ++i) {
            fills.push_back(b->fillAmount());
            engine.step(kFrame);
        }
        return fills;
    }

    Engine engine;
    SceneObject* panel = nullptr;
    Button *arabic = nullptr, *english = nullptr, *french = nullptr, *music = nullptr,
           *back = nullptr;
    SceneObject* musicChild = nullptr;
    SceneObject* holder = nullptr;
    Image* bar = nullptr;
    AudioSource* audio = nullptr;
    Tamrel_SceneManager* manager = nullptr;
};

TEST_F(MainSceneManager, SetUpAsksForSixtyFramesPerSecond) {
    EXPECT_EQ(engine.application().targetFrameRate(), 60);
}

TEST_F(MainSceneManager, ALanguageChoiceIsStoredAndHidesThePanel) {
    EXPECT_EQ(engine.settings().getString("Lang"), "");
    french->click();
    EXPECT_EQ(engine.settings().getString("Lang"), "fr");
    EXPECT_FALSE(panel->activeSelf());
    back->click();
    EXPECT_TRUE(panel->activeSelf());
    arabic->click();
    back->click();
    english->click();  // a second choice replaces the first
    EXPECT_EQ(engine.settings().getString("Lang"), "en");
}

TEST_F(MainSceneManager, ListenersJoinTheButtonsOwnBindings) {
    // A scene where the Arabic button also has an authoring-time binding: it stays and
    // runs first.
    Engine e;
    e.log().keepInMemory();
    e.scenes().addToBuild("Scene1", [&](Scene& s, std::string&) {
        build(s);
        // Added during the build, before the step in which the manager attaches its runtime
        // listener. The two kinds are counted separately below, one of each.
        arabic->onClick().addPersistent(*manager, "SetScene", std::int32_t{2});
        return true;
    });
    e.scenes().openFirstScene(0);
    e.step(kFrame);
    arabic->click();
    EXPECT_EQ(e.settings().getString("Lang"), "ar");
    EXPECT_EQ(arabic->onClick().persistentCalls().size(), 1u);
    EXPECT_EQ(arabic->onClick().runtimeListenerCount(), 1u);
}

// From unmuted, image on and child off, the first click gives muted, off, on and the second
// restores the start. With the child switched on by hand, the third click gives muted, off, off:
// the child is negated from its own state, not derived from the mute flag.
TEST_F(MainSceneManager, MusicToggleFlipsThreeThingsEachFromItsOwnValue) {
    Image* look = music->targetGraphic();
    music->click();
    EXPECT_TRUE(audio->mute());
    EXPECT_FALSE(look->enabled());
    EXPECT_TRUE(musicChild->activeSelf());
    music->click();
    EXPECT_FALSE(audio->mute());
    EXPECT_TRUE(look->enabled());
    EXPECT_FALSE(musicChild->activeSelf());

    // Authored out of step (image enabled and child active): they stay out of step.
    musicChild->setActive(true);
    music->click();
    EXPECT_TRUE(audio->mute());
    EXPECT_FALSE(look->enabled());
    EXPECT_FALSE(musicChild->activeSelf());
}

TEST_F(MainSceneManager, OpenSceneWithoutSetSceneOpensBuildIndexZero) {
    manager->OpenScene();
    EXPECT_TRUE(holder->activeSelf());
    Image* shownBar = bar;  // loading the main scene again makes another bar
    EXPECT_EQ(shownBar->fillAmount(), 0.0f);
    Scene* before = engine.scenes().activeScene();
    engine.step(kFrame);
    EXPECT_EQ(shownBar->fillAmount(), 1.0f);  // index 0 takes one frame to reach 0.9
    engine.step(kFrame);
    EXPECT_NE(engine.scenes().activeScene(), before);  // the main scene, opened anew
    EXPECT_EQ(engine.scenes().activeScene()->buildIndex(), 0);
}

// Slow takes four frames to reach 0.9, so each adds 0.225, and 0.225 / 0.9 is a quarter of the
// bar. The switch comes one frame after the bar is full, hence five values.
TEST_F(MainSceneManager, TheBarShowsProgressOverNinetyPercentThenFull) {
    manager->SetScene(1);
    manager->OpenScene();
    using ::testing::FloatEq;
    EXPECT_THAT(fillsUntilSwitch(),
                ElementsAre(FloatEq(0.0f), FloatEq(0.25f), FloatEq(0.5f), FloatEq(0.75f), 1.0f));
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Slow");
}

// No frame is stepped here: with a load length of 0 the routine runs to its end inside
// OpenScene(), so the count is already back at 0 when the call returns.
TEST_F(MainSceneManager, ALoadReadyOnItsFirstStepFillsTheBarAndEndsAtOnce) {
    manager->SetScene(2);
    manager->OpenScene();
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_EQ(manager->runningRoutineCount(), 0);
}

TEST_F(MainSceneManager, BindingsSetTheSceneAndOpenIt) {
    Button& open = *back;
    // The order of these two bindings matters. With OpenScene first, index 0 would be opened, and
    // its bar is still empty right after the click.
    open.onClick().addPersistent(*manager, "SetScene", std::int32_t{2});
    open.onClick().addPersistent(*manager, "OpenScene");
    open.click();
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    engine.step(kFrame);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Quick");
}

TEST_F(MainSceneManager, ABuildIndexWithNoSceneShowsTheHolderAndStops) {
    // A fill of 0.3 is neither the 0 set by build() nor the 1 of a finished load, so finding it
    // unchanged shows that the failed load did not write to the bar.
    bar->setFillAmount(0.3f);
    manager->SetScene(7);
    manager->OpenScene();
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_EQ(bar->fillAmount(), 0.3f);
    EXPECT_EQ(manager->runningRoutineCount(), 0);
    EXPECT_EQ(engine.log().messages().back(),
              "Scene with build index 7 cannot be loaded: the build has 3 scenes");
}

TEST_F(MainSceneManager, AMusicButtonWithoutChildIsReportedAndTheSceneGoesOn) {
    Engine e;
    e.log().keepInMemory();
    e.scenes().addToBuild("Scene1", [&](Scene& s, std::string&) {
        build(s);
        // Destroyed before the first step, so the manager's set-up already meets a music button
        // without its child.
        e.destroy(*musicChild);
        return true;
    });
    e.scenes().openFirstScene(0);
    e.step(kFrame);
    ASSERT_EQ(e.log().errors().size(), 1u);
    EXPECT_THAT(e.log().errors()[0], ::testing::HasSubstr("\"Music\" has no child at index 0"));
}

// Loading on top: from the first call on, every scene that finishes loading becomes the
// active scene, whoever loads it and in whatever mode.
class AdditiveLoader : public EngineTest {
protected:
    AdditiveLoader() {
        engine.scenes().addToBuild("A", nullptr, 1);
        engine.scenes().addToBuild("B", nullptr, 1);
        engine.scenes().addToBuild("C", nullptr, 2);
        loaderObject = &object("Loader");
        loader = &loaderObject->addComponent<app::Beta_SceneManger>();
    }
    SceneObject* loaderObject;
    app::Beta_SceneManger* loader;
};

TEST_F(AdditiveLoader, EveryLaterLoadBecomesTheActiveScene) {
    std::vector<std::string> active;
    engine.scenes().activeSceneChanged.add([&](Scene*, Scene* now) {
        if (now) active.push_back(now->name());
    });
    loader->LoadScene("A");
    // A load length of 1 needs two frames, one to become ready and one to switch. C, with a length
    // of 2, needs three.
    frames(2);
    EXPECT_EQ(engine.scenes().loadedScenes().size(), 2u);  // joined, not replaced
    EXPECT_EQ(engine.scenes().activeScene()->name(), "A");

    engine.scenes().loadSceneAsync("B", LoadSceneMode::Additive);  // another caller
    frames(2);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "B");
    EXPECT_THAT(active, ElementsAre("A", "B"));
}

TEST_F(AdditiveLoader, TheSubscriptionOutlivesTheComponent) {
    loader->LoadScene("A");
    loader->LoadScene("Nowhere");  // reported by the engine; one more subscription all the same
    EXPECT_EQ(engine.log().messages().back(),
              "Scene \"Nowhere\" cannot be loaded: it is not in the build");
    // A is still loading when its loader goes. The later load of C does not involve the component,
    // so C becoming active shows that the handler still runs.
    engine.destroy(*loaderObject);
    frames(2);
    engine.scenes().loadSceneAsync("C", LoadSceneMode::Additive);
    frames(3);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "C");
}

TEST_F(AdditiveLoader, BindingTakesTheSceneName) {
    Button& b = object("Open").addComponent<Button>();
    b.onClick().addPersistent(*loader, "LoadScene", std::string("B"));
    b.click();
    frames(2);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "B");
}

// The click only requests the end: the engine still counts as running until the next frame is
// over.
TEST_F(EngineTest, ExitAppQuitsAfterTheFrame) {
    auto& exit = object("Quit").addComponent<app::ExitApp>();
    Button& b = object("QuitButton").addComponent<Button>();
    b.onClick().addPersistent(exit, "OnClickExitApp");
    b.click();
    EXPECT_TRUE(engine.isRunning());
    frames(1);
    EXPECT_FALSE(engine.isRunning());
}

}  // namespace
}  // namespace arl::testing
