/*
 * Runs the engine's AR tracker headless, a frame at a time, and checks when it starts, pauses,
 * resumes and stops, who is told, and what that does to the camera device, target handlers and
 * virtual buttons. Tests build scene objects, step with frames(), then read the tracker's state
 * and a journal that the FocusKeeper listeners append to. Pause and resume are queued as
 * application notifications, so a frame is run before their effect is checked. Targets and buttons
 * are fed through the tracker's scripted source, except where a test puts its own source in its
 * place.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/ar/ar_camera.h"
#include "platform/ar/ar_camera_device.h"
#include "platform/ar/ar_tracker.h"
#include "platform/ar/target_handler.h"
#include "platform/ar/virtual_button.h"
#include "platform/core/scene_object.h"
#include "platform/device/application.h"
#include "platform/render/camera.h"
#include "platform/ui/sprite.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Registers with the tracker the way scene behaviours do, at creation or before the
// first frame, for its whole life.
class FocusKeeper : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "FocusKeeper";
    // Not owned. The callbacks write through it without a null check, so it must be set before the
    // tracker can call them.
    std::vector<std::string>* journal = nullptr;
    // Read in Start(), so a change has to come before the object's first frame.
    bool listenAtStart = true;

    void Start() override {
        if (listenAtStart) listen();
    }

    void listen() {
        ArTracker& tracker = engine().tracker();
        // Passing *this as owner ties the listener to this behaviour: it goes when the behaviour
        // is destroyed, which the captured this relies on, and faults are reported under its name.
        tracker.addStartedListener(*this, [this] {
            journal->push_back(object().name() + ".started");
            engine().tracker().camera().setFocusMode(FocusMode::ContinuousAuto);
        });
        tracker.addPauseListener(*this, [this](bool paused) {
            journal->push_back(object().name() + (paused ? ".paused" : ".resumed"));
            // Resuming leaves the device in its default mode, so the mode is asked for again here.
            // Nothing is asked on pause, as the device refuses modes while it is stopped.
            if (!paused) engine().tracker().camera().setFocusMode(FocusMode::ContinuousAuto);
        });
    }
};

class ArTrackerTest : public EngineTest {
protected:
    // With atCreation the listener is registered here and Start() is told not to, or each event
    // would be journalled twice. Otherwise registration waits for Start() in the first frame.
    FocusKeeper& keeper(const std::string& name, bool atCreation) {
        auto& k = object(name).addComponent<FocusKeeper>();
        // Set before listen(), because a tracker that already runs calls a new started listener at
        // once.
        k.journal = &journal;
        if (atCreation) {
            k.listenAtStart = false;
            k.listen();
        }
        return k;
    }
    ArCamera& camera() { return object("ARCamera").addComponent<ArCamera>(); }
    ArTracker& tracker() { return engine.tracker(); }
};

TEST_F(ArTrackerTest, StartsInTheCamerasFirstUpdateAfterEveryStartOfThatFrame) {
    keeper("Orientation", true);
    camera();
    // Created after the camera and registered only in its Start(), so hearing the start in the
    // same frame shows that the tracker waits for that Start().
    keeper("Focus", false);
    EXPECT_FALSE(tracker().isStarted());
    frames(1);
    EXPECT_TRUE(tracker().isStarted());
    EXPECT_THAT(journal, ElementsAre("Orientation.started", "Focus.started"));
    EXPECT_EQ(tracker().camera().focusMode(), FocusMode::ContinuousAuto);
    // One request from each keeper: the second is recorded even though the mode is already set.
    EXPECT_THAT(tracker().camera().focusModeRequests(),
                ElementsAre(FocusMode::ContinuousAuto, FocusMode::ContinuousAuto));
    frames(3);
    EXPECT_EQ(journal.size(), 2u) << "started is raised once per start";
}

TEST_F(ArTrackerTest, ALateStartedListenerIsCalledAtOnce) {
    camera();
    frames(1);
    int calls = 0;
    tracker().addStartedListener([&] { ++calls; });
    // No frame runs between adding the listener and this check, so the call came from within
    // addStartedListener.
    EXPECT_EQ(calls, 1);
}

TEST_F(ArTrackerTest, RestartsWithANewCameraAndForgetsListenersOfDestroyedOwners) {
    FocusKeeper& gone = keeper("Gone", true);
    keeper("Stays", true);
    ArCamera& first = camera();
    frames(1);
    engine.destroy(first.object());
    engine.destroy(gone.object());
    frames(1);
    EXPECT_FALSE(tracker().isStarted());
    EXPECT_FALSE(tracker().camera().isRunning());

    // Drops the entries of the first start, so what follows comes from the restart alone.
    journal.clear();
    camera();
    frames(1);
    EXPECT_THAT(journal, ElementsAre("Stays.started"));
}

TEST_F(ArTrackerTest, PauseStopsTheCameraAndPollingAndResumeBringsItBackInTheDefaultMode) {
    keeper("Focus", false);
    camera();
    auto& page = object("Page1").addComponent<TargetHandler>();
    frames(1);
    journal.clear();

    engine.application().queue(AppNotification::Kind::Pause);
    frames(1);
    EXPECT_THAT(journal, ElementsAre("Focus.paused"));
    EXPECT_TRUE(tracker().isPaused());
    EXPECT_FALSE(tracker().camera().isRunning());
    EXPECT_EQ(tracker().camera().focusMode(), FocusMode::ContinuousAuto)
        << "the pause itself changes no mode";
    EXPECT_FALSE(tracker().camera().setFocusMode(FocusMode::Macro)) << "no camera to focus";

    // The scripted target is set while paused and stays set, so the page finds it in the very
    // frame that resumes.
    tracker().scripted().findTarget("Page1");
    frames(2);
    EXPECT_FALSE(page.isFound()) << "nothing is tracked while paused";

    engine.application().queue(AppNotification::Kind::Resume);
    frames(1);
    EXPECT_THAT(journal, ElementsAre("Focus.paused", "Focus.resumed"));
    EXPECT_TRUE(tracker().camera().isRunning());
    EXPECT_EQ(tracker().camera().focusMode(), FocusMode::ContinuousAuto);
    EXPECT_TRUE(page.isFound());
}

TEST_F(ArTrackerTest, ResumingResetsTheFocusModeForThoseWhoDoNotSetItAgain) {
    // No FocusKeeper here, so nobody asks for the mode again after the resume.
    camera();
    frames(1);
    ASSERT_TRUE(tracker().camera().setFocusMode(FocusMode::ContinuousAuto));
    engine.application().queue(AppNotification::Kind::Pause);
    frames(1);
    engine.application().queue(AppNotification::Kind::Resume);
    frames(1);
    EXPECT_EQ(tracker().camera().focusMode(), FocusMode::Default);
}

TEST_F(ArTrackerTest, NoPauseNotificationWhileTheTrackerIsNotRunning) {
    // Listeners are registered but there is no AR camera, so the tracker never starts and neither
    // notification reaches them.
    keeper("Focus", true);
    engine.application().queue(AppNotification::Kind::Pause);
    frames(1);
    engine.application().queue(AppNotification::Kind::Resume);
    frames(1);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(ArTrackerTest, FocusModeReportsSuccessOrFailure) {
    ArCameraDevice& device = tracker().camera();
    EXPECT_EQ(static_cast<int>(FocusMode::ContinuousAuto), 2);
    EXPECT_FALSE(device.setFocusMode(FocusMode::ContinuousAuto)) << "before the tracker starts";
    camera();
    frames(1);
    EXPECT_TRUE(device.setFocusMode(FocusMode::ContinuousAuto));
    EXPECT_EQ(device.focusMode(), FocusMode::ContinuousAuto);

    device.setFocusModeSupported(FocusMode::Macro, false);
    EXPECT_FALSE(device.setFocusMode(FocusMode::Macro));
    EXPECT_FALSE(device.setFocusMode(static_cast<FocusMode>(9)));
    EXPECT_EQ(device.focusMode(), FocusMode::ContinuousAuto) << "a refused mode keeps the old";
    // Refused requests count too: one before the start, one accepted, Macro, and the value 9.
    EXPECT_EQ(device.focusModeRequests().size(), 4u);
}

// Headless the device sees the still picture its AR camera was given, the part the
// sprite's rect cuts out, and the Camera beside it shows that while the device runs.
TEST_F(ArTrackerTest, TheCameraShowsWhatTheDeviceSeesWhileItRuns) {
    auto page = std::make_shared<Picture>(4, 2);
    // The sprite's rect starts at x = 2 and is 2 wide, so column 3 of the page becomes column 3 -
    // 2 = 1 of the cut picture.
    page->pixel(3, 1)[0] = 200;
    Sprite sprite("Page", {2, 0, 2, 2}, page);
    SceneObject& rig = object("ARCamera");
    // Inactive while it is put together, so the AR camera is not enabled before its still picture
    // is set.
    rig.setActive(false);
    Camera& view = rig.addComponent<Camera>();
    ArCamera& ar = rig.addComponent<ArCamera>();
    ar.still = &sprite;
    rig.setActive(true);
    EXPECT_FALSE(view.background()) << "before the device runs";
    frames(1);
    ASSERT_TRUE(view.background());
    EXPECT_EQ(view.background()->width, 2);
    EXPECT_EQ(view.background()->pixel(1, 1)[0], 200) << "cut from the right half";

    engine.application().queue(AppNotification::Kind::Pause);
    frames(1);
    EXPECT_FALSE(view.background()) << "a paused camera sees nothing";
    engine.application().queue(AppNotification::Kind::Resume);
    frames(1);
    EXPECT_TRUE(view.background());
    ar.setEnabled(false);
    // No frame in between: disabling the AR camera clears the background at once.
    EXPECT_FALSE(view.background());
}

TEST_F(ArTrackerTest, RemovedListenersHearNothing) {
    int started = 0, pauses = 0;
    const ListenerId s = tracker().addStartedListener([&] { ++started; });
    const ListenerId p = tracker().addPauseListener([&](bool) { ++pauses; });
    EXPECT_TRUE(tracker().removeListener(s));
    EXPECT_TRUE(tracker().removeListener(p));
    // The id is already gone, so a second removal reports false.
    EXPECT_FALSE(tracker().removeListener(p));
    camera();
    frames(1);
    engine.application().queue(AppNotification::Kind::Pause);
    frames(1);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(pauses, 0);
}

// Adds and removes are interleaved so that the first started listener and the second pause
// listener remain. If ids were counted separately for each kind, removing p could also take the
// started listener added before it, and the counts would not both be 1.
TEST_F(ArTrackerTest, RemovingOneKindOfListenerLeavesTheOtherKind) {
    int started = 0, pauses = 0;
    tracker().addStartedListener([&] { ++started; });
    const ListenerId p = tracker().addPauseListener([&](bool) { ++pauses; });
    EXPECT_TRUE(tracker().removeListener(p));
    const ListenerId s = tracker().addStartedListener([&] { ++started; });
    tracker().addPauseListener([&](bool) { ++pauses; });
    EXPECT_TRUE(tracker().removeListener(s));
    camera();
    frames(1);
    engine.application().queue(AppNotification::Kind::Pause);
    frames(1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(pauses, 1);
}

TEST_F(ArTrackerTest, AFaultyListenerIsReportedUnderItsOwnerOrTheCameraAndTheOthersStillHear) {
    FocusKeeper& owner = object("Owner").addComponent<FocusKeeper>();
    // This keeper has no journal, so its usual listeners must not be registered.
    owner.listenAtStart = false;
    tracker().addStartedListener(owner, [] { throw std::runtime_error("owned"); });
    tracker().addStartedListener([] { throw std::runtime_error("ownerless"); });
    // Added after both throwing listeners, so its journal entry shows that the calls go on past a
    // fault.
    keeper("Focus", true);
    camera();
    frames(1);
    EXPECT_THAT(journal, ElementsAre("Focus.started"));
    // A listener without an owner is reported under the AR camera, whose update starts the
    // tracker.
    EXPECT_THAT(errors(), ElementsAre("owned [FocusKeeper.OnTrackerStarted on \"Owner\"]",
                                      "ownerless [ArCamera.OnTrackerStarted on \"ARCamera\"]"));
}

// A stand-in for a camera tracker: every target it is asked about is tracked.
class SeesEverything final : public TrackingSource {
public:
    // Counts polls, as the tracker calls beginFrame once for each.
    int frames = 0;
    void beginFrame(float) override { ++frames; }
    // One slot serves every name, since the status below ignores the slot.
    TrackingSlot targetSlot(std::string_view) override { return 0; }
    TrackingStatus targetStatus(TrackingSlot) const override { return TrackingStatus::Tracked; }
    TrackingSlot buttonSlot(std::string_view) override { return 0; }
    bool isButtonPressed(TrackingSlot) const override { return false; }
};

TEST_F(ArTrackerTest, AnotherSourceTakesTheScriptedOnesPlaceAndIsPolledOncePerFrame) {
    auto source = std::make_unique<SeesEverything>();
    // Taken before the move: ownership passes to the tracker, but the object stays at the same
    // address.
    SeesEverything& sees = *source;
    tracker().useSource(std::move(source));
    EXPECT_THROW(tracker().scripted(), std::logic_error);
    camera();
    camera();  // a second AR camera adds no second poll
    auto& page = object("Page1").addComponent<TargetHandler>();
    frames(3);
    // Two cameras over three frames give 3 polls, not 6.
    EXPECT_EQ(sees.frames, 3);
    EXPECT_TRUE(page.isFound());
}

}  // namespace
}  // namespace arl::testing

namespace arl::testing {
namespace {

TEST_F(ArTrackerTest, ARenamedTargetOrButtonIsAskedAboutUnderItsNewName) {
    camera();
    auto& page = object("Page").addComponent<TargetHandler>();
    auto& button = object("Button").addComponent<VirtualButton>();
    // Without a name of its own a handler goes by its object's name, so "Page" does not match the
    // scripted "Other" until it is renamed.
    tracker().scripted().findTarget("Other");
    tracker().scripted().pressButton("OtherButton");
    frames(2);
    EXPECT_FALSE(page.isFound());
    EXPECT_FALSE(button.isPressed());

    page.setTargetName("Other");
    button.setButtonName("OtherButton");
    frames(1);
    EXPECT_TRUE(page.isFound());
    EXPECT_TRUE(button.isPressed());
}

// The tracker runs while any AR camera is enabled: disabling one of two keeps it running,
// with no second start; disabling the last stops it.
TEST_F(ArTrackerTest, DisablingOneOfTwoCamerasKeepsTheTrackerRunning) {
    keeper("Focus", false);
    ArCamera& first = camera();
    ArCamera& second = camera();
    frames(1);
    first.setEnabled(false);
    frames(2);
    EXPECT_TRUE(tracker().isStarted());
    EXPECT_TRUE(tracker().camera().isRunning());
    // Still a single entry: neither the second camera nor the disabling raised another start.
    EXPECT_THAT(journal, ElementsAre("Focus.started"));
    second.setEnabled(false);
    // Checked without running a frame, so disabling the last camera stops the tracker immediately.
    EXPECT_FALSE(tracker().isStarted());
    EXPECT_FALSE(tracker().camera().isRunning());
}

}  // namespace
}  // namespace arl::testing
