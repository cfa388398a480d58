/*
 * Tests the decoding of WAV and Ogg Vorbis bytes into 16-bit samples. WAV input is built in
 * memory, so a test can cut or patch single bytes, while Ogg input is read from the demo content
 * in the source tree. Decoding gives either a sound or nothing with an error text, and the tests
 * check both the samples and the wording of the errors.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/sound_samples.h"
#include "platform/audio/wav_file.h"
#include "support/sound_files.h"

namespace arl::testing {
namespace {

using ::testing::HasSubstr;

// A file that cannot be opened gives an empty string, which decodeSound then reports as an empty
// sound file. ARL_SOURCE_DIR is a string literal joined to the path when compiling.
std::string demoSound(const std::string& name) {
    std::ifstream in(ARL_SOURCE_DIR "/content/assets/audio/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(SoundFiles, AWavFileGivesItsSamplesInTheirChannels) {
    const std::vector<std::int16_t> stereo{1, -1, 2, -2, 32767, -32768};
    std::string error;
    const auto sound = decodeSound(wavBytes(kMixRate, 2, stereo), error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->channels, 2);
    EXPECT_EQ(sound->data, stereo);
    EXPECT_EQ(sound->frames(), 3u);
    // Frame 2, channel 1 is value 2 * 2 + 1 = 5 of the interleaved data, the last one.
    EXPECT_EQ(sound->at(2, 1), -32768);
    // A chunk the reader does not know is stepped over, an odd one with its pad byte.
    std::string padded = wavBytes(kMixRate, 1, {7, 8});
    // Goes in after the 12 bytes of "RIFF", size and "WAVE", ahead of the first chunk. It is 12
    // bytes itself: name, the size 3, three bytes and one pad byte that the size leaves out. The
    // length is passed because the text contains zero bytes.
    padded.insert(12, std::string("LIST\x03\x00\x00\x00xyz\x00", 12));
    const auto mono = decodeSound(padded, error);
    ASSERT_TRUE(mono) << error;
    EXPECT_EQ(mono->at(1, 0), 8);
    EXPECT_EQ(mono->at(1, 1), 8) << "a mono sound is the same on both sides";
}

TEST(SoundFiles, AnOggVorbisFileDecodesToItsLength) {
    std::string error;
    const auto sound = decodeSound(demoSound("heartbeat.ogg"), error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->channels, 1);
    // 72000 frames at 48000 a second.
    EXPECT_EQ(sound->frames(), 72000u) << "1.5 s";
}

TEST(SoundFiles, WhatTheMixerCannotPlayIsAFaultSayingWhy) {
    const std::string ogg = demoSound("click.ogg");
    const std::string wav = wavBytes(kMixRate, 1, {1, 2, 3, 4});
    std::string eightBit = wav;
    // The field lies 12 bytes of file header, 8 of chunk header and 14 of format data into the
    // file. Only its low byte is changed, which turns 16 into 8.
    eightBit[34] = 8;  // bits per sample
    // The cuts are chosen by the WAV layout: 12 bytes keep the file header alone, 20 add the name
    // and size of the format chunk but nothing of its content, and dropping 3 bytes leaves the
    // data chunk 5 of its 8.
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty", "", "the sound file is empty"},
        {"neither", "GIF89a....", "not a WAV or Ogg Vorbis sound file"},
        {"a WAV file cut short", wav.substr(0, wav.size() - 3),
         "the WAV chunk \"data\" runs past the end of the file"},
        {"a WAV file cut inside its header", wav.substr(0, 20),
         "the WAV chunk \"fmt \" runs past the end of the file"},
        {"a WAV file of no chunks", wav.substr(0, 12), "the WAV file has no format chunk"},
        {"another rate", wavBytes(44100, 1, {1}),
         "the sound is at 44100 Hz; the mixer plays 48000 Hz"},
        {"three channels", wavBytes(kMixRate, 3, {1, 2, 3}),
         "the sound has 3 channels; the mixer takes 1 or 2"},
        {"eight bits", eightBit, "the WAV file is not 16-bit PCM (format 1, 8 bits)"},
        {"no samples", wavBytes(kMixRate, 1, {}), "the sound file holds no samples"},
        {"an Ogg file cut in its headers", ogg.substr(0, 200),
         "the Ogg file holds no Vorbis sound"},
        {"a damaged Ogg page", "OggS" + std::string(200, '\0'),
         "the Ogg file holds no Vorbis sound"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New for each case, so a text left by the case before cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(decodeSound(c.bytes, error));
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

TEST(SoundFiles, AnOggFileCutInItsSoundGivesWhatItHolds) {
    const std::string ogg = demoSound("breath.ogg");
    std::string error;
    const auto whole = decodeSound(ogg, error);
    // Half the file still has its headers and some sound, so the decoder gives a shorter sound. A
    // WAV file cut short is refused instead, as the table above shows.
    const auto half = decodeSound(ogg.substr(0, ogg.size() / 2), error);
    ASSERT_TRUE(whole && half) << error;
    EXPECT_LT(half->frames(), whole->frames());
    // Without this, a decoder that gave back an empty sound would pass too.
    EXPECT_GT(half->frames(), 0u);
}

}  // namespace
}  // namespace arl::testing
