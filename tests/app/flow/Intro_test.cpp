/*
 * Drives three intro components through an engine in quarter-second frames and checks what follows
 * when the video is prepared, ends, is skipped, or the application quits. The fixtures share a
 * one-second clip and wire player, screen, picture or button by hand; scripted input, clicks and
 * frames then move things on. stepUntil turns a condition into the number of the frame in which it
 * came true, so timing can be compared with the player's preparation and playback. A settings key
 * decides whether the intro plays, and the quit tests follow its deletion as far as the settings
 * file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/flow/ExitApp.h"
#include "app/flow/JSONResponse.h"
#include "app/flow/PrepareVideo.h"
#include "app/flow/VideoFinished.h"
#include "platform/input/input.h"
#include "platform/settings/settings_store.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using app::JSONResponse;
using app::PrepareVideo;
using app::VideoFinished;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Four steps cover the one-second clip, which is where the + 4 in the expected frame numbers comes
// from. A quarter is exact in binary, so the steps add up to 1 without rounding.
constexpr float kStep = 0.25f;
constexpr const char* kSkipKey = "DONT_PLAY_INTRO";

// Runs the engine until `done` holds, at most `limit` frames; the frames it took.
template <class Done>
int stepUntil(Engine& engine, Done done, int limit = 40) {
    // The engine steps before the condition is tested, so the smallest result is 1 even if the
    // condition held beforehand; -1 means the limit ran out.
    for (int i = 1; i <= limit; ++i) {
        engine.step(kStep);
        if (done()) return i;
    }
    return -1;
}

// An intro video that plays by itself (one second long).
class IntroTest : public EngineTest {
protected:
    IntroTest() : clip(std::make_shared<VideoClip>("Intro", 1.0)) {}

    VideoPlayer& makePlayer(SceneObject& o, bool playOnAwake = true) {
        // The clip and the flag are set while the object is inactive, so both are in place when
        // activation lets play-on-awake take effect.
        o.setActive(false);
        auto& p = o.addComponent<VideoPlayer>();
        p.setClip(clip.get());
        p.setPlayOnAwake(playOnAwake);
        o.setActive(true);
        return p;
    }

    // The players are given only the raw pointer, so this is what owns the clip; replacing it
    // during a test would leave them with a dangling one.
    std::shared_ptr<VideoClip> clip;
};

// The intro screen over its video and the hidden main UI, in any scene.
struct IntroParts {
    VideoPlayer* player = nullptr;
    SceneObject* ui = nullptr;
    JSONResponse* screen = nullptr;
};

class IntroScreen : public IntroTest {
protected:
    IntroScreen() : parts(build(scene)) {}

    IntroParts build(Scene& s) {
        IntroParts made;
        made.player = &makePlayer(s.createObject("Video"));
        made.ui = &s.createObject("MainUI");
        made.ui->setActive(false);
        made.screen = &s.createObject("Intro").addComponent<JSONResponse>();
        made.screen->videoPlayer = *made.player;
        made.screen->UI = *made.ui;
        return made;
    }

    // A fresh engine of its own, for tables of cases.
    struct Run {
        // The engine is declared before the scene because members are initialised in declaration
        // order and the scene comes from the engine. The log is kept in memory so that a case can
        // read its errors.
        Run() : scene(engine.scenes().createScene("Main")) { engine.log().keepInMemory(); }
        Engine engine;
        Scene& scene;
    };

    IntroParts parts;
    // Aliases of the pointers inside parts, not copies, for the tests that use the fixture's own
    // scene.
    VideoPlayer*& player = parts.player;
    SceneObject*& ui = parts.ui;
};

// With store false the key is left out and value is unused; asString writes the number as text
// instead of as an integer.
struct SkipKeyCase {
    const char* what;
    bool store;
    bool asString;
    std::int32_t value;
    bool skipped;
};

TEST_F(IntroScreen, OnlyTheValueOneSkipsTheIntroBeforeTheFirstFrame) {
    const SkipKeyCase cases[] = {
        {"missing", false, false, 0, false},   {"one", true, false, 1, true},
        {"zero", true, false, 0, false},       {"two", true, false, 2, false},
        {"minus one", true, false, -1, false}, {"the text \"1\" reads as 0", true, true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Run run;
        SettingsStore& settings = run.engine.settings();
        // The key has to be stored before the first step, in which the screen reads it. Building
        // the screen does not read it yet: the next test stores the key after its fixture has
        // built one.
        if (c.store && c.asString) settings.setString(kSkipKey, std::to_string(c.value));
        if (c.store && !c.asString) settings.setInt(kSkipKey, c.value);
        const IntroParts p = build(run.scene);

        run.engine.step(kStep);  // the screen's set-up runs in this frame, before its Update
        EXPECT_EQ(p.ui->activeSelf(), c.skipped);
        EXPECT_EQ(p.player->isPlaying(), !c.skipped);
        if (c.skipped) {
            EXPECT_FALSE(p.player->isPreparing()) << "stopping drops the preparation";
            // Twelve frames are more than the 3 of preparation and 4 of playback, so a player
            // still under way would have shown a time above 0 by then.
            EXPECT_EQ(stepUntil(
                          run.engine, [&] { return p.player->time() > 0.0; }, 12),
                      -1)
                << "a stopped intro never runs";
        }
        EXPECT_THAT(run.engine.log().errors(), IsEmpty());
    }
}

TEST_F(IntroScreen, TouchingAfterASkipRepeatsTheStopAndRevealHarmlessly) {
    engine.settings().setInt(kSkipKey, 1);
    frames(1, kStep);
    ASSERT_TRUE(ui->activeSelf());
    ScriptedInput& script = engine.input().script();
    // The touch goes down in the first of the three frames and up in the third, so the skip meets
    // a player already stopped and a UI already shown.
    script.touchBegin(0, {500, 900}).nextFrame().nextFrame().touchEnd(0, {500, 900});
    frames(3, kStep);
    EXPECT_TRUE(ui->activeSelf());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(IntroScreen, TheVideoEndingOnItsOwnRevealsTheUiWithoutStoppingIt) {
    player->setLooping(true);  // a looping player shows whether anyone stopped it
    const int frame = stepUntil(engine, [&] { return ui->activeSelf(); });
    // Three frames of preparation, then one second of playback in quarter seconds.
    EXPECT_EQ(frame, VideoPlayer::kPrepareFrames + 4);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_THAT(errors(), IsEmpty());
}

// When touch is true the button is not used.
struct HoldCase {
    const char* what;
    bool touch;
    MouseButton button;
    bool reveals;
};

TEST_F(IntroScreen, HoldingThePrimaryButtonOrATouchSkipsAtOnce) {
    const HoldCase cases[] = {
        {"a touch", true, MouseButton::Primary, true},
        {"the primary mouse button", false, MouseButton::Primary, true},
        {"the secondary mouse button", false, MouseButton::Secondary, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Run run;
        const IntroParts p = build(run.scene);
        // The clip cannot end before frame 7, after 3 frames of preparation and 4 of playback, so
        // a reveal in frame 3 can only come from the press.
        run.engine.step(kStep);
        run.engine.step(kStep);
        ASSERT_FALSE(p.ui->activeSelf());

        ScriptedInput& script = run.engine.input().script();
        if (c.touch)
            script.touchBegin(0, {300, 300});
        else
            script.pointerDown({300, 300}, c.button);
        run.engine.step(kStep);
        EXPECT_EQ(p.ui->activeSelf(), c.reveals) << "in the frame of the press";
        EXPECT_EQ(p.player->isPlaying(), !c.reveals);
        // A count of 0 shows that the skip also took the screen's end-of-video handler off;
        // without a skip that one handler remains.
        EXPECT_EQ(p.player->onEndReached().count(), c.reveals ? 0u : 1u);
    }
}

TEST_F(IntroScreen, AfterATouchTheEndOfTheVideoNoLongerMatters) {
    frames(2, kStep);
    engine.input().script().touchBegin(0, {10, 10}).nextFrame().touchEnd(0, {10, 10});
    frames(2, kStep);  // the touch, then its end
    ASSERT_TRUE(ui->activeSelf());
    ASSERT_FALSE(player->isPlaying());

    // Hidden by hand, the UI now acts as the detector: a handler left on the player would show it
    // again at the end of the replay. The touch has to be over by now, since a held one reveals
    // the UI too.
    ui->setActive(false);
    player->play();  // someone plays the video again, to its end
    bool ended = false;
    player->onEndReached().add([&](VideoPlayer&) { ended = true; });
    ASSERT_GT(stepUntil(engine, [&] { return ended; }), 0);
    EXPECT_FALSE(ui->activeSelf());
}

TEST_F(IntroScreen, HoldingRevealsAgainInEveryFrame) {
    frames(1, kStep);
    engine.input().script().touchBegin(0, {10, 10});
    frames(1, kStep);
    ASSERT_TRUE(ui->activeSelf());
    // Hiding the UI under a held finger tells a check made in each frame from one that reacts only
    // to the start of a touch.
    ui->setActive(false);  // the finger is still down
    frames(1, kStep);
    EXPECT_TRUE(ui->activeSelf());
    EXPECT_THAT(errors(), IsEmpty());
}

enum class QuitBy { ItsOwnButton, AnotherQuitControl, TheSystem };

TEST_F(IntroScreen, EveryQuitDeletesTheSkipKey) {
    const std::pair<const char*, QuitBy> routes[] = {
        {"its own quit button", QuitBy::ItsOwnButton},
        {"another quit control", QuitBy::AnotherQuitControl},
        {"a quit from the system", QuitBy::TheSystem},
    };
    for (const auto& [what, by] : routes) {
        SCOPED_TRACE(what);
        Run run;
        Engine& e = run.engine;
        e.settings().setInt(kSkipKey, 1);
        e.settings().setString("Lang", "ar");
        const IntroParts p = build(run.scene);
        auto& exit = run.scene.createObject("Exit").addComponent<app::ExitApp>();
        Button& quit = run.scene.createObject("Quit").addComponent<Button>();
        // The two button routes call a method of the same name on different components, so both
        // sides are cast to their common base. The binding below goes by that name, and renaming
        // the method in either class would break its route.
        Component& target = by == QuitBy::ItsOwnButton ? static_cast<Component&>(*p.screen)
                                                       : static_cast<Component&>(exit);
        quit.onClick().addPersistent(target, "OnClickExitApp");
        e.step(kStep);
        ASSERT_TRUE(p.ui->activeSelf());
        // A further frame after the skip shows that acting on the key does not use it up.
        e.step(kStep);
        EXPECT_EQ(e.settings().getInt(kSkipKey), 1) << "the key lives for the whole run";

        if (by == QuitBy::TheSystem)
            e.input().script().quit();
        else
            quit.click();
        e.step(kStep);
        EXPECT_FALSE(e.isRunning());
        EXPECT_FALSE(e.settings().hasKey(kSkipKey));
        EXPECT_EQ(e.settings().getString("Lang"), "ar") << "the language stays";
    }
}

TEST_F(IntroScreen, TheDeletionReachesTheSettingsFileSoTheNextRunPlaysTheIntro) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "arl-intro-skip-key";
    // A directory left behind by an interrupted run would bring its old settings file along.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = SettingsStore::fileIn(dir);
    std::vector<std::string> reports;
    auto report = [&](const std::string& line) { reports.push_back(line); };
    // The store is not kept, so the first run can learn of the key only through the file.
    SettingsStore::openFile(file, report).setInt(kSkipKey, 1);

    // Two runs on the same file: the first skips the intro and quits, the second plays it.
    for (const bool skipped : {true, false}) {
        SCOPED_TRACE(skipped ? "first run" : "second run");
        // Local to the pass, so the first engine is gone before the second run opens the file and
        // no state passes between them in memory.
        Run run;
        run.engine.useSettings(SettingsStore::openFile(file, report));
        const IntroParts p = build(run.scene);
        run.engine.step(kStep);
        EXPECT_EQ(p.ui->activeSelf(), skipped);
        EXPECT_EQ(p.player->isPlaying(), !skipped);
        // In the second pass the key is already gone, so this also covers a quit with nothing to
        // delete; reports has to stay empty then too.
        p.screen->OnClickExitApp();
        run.engine.step(kStep);
        EXPECT_FALSE(run.engine.isRunning());
    }
    EXPECT_FALSE(SettingsStore::openFile(file, report).hasKey(kSkipKey));
    EXPECT_THAT(reports, IsEmpty());
    std::filesystem::remove_all(dir);
}

TEST_F(IntroScreen, TheScreenGoingFirstLeavesThePlayerSafe) {
    frames(1, kStep);
    engine.destroy(parts.screen->object());
    frames(1, kStep);
    // The screen removed its handler as it was destroyed, so the end of the video has no dead
    // component to call. The UI staying hidden below confirms it.
    EXPECT_EQ(player->onEndReached().count(), 0u);
    ASSERT_GT(stepUntil(engine, [&] { return !player->isPlaying(); }), 0);  // the end comes
    EXPECT_FALSE(ui->activeSelf());
    EXPECT_THAT(errors(), IsEmpty());
}

// The intro variant that takes the picture and itself away.
class IntroVideoFinished : public IntroTest {
protected:
    // The player either on an object of its own or on the picture object.
    void build(bool playerOnPicture) {
        picture = &object("RawImage");
        player = &makePlayer(playerOnPicture ? *picture : object("Video"));
        screen = &object("IntroScreen").addComponent<VideoFinished>();
        screen->VideoIntro = *player;
        screen->RawImage = *picture;
        screenObject = screen->object();
        pictureRef = *picture;
    }

    SceneObject* picture = nullptr;
    VideoPlayer* player = nullptr;
    VideoFinished* screen = nullptr;
    // The tests ask about these objects after their destruction, when isSet() turns false; the raw
    // pointers above would dangle by then and cannot answer.
    Ref<SceneObject> screenObject, pictureRef;
};

TEST_F(IntroVideoFinished, TheEndOfTheVideoRemovesThePictureAndTheScreen) {
    build(false);
    const int frame = stepUntil(engine, [&] { return !screenObject.isSet(); });
    EXPECT_EQ(frame, VideoPlayer::kPrepareFrames + 4);
    EXPECT_FALSE(pictureRef.isSet());
    EXPECT_THAT(messages(), ElementsAre("Finished playing"));

    EXPECT_EQ(player->onEndReached().count(), 0u);
    player->play();  // the player outlives the screen; a second end reaches no one
    stepUntil(engine, [&] { return !player->isPlaying(); });
    EXPECT_THAT(messages(), ElementsAre("Finished playing"));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(IntroVideoFinished, SkipStopsTheVideoAndRemovesBothAtTheEndOfTheFrame) {
    for (const bool playerOnPicture : {false, true}) {
        SCOPED_TRACE(playerOnPicture ? "player on the picture" : "player on its own object");
        build(playerOnPicture);
        // One frame past the preparation, three of the four playback frames are still to come, so
        // the removal cannot be due to the video's own end.
        frames(VideoPlayer::kPrepareFrames + 1, kStep);
        ASSERT_TRUE(player->isPlaying());
        Button& skip = object("Skip").addComponent<Button>();
        skip.onClick().addPersistent(*screen, "SkipIntro");
        skip.click();
        EXPECT_TRUE(screenObject.isSet()) << "still there until the end of the frame";
        // This must be read before the next step: in the second pass the player sits on the
        // picture and is destroyed with it, leaving the pointer dangling.
        EXPECT_FALSE(player->isPlaying()) << "the stop reached the player";
        frames(1, kStep);
        EXPECT_FALSE(screenObject.isSet());
        EXPECT_FALSE(pictureRef.isSet());
        EXPECT_THAT(messages(), IsEmpty()) << "skipping is not finishing";
        EXPECT_THAT(errors(), IsEmpty());
    }
}

// A video whose play button waits for the preparation.
class IntroPreparedVideo : public IntroTest {
protected:
    IntroPreparedVideo() {
        // With play-on-awake off, playback in these tests can start only through the button.
        player = &makePlayer(object("Video"), false);
        play = &object("Play").addComponent<Button>();
        // Inactive while the references are set, so its creation sees them.
        SceneObject& o = object("Prepare");
        o.setActive(false);
        prepare = &o.addComponent<PrepareVideo>();
        prepare->videoPlayer = *player;
        prepare->btn = *play;
        o.setActive(true);
    }

    VideoPlayer* player = nullptr;
    Button* play = nullptr;
    PrepareVideo* prepare = nullptr;
};

TEST_F(IntroPreparedVideo, ThePlayButtonStaysDisabledUntilTheVideoIsPrepared) {
    EXPECT_FALSE(play->interactable());
    EXPECT_TRUE(player->isPreparing());
    // This stops one frame short, after 2 of the 3 preparation frames, so the click meets a
    // disabled button; the single frame further down completes the preparation.
    frames(VideoPlayer::kPrepareFrames - 1, kStep);
    EXPECT_FALSE(play->click()) << "a click before the preparation does nothing";
    EXPECT_FALSE(player->isPlaying());
    EXPECT_THAT(messages(), IsEmpty());

    frames(1, kStep);
    EXPECT_THAT(messages(), ElementsAre("Loaded ..."));
    EXPECT_TRUE(play->interactable());
    EXPECT_TRUE(play->click());
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(IntroPreparedVideo, EachPreparationAddsOneMorePlayListener) {
    frames(VideoPlayer::kPrepareFrames, kStep);
    player->stop();  // drops the preparation
    player->prepare();
    // The stop dropped the finished preparation, so the second one takes its full number of frames
    // again, and its completion runs the component's handler a second time.
    frames(VideoPlayer::kPrepareFrames, kStep);
    EXPECT_THAT(messages(), ElementsAre("Loaded ...", "Loaded ..."));
    EXPECT_EQ(play->onClick().runtimeListenerCount(), 2u);
    play->click();
    EXPECT_TRUE(player->isPlaying()) << "the second listener's play changes nothing more";
}

TEST_F(IntroPreparedVideo, AComponentRemovedBeforeThePreparationHearsNothing) {
    engine.destroy(prepare->object());
    frames(VideoPlayer::kPrepareFrames, kStep);
    // The player finishes preparing without the component that waited for it. With the handler
    // gone, nothing logs the message or enables the button.
    EXPECT_TRUE(player->isPrepared());
    EXPECT_EQ(player->onPrepareCompleted().count(), 0u);
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_FALSE(play->interactable());
}

TEST_F(IntroPreparedVideo, AButtonThatOutlivesItsPlayerPlaysNothing) {
    frames(VideoPlayer::kPrepareFrames, kStep);
    ASSERT_TRUE(play->interactable());
    engine.destroy(player->object());
    frames(1, kStep);
    // The click counts as made because the button is still enabled; its listener finds the player
    // gone and does nothing, so no error is logged.
    EXPECT_TRUE(play->click());
    EXPECT_THAT(errors(), IsEmpty());
}

}  // namespace
}  // namespace arl::testing
