/*
 * Checks how an AudioClip asset gets samples and length from a sound file, and what is left when
 * it cannot. The fixture supplies an empty scene and one good WAV; tests add clip files beside it,
 * then read one through clip() or run the whole content check through checked(). A wrong declared
 * length leaves no clip and a fault in errors, while an unusable sound leaves a silent clip that
 * carries its own fault.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_fixture.h"
#include "platform/assets/asset_store.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/content/content_check.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "support/sound_files.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SoundClips : public ContentTest {
protected:
    SoundClips() {
        files["scenes/S.json"] = R"({"objects": []})";
        // Half a second of a rising sound at the mixer's rate.
        std::vector<std::int16_t> samples(24000);
        // Each sample holds its own index, so the sample at 100 must read 100. The last, 23999,
        // still fits 16 bits.
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i);
        files["assets/audio/tone.wav"] = wavBytes(kMixRate, 1, samples);
    }

    AudioClip* clip(const std::string& path) {
        // The cast also turns an asset of another kind into null, so callers need one test.
        return dynamic_cast<AudioClip*>(folder().asset(path, errors).asset);
    }
    std::vector<std::string> checked() {
        return texts(checkContent(testTypes(), std::make_shared<MemorySource>(files)).errors);
    }
};

TEST_F(SoundClips, AClipNamingASoundFileHasItsSamplesAndItsLength) {
    files["assets/audio/tone.json"] = R"({"kind": "AudioClip", "file": "tone.wav"})";
    // A declared length is accepted when it agrees with the file's 0.5 s.
    files["assets/audio/same.json"] = R"({"kind": "AudioClip", "file": "tone.wav", "length": 0.5})";
    for (const char* path : {"audio/tone", "audio/same"}) {
        SCOPED_TRACE(path);
        AudioClip* c = clip(path);
        ASSERT_TRUE(c) << errors.summary();
        EXPECT_EQ(c->length(), 0.5);
        ASSERT_TRUE(c->samples());
        EXPECT_EQ(c->samples()->at(100, 0), 100);
        EXPECT_FALSE(c->soundFault());
    }
    EXPECT_THAT(texts(errors), IsEmpty());
}

TEST_F(SoundClips, ADeclaredLengthThatDisagreesWithTheFileIsAFault) {
    files["assets/audio/tone.json"] =
        "{\"kind\": \"AudioClip\", \"file\": \"tone.wav\",\n \"length\": 42}";
    EXPECT_FALSE(clip("audio/tone"));
    EXPECT_THAT(texts(errors), ElementsAre("assets/audio/tone.json:2: length: the length 42 s "
                                           "disagrees with the sound file's 0.500 s"));
}

// A sound that cannot be used is the clip's own fault: what plays the clip still reads,
// check tells of it, and a run logs it once when the clip first plays, in silence.
TEST_F(SoundClips, AnUnusableSoundFileIsAFaultTheClipKeepsAndPlaysSilence) {
    // The first 100 bytes still announce the full data chunk, so its stated size runs past the
    // end.
    files["assets/audio/cut.wav"] = files["assets/audio/tone.wav"].substr(0, 100);
    files["assets/audio/cut.json"] = R"({"kind": "AudioClip", "file": "cut.wav", "length": 2})";
    files["assets/audio/gone.json"] = R"({"kind": "AudioClip", "file": "gone.ogg"})";
    files["assets/audio/out.json"] = R"({"kind": "AudioClip", "file": "../../../x.wav"})";
    EXPECT_THAT(checked(),
                ElementsAre("assets/audio/cut.json:1: file: \"assets/audio/cut.wav\": the WAV "
                            "chunk \"data\" runs past the end of the file",
                            "assets/audio/gone.json:1: file: no sound file "
                            "\"assets/audio/gone.ogg\"",
                            "assets/audio/out.json:1: file: \"../../../x.wav\" is not a path "
                            "inside the content"));
    AudioClip* cut = clip("audio/cut");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->length(), 2.0) << "the length declared";
    EXPECT_FALSE(cut->samples());
    ASSERT_TRUE(clip("audio/gone"));
    // With no file and no declared length there is nothing to take a length from, hence 0, while
    // cut keeps its declared 2.
    EXPECT_EQ(clip("audio/gone")->length(), 0.0);

    Scene& scene = engine.scenes().createScene("S");
    // Two sources share one clip and both step twice, so a single log entry shows the fault is
    // logged per clip, not per source or step. Both steps fall within the declared 2 s.
    for (const char* name : {"A", "B"}) {
        auto& source = scene.createObject(name).addComponent<AudioSource>();
        source.setClip(cut);
        source.play();
        EXPECT_TRUE(source.isPlaying());
    }
    engine.step(0.1f);
    engine.step(0.1f);
    EXPECT_THAT(engine.log().errors(),
                ElementsAre("assets/audio/cut.json:1: file: \"assets/audio/cut.wav\": the "
                            "WAV chunk \"data\" runs past the end of the file; the clip plays "
                            "silence"));
}

}  // namespace
}  // namespace arl::testing
