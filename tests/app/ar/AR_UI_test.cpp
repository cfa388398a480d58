/*
 * Tests the AR scene's on-screen controls and set-up components by running an engine frame by
 * frame. HomeWorld assembles a scene by hand and follows the progress bar until the start-up scene
 * takes over; ArScene opens its scene from the build and notes what the camera was asked for
 * across a pause. Loading the start-up scene destroys the objects under test, so whatever is
 * looked at after the switch is held by a Ref.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ar/ARManager.h"
#include "app/ar/AR_UI.h"
#include "app/ar/CameraFocusController.h"
#include "app/ar/SceneOrientation.h"
#include "platform/ar/ar_camera.h"
#include "platform/ar/ar_camera_device.h"
#include "platform/ar/ar_tracker.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using app::AR_UI;
using app::CameraFocusController;
using app::SceneOrientation;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatEq;
using ::testing::IsEmpty;

// An AR scene (not in the build) with the on-screen controls, and a build whose first
// scene, the start-up scene, takes a chosen number of frames to load.
class HomeWorld {
public:
    explicit HomeWorld(int loadFrames) {
        // The flags are static and outlive an engine, so a load in an earlier test would otherwise
        // carry over into this one.
        app::ARManager::resetSharedFlags();
        engine.log().keepInMemory();
        engine.scenes().addToBuild(
            "Startup",
            [this](Scene& s, std::string&) {
                s.createObject("Loader");
                ++startupBuilds;
                return true;
            },
            loadFrames);
        Scene& ar = engine.scenes().createScene("AR");
        holder = &ar.createObject("ProgressHolder");
        // Hidden until the press, so a later activeSelf() shows that HomeBtn revealed it.
        holder->setActive(false);
        bar = &ar.createObject("Bar", holder).addComponent<Image>();
        bar->setFillAmount(0.0f);
        ui = &ar.createObject("UI").addComponent<AR_UI>();
        ui->progressHolder = *holder;
        ui->progressBar = *bar;
        engine.step(kFrame);
    }

    // The bar's fill after the press and then at the end of each frame, until the AR
    // scene (and the bar with it) is gone.
    std::vector<float> fillsUntilSwitch() {
        std::vector<float> fills;
        // The Ref becomes unset when the scene takes the bar with it, which ends the loop; the
        // limit of 20 frames stops a load that never switches.
        Ref<Image> b = *bar;
        for (int i = 0; i < 20 && b.isSet(); ++i) {
            // Read before the step, so the first value is the fill the press itself left behind.
            fills.push_back(b->fillAmount());
            engine.step(kFrame);
        }
        return fills;
    }

    Engine engine;
    SceneObject* holder = nullptr;
    Image* bar = nullptr;
    AR_UI* ui = nullptr;
    int startupBuilds = 0;
};

TEST(ArUiHome, TheBarFollowsTheProgressRuleThenTheFirstSceneReplacesTheArScene) {
    struct Case {
        int loadFrames;
        std::vector<float> fills;
    };
    // A four-frame load shows 0 after the press, then 1/4, 2/4, 3/4 and 4/4 at the end of the next
    // four frames. The step after that removes the bar, so the list ends at five values.
    const Case cases[] = {
        {4, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {1, {0.0f, 1.0f}},
        {0, {1.0f}},  // ready on its first step: full at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loadFrames);
        HomeWorld w(c.loadFrames);
        w.ui->HomeBtn();
        EXPECT_TRUE(w.holder->activeSelf());
        if (c.loadFrames == 0) {
            EXPECT_EQ(w.ui->runningRoutineCount(), 0) << "ended in the press";
        }
        std::vector<::testing::Matcher<float>> expected;
        for (float f : c.fills) expected.push_back(FloatEq(f));
        // This call runs the frames up to the switch, so the scene checks below have to come after
        // it.
        EXPECT_THAT(w.fillsUntilSwitch(), ElementsAreArray(expected));
        EXPECT_EQ(w.engine.scenes().activeScene()->name(), "Startup");
        EXPECT_EQ(w.engine.scenes().loadedScenes().size(), 1u) << "single mode: the AR scene went";
        EXPECT_EQ(w.startupBuilds, 1);
    }
}

// A press during a running load is neither ignored nor merged with it: both loads finish, and the
// start-up scene is built twice.
TEST(ArUiHome, EachPressStartsAnotherLoadOfTheFirstScene) {
    HomeWorld w(2);
    w.ui->HomeBtn();
    w.engine.step(kFrame);
    w.ui->HomeBtn();
    // One frame into a two-frame load the first routine is still waiting, so both are counted.
    EXPECT_EQ(w.ui->runningRoutineCount(), 2);
    for (int i = 0; i < 8; ++i) w.engine.step(kFrame);
    EXPECT_EQ(w.startupBuilds, 2);
    EXPECT_EQ(w.engine.scenes().activeScene()->name(), "Startup");
}

TEST(ArUiHome, APointerClickOnAReadyHomeShowsTheFullBarForAFrame) {
    // The click reaches the button in the frame's input, before its scene loading: a load
    // that is ready at once still waits for the next frame to switch.
    HomeWorld w(0);
    Scene& ar = *w.engine.scenes().sceneByName("AR");
    SceneObject& canvas = ar.createObject("Canvas");
    RectTransform::of(canvas);
    canvas.addComponent<Canvas>();
    SceneObject& homeObject = ar.createObject("Home", &canvas);
    RectTransform::of(homeObject).setSize({100, 100});
    // The pointer goes to this same position, so both press and release land on the button.
    homeObject.transform().setPosition({200, 200, 0});
    homeObject.addComponent<Image>();
    homeObject.addComponent<Button>().onClick().addPersistent(*w.ui, "HomeBtn");
    // Taken while the scene is alive: after the switch the plain pointers in w dangle, but a Ref
    // can still be asked whether its object exists.
    Ref<SceneObject> holder = *w.holder;
    Ref<Image> bar = *w.bar;

    // Down in one frame and up in the next, so the click only comes with the second step.
    w.engine.input().script().pointerDown({200, 200}).nextFrame().pointerUp({200, 200});
    w.engine.step(kFrame);
    w.engine.step(kFrame);  // the click
    ASSERT_TRUE(holder.isSet()) << "the AR scene is still there at the end of the click's frame";
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    // The switch that was held over from the click's frame happens here.
    w.engine.step(kFrame);
    EXPECT_FALSE(holder.isSet());
    EXPECT_EQ(w.engine.scenes().activeScene()->name(), "Startup");
}

TEST(ArUiButtons, BindingsGoHomeAndQuit) {
    {
        HomeWorld w(1);
        Scene& ar = *w.engine.scenes().sceneByName("AR");
        Button& home = ar.createObject("Home").addComponent<Button>();
        home.onClick().addPersistent(*w.ui, "HomeBtn");
        home.click();
        EXPECT_TRUE(w.holder->activeSelf());
        // One frame completes the load and the next one switches scenes.
        w.engine.step(kFrame);
        w.engine.step(kFrame);
        EXPECT_EQ(w.engine.scenes().activeScene()->name(), "Startup");
    }
    // A new world, since going home destroyed the AR scene of the first.
    HomeWorld w(1);
    Scene& ar = *w.engine.scenes().sceneByName("AR");
    Button& quit = ar.createObject("Quit").addComponent<Button>();
    quit.onClick().addPersistent(*w.ui, "ExitApplication");
    quit.click();
    EXPECT_TRUE(w.engine.isRunning()) << "the frame ends first";
    w.engine.step(kFrame);
    EXPECT_FALSE(w.engine.isRunning());
    EXPECT_EQ(w.startupBuilds, 0);
}

// An AR scene opened from the build, as the app opens one, with the set-up components
// chosen per case, a "ChildTargets" object and an AR camera.
class ArScene {
public:
    ArScene(bool orientation, bool focus,
            ScreenOrientation wanted = ScreenOrientation::LandscapeLeft) {
        app::ARManager::resetSharedFlags();
        engine.log().keepInMemory();
        engine.scenes().addToBuild("AR", [=, this](Scene& s, std::string&) {
            if (orientation)
                s.createObject("Setup").addComponent<SceneOrientation>().orientation =
                    static_cast<std::int32_t>(wanted);
            if (focus) s.createObject("Focus").addComponent<CameraFocusController>();
            SceneObject& targets = s.createObject("ChildTargets");
            s.createObject("Spare", &targets);
            // Kept as a Ref because SceneOrientation destroys this object and a test asks when it
            // is really gone.
            childTargets = targets;
            s.createObject("ARCamera").addComponent<ArCamera>();
            return true;
        });
        // The components already exist when this returns: a test reads the orientation request
        // before it runs any frame.
        engine.scenes().openFirstScene(0);
    }

    // Takes one frame per notification. The mode and the request count are noted in between,
    // because the resume puts the camera back in its default mode and may bring new requests.
    void pauseAndResume() {
        engine.application().queue(AppNotification::Kind::Pause);
        engine.step(kFrame);
        pausedMode = device().focusMode();
        requestsWhilePaused = device().focusModeRequests().size();
        engine.application().queue(AppNotification::Kind::Resume);
        engine.step(kFrame);
    }

    ArCameraDevice& device() { return engine.tracker().camera(); }

    Engine engine;
    Ref<SceneObject> childTargets;
    FocusMode pausedMode = FocusMode::Default;
    std::size_t requestsWhilePaused = 0;
};

TEST(ArSceneOrientation, AtCreationTurnsTheScreenAndRemovesChildTargets) {
    ArScene s(true, false);
    const Application& app = s.engine.application();
    EXPECT_THAT(app.orientationRequests(), ElementsAre(ScreenOrientation::LandscapeLeft));
    EXPECT_GT(app.screenWidth(), app.screenHeight());
    // A destroyed object can no longer be found by name at once, while the Ref stays set until the
    // frame ends.
    EXPECT_EQ(s.engine.find("ChildTargets"), nullptr);
    EXPECT_TRUE(s.childTargets.isSet()) << "destroyed at the end of the frame";
    s.engine.step(kFrame);
    EXPECT_FALSE(s.childTargets.isSet());
    EXPECT_THAT(s.engine.log().errors(), IsEmpty());
}

// An object with another name is left alone, and the absence of "ChildTargets" is not logged as an
// error.
TEST(ArSceneOrientation, WithoutChildTargetsNothingIsDestroyed) {
    app::ARManager::resetSharedFlags();
    Engine engine;
    engine.log().keepInMemory();
    Scene& scene = engine.scenes().createScene("AR");
    SceneObject& keep = scene.createObject("Targets");
    scene.createObject("Setup").addComponent<SceneOrientation>();
    engine.step(kFrame);
    EXPECT_EQ(engine.find("Targets"), &keep);
    // The test sets no orientation, so this is the component's own default.
    EXPECT_THAT(engine.application().orientationRequests(),
                ElementsAre(ScreenOrientation::Portrait));
    EXPECT_THAT(engine.log().errors(), IsEmpty());
}

// Which components ask for continuous auto-focus when the AR engine starts, and again
// when it resumes: the camera comes back from a pause in its default mode.
TEST(ArCameraFocus, SetAtStartAndSetAgainOnResume) {
    struct Case {
        const char* name;
        bool orientation, focus;
        std::size_t requestsAtStart;
        FocusMode afterResume;
        std::size_t requestsAfterResume;
    };
    // Each component asks once at the start, but only the focus controller asks again on resume.
    // With both, that makes 1 + 1 = 2 requests and then 3; with orientation alone the count stays
    // at 1 and the camera ends in its default mode.
    const Case cases[] = {
        {"orientation only", true, false, 1, FocusMode::Default, 1},
        {"focus controller only", false, true, 1, FocusMode::ContinuousAuto, 2},
        {"both", true, true, 2, FocusMode::ContinuousAuto, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArScene s(c.orientation, c.focus);
        s.engine.step(kFrame);
        ASSERT_TRUE(s.engine.tracker().isStarted());
        EXPECT_EQ(s.device().focusMode(), FocusMode::ContinuousAuto);
        EXPECT_EQ(s.device().focusModeRequests().size(), c.requestsAtStart);

        s.pauseAndResume();
        EXPECT_EQ(s.pausedMode, FocusMode::ContinuousAuto) << "the pause changes nothing";
        EXPECT_EQ(s.requestsWhilePaused, c.requestsAtStart);
        EXPECT_EQ(s.device().focusMode(), c.afterResume);
        EXPECT_EQ(s.device().focusModeRequests().size(), c.requestsAfterResume);
    }
}

TEST(ArCameraFocus, ACameraWithoutContinuousAutoFocusKeepsItsModeQuietly) {
    ArScene s(true, true);
    // Set before the first frame, because the tracker starts in that frame and the components then
    // make their requests.
    s.device().setFocusModeSupported(FocusMode::ContinuousAuto, false);
    s.engine.step(kFrame);
    s.pauseAndResume();
    EXPECT_EQ(s.device().focusMode(), FocusMode::Default);
    // Refused requests are recorded too: two at the start and one on resume.
    EXPECT_EQ(s.device().focusModeRequests().size(), 3u);
    EXPECT_THAT(s.engine.log().errors(), IsEmpty());
    EXPECT_THAT(s.engine.log().messages(), IsEmpty());
}

// The tracker's start is already past when this controller is created, so it has to ask without
// waiting for one.
TEST(ArCameraFocus, AControllerInASceneOpenedWhileTheTrackerRunsSetsItAtOnce) {
    ArScene s(false, false);
    s.engine.step(kFrame);
    ASSERT_TRUE(s.engine.tracker().isStarted());
    // With neither component in the scene nothing asks for a mode, so the later change can only
    // come from the new controller.
    EXPECT_EQ(s.device().focusMode(), FocusMode::Default);
    s.engine.scenes().activeScene()->createObject("Focus").addComponent<CameraFocusController>();
    s.engine.step(kFrame);
    EXPECT_EQ(s.device().focusMode(), FocusMode::ContinuousAuto);
    // A controller that arrived late must still ask again on resume, or the mode would fall back
    // to the default.
    s.pauseAndResume();
    EXPECT_EQ(s.device().focusMode(), FocusMode::ContinuousAuto);
}

}  // namespace
}  // namespace arl::testing
