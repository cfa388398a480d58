/*
 * Tests the playback clock and state of an audio source without listening to its sound. The
 * fixture puts one source with a one-second clip in a scene; tests call its controls between
 * engine frames and read back the position and whether it plays. Frame times are binary fractions
 * such as 0.25, so positions add up exactly. Other tests cover starting with the object, starting
 * from inside a frame, copying, and clips that are changed or destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

class AudioSources : public EngineTest {
protected:
    // The source gets a bare pointer while the fixture keeps the clip alive, which lets a test
    // destroy the clip under a playing source.
    AudioSources() : clip(std::make_shared<AudioClip>("Narration_en", 1.0)) {
        source = &object("Voice").addComponent<AudioSource>();
        source->setClip(clip.get());
    }

    std::shared_ptr<AudioClip> clip;
    AudioSource* source = nullptr;
};

struct ClockCase {
    const char* what;
    bool loop;
    float frameTime;
    int frames;
    bool playing;
    double time;
};

TEST_F(AudioSources, TheClockFollowsTheFramesToTheEndOfTheClip) {
    // Positions follow from frames times frame time on a clip of 1.0 s. Three frames of 0.375 s
    // make 1.125, which wraps to 0.125; eight of 0.25 s make 2.0, two whole rounds, which wraps to
    // 0.
    const ClockCase cases[] = {
        {"short of the end", false, 0.25f, 3, true, 0.75},
        {"a non-looping clip stops and rewinds at its end", false, 0.25f, 4, false, 0.0},
        {"and stays stopped", false, 0.25f, 6, false, 0.0},
        {"a looping clip wraps around", true, 0.375f, 3, true, 0.125},
        {"exactly at the end it wraps to the start", true, 0.25f, 8, true, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The source is shared by the cases, so each one stops it first to begin from the start
        // whatever the last one left.
        source->stop();
        source->setLoop(c.loop);
        source->play();
        frames(c.frames, c.frameTime);
        EXPECT_EQ(source->isPlaying(), c.playing);
        EXPECT_DOUBLE_EQ(source->time(), c.time);
    }
}

TEST_F(AudioSources, MutingNeverMovesThePositionOrStopsPlayback) {
    source->play();
    frames(1, 0.25f);
    source->setMute(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.25);
    frames(1, 0.25f);
    EXPECT_TRUE(source->isPlaying()) << "a muted source keeps running";
    EXPECT_DOUBLE_EQ(source->time(), 0.5);
    source->setMute(false);
    EXPECT_DOUBLE_EQ(source->time(), 0.5);
}

TEST_F(AudioSources, PauseKeepsThePositionAndStopRewinds) {
    source->play();
    frames(2, 0.25f);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // Frames that pass during a pause leave the position at 0.5.
    frames(3, 0.25f);
    EXPECT_DOUBLE_EQ(source->time(), 0.5);

    source->play();  // resumes where it was
    frames(1, 0.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.75);

    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    source->pause();  // nothing to pause
    source->play();
    frames(1, 0.25f);
    EXPECT_DOUBLE_EQ(source->time(), 0.25);
}

TEST_F(AudioSources, PlayingAPlayingSourceRestartsIt) {
    source->play();
    frames(2, 0.25f);
    // On a source that is playing, play() goes back to the start; on a paused one, as in the test
    // above, it carries on from where it was.
    source->play();
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSources, WithoutAClipNothingPlays) {
    source->play();
    frames(1, 0.25f);
    // Set while the source plays, so this checks that losing the clip stops it, and the play()
    // that follows checks that it cannot start without one.
    source->setClip(nullptr);
    EXPECT_FALSE(source->isPlaying()) << "taking the clip away stops the source";
    source->play();
    EXPECT_FALSE(source->isPlaying());

    source->setClip(clip.get());
    source->play();
    clip.reset();  // the asset goes away under a playing source
    // The source needs no word from the test: by the end of the next frame it has stopped and
    // gives a null clip.
    frames(1, 0.25f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip(), nullptr);
}

TEST_F(AudioSources, ChangingTheClipStopsAndRewinds) {
    source->play();
    frames(2, 0.25f);
    AudioClip french("Narration_fr", 2.0);
    source->setClip(&french);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    source->setClip(&french);  // the same clip again changes nothing
    source->play();
    // 1.25 s is past the end of the old clip of 1.0 s but within the new one of 2.0 s, so playing
    // on proves which length is used.
    frames(5, 0.25f);
    EXPECT_TRUE(source->isPlaying()) << "the new clip's length counts";
    // The local clip ends with this test while the source lives on in the fixture, so the source
    // is given the fixture's clip back.
    source->setClip(clip.get());
}

// Starts its source from inside a frame.
struct Starter : Behaviour {
    static constexpr std::string_view kTypeName = "Starter";
    AudioSource* source = nullptr;
    bool done = false;
    void Update() override {
        // Plays once only: a playing source restarts on play(), so without the flag the clock
        // would go back to the start in each frame.
        if (!done) source->play();
        done = true;
    }
};

TEST_F(AudioSources, TheClockFirstMovesInTheFrameAfterPlaybackBegan) {
    // The source updates after the behaviour that starts it, in the same frame.
    auto& starter = object("Starter").addComponent<Starter>();
    // Created after the starter so that it updates after it. Its own update then comes in the
    // frame in which it was started, and must not count that frame's 0.25 s.
    auto& late = object("Late").addComponent<AudioSource>();
    late.setClip(clip.get());
    starter.source = &late;
    frames(1, 0.25f);
    EXPECT_TRUE(late.isPlaying());
    EXPECT_DOUBLE_EQ(late.time(), 0.0);
    frames(1, 0.25f);
    EXPECT_DOUBLE_EQ(late.time(), 0.25);
}

TEST_F(AudioSources, SoundRunsInRealTimeWhateverTheTimeScale) {
    // Stops scaled time altogether, so the 0.5 s below can only come from unscaled time.
    engine.timeSettings().timeScale = 0.0f;
    source->play();
    frames(2, 0.25f);
    EXPECT_DOUBLE_EQ(source->time(), 0.5);
}

TEST_F(AudioSources, PlayOnAwakeStartsWithTheObjectAndDisablingStops) {
    SceneObject& holder = object("Music");
    // The object is inactive while the source is set up, so the clip is in place when activation
    // starts playback.
    holder.setActive(false);
    auto& music = holder.addComponent<AudioSource>();
    music.setClip(clip.get());
    music.setLoop(true);
    holder.setActive(true);
    EXPECT_TRUE(music.isPlaying());
    frames(1, 0.25f);
    music.setEnabled(false);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_DOUBLE_EQ(music.time(), 0.0);

    auto& quiet = holder.addComponent<AudioSource>();
    // Turned off before the object goes inactive and active again, since that activation would
    // otherwise start the source.
    quiet.setPlayOnAwake(false);
    quiet.setClip(clip.get());
    holder.setActive(false);
    holder.setActive(true);
    EXPECT_FALSE(quiet.isPlaying());
}

TEST_F(AudioSources, ACopyKeepsTheClipAndSettings) {
    source->setLoop(true);
    source->setMute(true);
    SceneObject& copy = engine.instantiate(source->object());
    auto* copied = copy.getComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    // The same pointer: the copy shares the clip and does not duplicate it.
    EXPECT_EQ(copied->clip(), clip.get());
    EXPECT_TRUE(copied->loop());
    EXPECT_TRUE(copied->mute());
}

// A position set from code lies within the clip: before its start is its start, past its
// end is its end, and without a clip there is only the start.
TEST_F(AudioSources, ThePositionSetFromCodeIsKeptWithinTheClip) {
    // The first pair is spelled out to fix the type of the list. 1.0 is kept as it is: a position
    // set on a stopped source may rest at the end, where playback would rewind or wrap.
    for (const auto& [given, kept] : {std::pair{0.25, 0.25}, {-0.5, 0.0}, {1.0, 1.0}, {3.0, 1.0}}) {
        source->setTime(given);
        EXPECT_DOUBLE_EQ(source->time(), kept) << given;
    }
    source->setClip(nullptr);
    source->setTime(0.5);
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
}

}  // namespace
}  // namespace arl::testing
