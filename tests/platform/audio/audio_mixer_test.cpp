/*
 * Tests the mixed sound sample by sample against the clocks of the sources that play it. Each
 * frame steps the engine, mixes that frame's stretch of time and appends the two channels to
 * separate buffers, so a frame index picks out what was heard then. The clip is a ramp, and the
 * value of a sample therefore tells its position in the clip. Tests change the source between runs
 * and compare whole frames with a stretch of the ramp or with silence.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

// A frame time that is a whole number of samples: each frame plays 6000 of them.
constexpr float kStep = 0.125f;
// 0.125 s at 48000 samples a second is 6000. The step is also exact in binary, so adding up frames
// brings no rounding error.
constexpr std::size_t kPerFrame = 6000;

// A mono sound whose sample i is i + 1, so what is heard tells where in the clip it was.
std::shared_ptr<const SoundSamples> ramp(std::size_t frames) {
    auto s = std::make_shared<SoundSamples>();
    // Counting from 1 keeps 0 for silence. The values fit 16 bits up to 32767 frames; the fixture
    // uses 24000.
    for (std::size_t i = 0; i < frames; ++i) s->data.push_back(static_cast<std::int16_t>(i + 1));
    return s;
}

class Mixing : public EngineTest {
protected:
    // Half a second is 24000 samples, which is four frames of 6000.
    Mixing() : clip("Narration_en", 0.5, ramp(24000)) {
        source = &object("Voice").addComponent<AudioSource>();
        source->setPlayOnAwake(false);
        source->setClip(&clip);
    }

    // Runs `n` frames, mixing each one, and keeps each channel of the mix.
    void run(int n) {
        // The mix follows the step because it covers the time of the frame just run. Results are
        // appended, so frame indexes go on counting over several calls.
        for (int i = 0; i < n; ++i) {
            engine.step(kStep);
            std::vector<std::int16_t> stereo;
            engine.audio().mix(engine.time(), stereo);
            // A failed assertion leaves only this function, not the test that called it.
            ASSERT_EQ(stereo.size(), 2 * kPerFrame);
            // The mix is interleaved, left before right.
            for (std::size_t s = 0; s < stereo.size(); s += 2) {
                heard.push_back(stereo[s]);
                right.push_back(stereo[s + 1]);
            }
        }
    }
    // The clip's samples `from` on for a frame, as heard.
    static std::vector<std::int16_t> clipFrom(std::size_t from) {
        // clipFrom(6000) runs from 6001 to 12000, the second quarter of the clip.
        std::vector<std::int16_t> out;
        for (std::size_t i = 0; i < kPerFrame; ++i)
            out.push_back(static_cast<std::int16_t>(from + i + 1));
        return out;
    }
    // Needs at least (index + 1) * 6000 samples in heard; frame(2) copies samples 12000 to 17999.
    std::vector<std::int16_t> frame(std::size_t index) const {
        return {heard.begin() + static_cast<std::ptrdiff_t>(index * kPerFrame),
                heard.begin() + static_cast<std::ptrdiff_t>((index + 1) * kPerFrame)};
    }

    AudioClip clip;
    AudioSource* source = nullptr;
    std::vector<std::int16_t> heard;  // the left channel
    std::vector<std::int16_t> right;
    // Round brackets matter here: braces would make a vector of the two values 6000 and 0.
    const std::vector<std::int16_t> silence = std::vector<std::int16_t>(kPerFrame, 0);
};

TEST_F(Mixing, AClipIsHeardFromTheSampleOfTheFrameItsSourcePlayedIn) {
    run(2);
    source->play();  // between frames: in the second frame's time
    run(2);
    EXPECT_EQ(frame(0), silence);
    EXPECT_EQ(frame(1), silence);
    // Four frames make 0.5 s, and two frames less is 0.25 s: 0.25 * 48000 = 12000, the place in
    // the stream where play() was called.
    EXPECT_EQ(AudioMixer::sampleAt(engine.time().unscaledTime - 2 * kStep), 2 * kPerFrame);
    EXPECT_EQ(frame(2), clipFrom(0)) << "the first sample is the stream's at 0.25 s";
    EXPECT_EQ(frame(3), clipFrom(kPerFrame));
    EXPECT_DOUBLE_EQ(source->time(), 2 * kStep) << "what is heard is where the clock is";
    EXPECT_EQ(right, heard) << "a mono clip is heard on both sides";
}

TEST_F(Mixing, MuteIsSilenceWhileThePositionGoesOnAndPauseHoldsIt) {
    // Of the five frames four move the position, frames 0, 1, 2 and 4, which is just the length of
    // the clip. The paused frame 3 does not count.
    source->play();
    run(1);
    source->setMute(true);
    run(1);
    source->setMute(false);
    run(1);
    source->pause();
    run(1);
    source->unPause();
    run(1);
    EXPECT_EQ(frame(0), clipFrom(0));
    EXPECT_EQ(frame(1), silence) << "muted";
    EXPECT_EQ(frame(2), clipFrom(2 * kPerFrame)) << "the muted frame went by";
    EXPECT_EQ(frame(3), silence) << "paused";
    EXPECT_EQ(frame(4), clipFrom(3 * kPerFrame)) << "from where it paused";
}

TEST_F(Mixing, AClipEndsOrLoopsAsItsSourceDoes) {
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "not looping");
        // Makes frame indexes count from this pass. The right channel is not read here and is left
        // alone.
        heard.clear();
        source->stop();
        source->setLoop(loop);
        source->play();
        run(5);
        EXPECT_EQ(frame(3), clipFrom(3 * kPerFrame));
        // Four frames use up the clip, so the fifth holds either its beginning again or silence.
        EXPECT_EQ(frame(4), loop ? clipFrom(0) : silence);
        EXPECT_EQ(source->isPlaying(), loop);
    }
}

TEST_F(Mixing, SourcesAddUpAndAreClippedToSixteenBitsWithTheirChannelsKept) {
    auto loud = std::make_shared<SoundSamples>();
    loud->channels = 2;
    // Opposite signs on the two sides make swapped or blended channels show.
    for (int i = 0; i < 48000; ++i) loud->data.insert(loud->data.end(), {30000, -30000});
    AudioClip both("loud", 1.0, loud);
    for (const char* name : {"A", "B"}) {
        auto& s = object(name).addComponent<AudioSource>();
        s.setPlayOnAwake(false);
        s.setClip(&both);
        s.play();
    }
    run(1);
    // Two sources give 60000 on the left and -60000 on the right, which are held at the 16-bit
    // limits and do not wrap around.
    EXPECT_EQ(heard[0], 32767);
    EXPECT_EQ(right[0], -32768);
}

TEST_F(Mixing, AClipWithoutSamplesPlaysSilenceForItsLength) {
    // The length is given apart from the samples: after one frame of 0.125 s the source is halfway
    // through 0.25 s and still playing.
    AudioClip silent("silent", 0.25);
    source->setClip(&silent);
    source->play();
    run(1);
    EXPECT_EQ(frame(0), silence);
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace arl::testing
