/*
 * Pins down the frame-by-frame timing of video playback: preparing, playing, pausing, stopping,
 * looping and ending. The fixture's player writes its notifications to the inherited journal as
 * "what@frame", and the tests step the engine by hand and compare whole journals, so an extra,
 * missing or late notification fails. Expected frames follow from one sum: the frame of the
 * request, plus three to prepare, plus four to play the one-second clip.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/video/video_player.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A quarter second is exact in binary, so clip times add up without rounding and the one-second
// clip ends on precisely its fourth playing frame.
constexpr float kStep = 0.25f;

class VideoPlayers : public EngineTest {
protected:
    VideoPlayers() : clip(std::make_shared<VideoClip>("Intro", 1.0)) {
        SceneObject& o = object("Video");
        // Inactive while it is being set up: the component must not wake and start playing before
        // play-on-awake is turned off and the clip is assigned.
        o.setActive(false);
        player = &o.addComponent<VideoPlayer>();
        player->setPlayOnAwake(false);
        player->setClip(clip.get());
        o.setActive(true);
        player->onPrepareCompleted().add([this](VideoPlayer& p) {
            EXPECT_EQ(&p, player);
            note("prepared");
        });
        player->onEndReached().add([this](VideoPlayer& p) {
            EXPECT_EQ(&p, player);
            note("end");
        });
    }

    // Stamps the entry with the engine's frame count at the moment of the callback, which lets one
    // string check both order and timing.
    void note(const std::string& what) {
        journal.push_back(what + "@" + std::to_string(engine.time().frameCount));
    }
    std::uint64_t frame() const { return engine.time().frameCount; }

    std::shared_ptr<VideoClip> clip;
    VideoPlayer* player = nullptr;
};

TEST_F(VideoPlayers, ThePreparedNotificationComesAFixedNumberOfFramesAfterTheRequest) {
    static_assert(VideoPlayer::kPrepareFrames == 3);
    // Moves the request away from frame 0, so that the test tells a delay from an absolute frame:
    // requested at 2, prepared at 2 + 3 = 5.
    frames(2, kStep);
    player->prepare();
    EXPECT_TRUE(player->isPreparing());
    frames(1, kStep);
    player->prepare();  // already under way: still one notification
    frames(1, kStep);
    EXPECT_FALSE(player->isPrepared());
    frames(1, kStep);
    EXPECT_THAT(journal, ElementsAre("prepared@5"));
    EXPECT_TRUE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying()) << "preparing does not play";

    player->prepare();  // once more: prepared again after the same delay
    frames(3, kStep);
    EXPECT_THAT(journal, ElementsAre("prepared@5", "prepared@8"));
}

TEST_F(VideoPlayers, PlayingPreparesFirstAndTheEndComesAtTheClipsLength) {
    player->play();
    EXPECT_TRUE(player->isPlaying()) << "playing from the call, while preparing";
    frames(3, kStep);
    EXPECT_THAT(journal, ElementsAre("prepared@3"));
    // The frame that completes the preparation does not advance the clock; the first quarter
    // second is added on frame 4.
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
    frames(3, kStep);
    EXPECT_DOUBLE_EQ(player->time(), 0.75);
    EXPECT_THAT(journal, ElementsAre("prepared@3"));
    // Frame 7 brings the time from 0.75 to 1.0, the clip's length.
    frames(1, kStep);
    EXPECT_THAT(journal, ElementsAre("prepared@3", "end@7"));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 1.0) << "the last picture stays";
    frames(4, kStep);
    // Four frames past the end add nothing: the end is reported once, not on each frame spent
    // there.
    EXPECT_EQ(journal.size(), 2u);

    player->play();  // an ended player starts over, still prepared
    // Restarted at frame 11, it ends at 11 + 4 = 15. A fresh preparation would have added a
    // "prepared" entry and three more frames.
    frames(4, kStep);
    EXPECT_THAT(journal, ElementsAre("prepared@3", "end@7", "end@15"));
}

TEST_F(VideoPlayers, ALoopingPlayerReportsEveryEndAndGoesOn) {
    player->setLooping(true);
    player->play();
    // Three frames to prepare and then two full lengths of four; going round costs no frame, so
    // the ends fall on 7 and 11.
    frames(3 + 8, kStep);
    EXPECT_THAT(journal, ElementsAre("prepared@3", "end@7", "end@11"));
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayers, AnUnsubscribedHandlerHearsNothing) {
    int heard = 0;
    const ListenerId id = player->onEndReached().add([&](VideoPlayer&) { ++heard; });
    player->play();
    frames(2, kStep);
    // Removed at frame 2, well before the end at frame 7 that it would otherwise have counted.
    EXPECT_TRUE(player->onEndReached().remove(id));
    frames(10, kStep);
    EXPECT_EQ(heard, 0);
    EXPECT_THAT(journal, ElementsAre("prepared@3", "end@7")) << "the others still hear it";
}

TEST_F(VideoPlayers, StopRewindsAndDropsThePreparation) {
    player->play();
    frames(1, kStep);
    player->stop();
    // Runs past frame 3, where the dropped preparation would have completed.
    frames(5, kStep);
    EXPECT_THAT(journal, IsEmpty()) << "a stopped preparation never completes";

    player->play();
    frames(5, kStep);
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPrepared());
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
    player->play();  // prepares again
    frames(3, kStep);
    // The second play is requested at frame 6 and prepared at 9; the stop at frame 11 discards
    // that, so the third play needs another three frames, to 14.
    EXPECT_THAT(journal, ElementsAre("prepared@9", "prepared@14"));
}

TEST_F(VideoPlayers, PreparingAPlayingPlayerAgainDoesNotHoldItsClock) {
    player->play();
    frames(4, kStep);
    player->prepare();
    frames(3, kStep);
    // The second request, made at frame 4, completes on the same frame as the clip ends. The end
    // still comes at 7, so the clock ran on meanwhile, and "prepared" is noted before "end".
    EXPECT_THAT(journal, ElementsAre("prepared@3", "prepared@7", "end@7"));
}

TEST_F(VideoPlayers, PauseKeepsThePosition) {
    player->play();
    frames(5, kStep);
    player->pause();
    frames(4, kStep);
    EXPECT_TRUE(player->isPaused());
    // Two playing frames, 4 and 5, gave 0.5 seconds. The four paused frames shift the end from 7
    // to 11.
    EXPECT_DOUBLE_EQ(player->time(), 0.5);
    player->play();
    frames(2, kStep);
    EXPECT_THAT(journal, ElementsAre("prepared@3", "end@11"));
}

TEST_F(VideoPlayers, WithoutAClipNothingHappens) {
    // Takes away the clip the fixture assigned; both requests must then be ignored, not remembered
    // for later.
    player->setClip(nullptr);
    player->prepare();
    player->play();
    EXPECT_FALSE(player->isPlaying());
    frames(10, kStep);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(VideoPlayers, DisablingStops) {
    player->play();
    // One frame past the preparation, so the time is 0.25 and the zero below shows a real rewind.
    frames(4, kStep);
    player->setEnabled(false);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
}

// Subscribes before the first frame, as the intro screen does.
struct IntroWatcher : Behaviour {
    static constexpr std::string_view kTypeName = "IntroWatcher";
    Ref<VideoPlayer> video;
    std::vector<std::uint64_t>* ends = nullptr;
    void describe(Reflector& r) override { r("video", video); }
    void Start() override {
        // The handler only needs to be in place before the clip ends, which is frames after the
        // preparation, so subscribing in Start is early enough.
        video->onEndReached().add(
            [this](VideoPlayer&) { ends->push_back(engine().time().frameCount); });
    }
};

TEST_F(VideoPlayers, APlayOnAwakeVideoPlaysByItselfWhenItsSceneOpens) {
    std::vector<std::uint64_t> ends;
    // The scene builder captures this shared pointer by value, keeping the clip alive for as long
    // as the builder is held, since the player is given a bare pointer.
    std::shared_ptr<VideoClip> intro = clip;
    engine.scenes().addToBuild("Intro", [intro, &ends](Scene& s, std::string&) {
        SceneObject& o = s.createObject("IntroVideo");
        auto& video = o.addComponent<VideoPlayer>();
        // Play-on-awake is left untouched and play() is never called: the test depends on the
        // player's default.
        video.setClip(intro.get());
        auto& watcher = o.addComponent<IntroWatcher>();
        watcher.video = video;
        watcher.ends = &ends;
        return true;
    });
    std::uint64_t opened = 0;
    engine.scenes().sceneLoaded.add([&](Scene&, LoadSceneMode) { opened = frame(); });
    engine.scenes().loadSceneAsync("Intro", LoadSceneMode::Additive);
    frames(20, kStep);
    // Zero is the starting value, so this catches a scene that never loaded. Both checks are
    // ASSERTs because the last line would be meaningless, or index an empty vector, without them.
    ASSERT_NE(opened, 0u);
    ASSERT_THAT(ends, ::testing::SizeIs(1));
    // Counted from the frame the scene opened, as the load itself takes an unstated number of
    // frames: opened at 2, say, the end is due at 2 + 3 + 4 = 9.
    EXPECT_EQ(ends[0], opened + VideoPlayer::kPrepareFrames + 4);
}

}  // namespace
}  // namespace arl::testing
