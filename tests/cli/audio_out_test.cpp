#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/program_fixture.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/sound_samples.h"
#include "support/sound_files.h"

namespace arl::cli {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The left channel of a 16-bit stereo WAV file the program wrote; empty when its header is
// not the one the program writes.
std::vector<std::int16_t> leftOf(const std::string& wav) {
    const std::string header = wavHeader(kMixRate, 2, static_cast<std::uint32_t>(wav.size() - 44));
    if (wav.size() < 44 || wav.substr(0, 44) != header) return {};
    std::vector<std::int16_t> stereo((wav.size() - 44) / 2);
    std::memcpy(stereo.data(), wav.data() + 44, stereo.size() * 2);
    std::vector<std::int16_t> left;
    for (std::size_t i = 0; i < stereo.size(); i += 2) {
        EXPECT_EQ(stereo[i], stereo[i + 1]) << "a mono clip is heard on both sides";
        left.push_back(stereo[i]);
    }
    return left;
}

// Sample i of the tone: (i % 1000) + 1, for two seconds.
std::int16_t tone(std::size_t i) { return static_cast<std::int16_t>(i % 1000 + 1); }

class AudioOut : public ArlessonsProgram {
protected:
    AudioOut() {
        const fs::path content = dataDir / "content";
        fs::create_directories(content / "scenes");
        fs::create_directories(content / "assets" / "audio");
        std::ofstream(content / "build.json") << R"({"scenes": [{"name": "S"}]})";
        std::ofstream(content / "scenes" / "S.json") << R"({"objects": [{"name": "Voice",
            "components": [{"type": "AudioSource", "clip": "audio/tone", "enabled": false}]}]})";
        std::ofstream(content / "assets" / "audio" / "tone.json")
            << R"({"kind": "AudioClip", "file": "tone.wav"})";
        std::vector<std::int16_t> samples(2 * kMixRate);
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = tone(i);
        std::ofstream(content / "assets" / "audio" / "tone.wav", std::ios::binary)
            << testing::wavBytes(kMixRate, 1, samples);
        // The source plays as it is enabled, in the frame at 0.5 s; muted in the frame at
        // 1 s; unmuted at 1.5 s.
        std::ofstream(dataDir / "visit.txt")
            << "at 0.5\nenable Voice:AudioSource\nat 1.0\nset Voice:AudioSource.mute true\n"
               "at 1.5\nset Voice:AudioSource.mute false\n";
    }

    Outcome run(const fs::path& wav) {
        return runArlessons({"run", (dataDir / "content").string(), "--script",
                             (dataDir / "visit.txt").string(), "--seconds", "2", "--audio-out",
                             wav.string()});
    }
};

TEST_F(AudioOut, ARunWritesWhatItsSourcesPlayToTheSampleAndTheSameBytesEachTime) {
    const Outcome first = run(dataDir / "a.wav");
    ASSERT_EQ(first.code, 0) << first.out << first.err;
    ASSERT_EQ(run(dataDir / "b.wav").code, 0);
    const std::string bytes = bytesOf(dataDir / "a.wav");
    EXPECT_EQ(bytes, bytesOf(dataDir / "b.wav"));

    const std::vector<std::int16_t> heard = leftOf(bytes);
    ASSERT_EQ(heard.size(), 2u * kMixRate) << "two seconds, one frame's worth a frame";
    // The frames are 1/60 s, 800 samples. A script's line lands before the frame that
    // reaches its time, at the running time of the frame before: the source plays at the
    // time of frame 29 and its clock moves from frame 30 on, so it is heard from that
    // frame's sample, 23200; muted before frame 60, it is silent from 47200.
    constexpr std::size_t kPlayed = 23200, kMuted = 47200, kUnmuted = 71200;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const bool sounds = (i >= kPlayed && i < kMuted) || i >= kUnmuted;
        // The position goes on while muted.
        const std::int16_t expected = sounds ? tone(i - kPlayed) : 0;
        ASSERT_EQ(heard[i], expected) << "sample " << i;
    }
}

// The demo visit: the main scene loads in frame 22 and its music plays on awake, so it is
// heard from frame 23 on, from the stream's sample at frame 22's time, as the file holds it.
TEST_F(AudioOut, TheDemoVisitSoundsItsMusicFromTheFrameItsSceneLoaded) {
    const std::string content = ARL_SOURCE_DIR "/content";
    for (const char* name : {"a.wav", "b.wav"})
        ASSERT_EQ(runArlessons(
                      {"run", content, "--seconds", "3", "--audio-out", (dataDir / name).string()})
                      .code,
                  0);
    const std::string bytes = bytesOf(dataDir / "a.wav");
    EXPECT_EQ(bytes, bytesOf(dataDir / "b.wav"));
    std::string error;
    const auto music = decodeSound(bytesOf(content + "/assets/audio/music.ogg"), error);
    ASSERT_TRUE(music) << error;
    const std::vector<std::int16_t> heard = leftOf(bytes);
    ASSERT_EQ(heard.size(), 3u * kMixRate);
    constexpr std::size_t kLoaded = 22 * 800;
    EXPECT_EQ(std::vector<std::int16_t>(heard.begin(), heard.begin() + kLoaded),
              std::vector<std::int16_t>(kLoaded, 0));
    for (std::size_t i = kLoaded; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], music->at(i - kLoaded, 0)) << "sample " << i;
}

TEST_F(AudioOut, AFileThatCannotBeWrittenIsRefusedBeforeTheRun) {
    const Outcome r = run(dataDir / "no-folder" / "a.wav");
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, ::testing::HasSubstr("arlessons: cannot write the sound file " +
                                            (dataDir / "no-folder" / "a.wav").string() + ": "));
    EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace arl::cli
