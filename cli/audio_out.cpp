/*
 * Streams each frame's mixed samples to disk behind a header that first gives a length of 0, then
 * writes the header again once the total is known. Call open first, afterFrame after each engine
 * frame, and finish last.
 */
#include "cli/audio_out.h"

#include <cstring>
#include <limits>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/sound_samples.h"
#include "platform/audio/wav_file.h"
#include "platform/loop/engine.h"

namespace arl::cli {

namespace {

constexpr int kChannels = 2;

}  // namespace

bool AudioOut::open(const std::filesystem::path& file, std::string& error) {
    path_ = file;
    file_.open(file, std::ios::binary | std::ios::trunc);
    if (!file_) {
        error = std::strerror(errno);
        return false;
    }
    const std::string header = wavHeader(kMixRate, kChannels, 0);
    file_.write(header.data(), static_cast<std::streamsize>(header.size()));
    return static_cast<bool>(file_);
}

void AudioOut::afterFrame(Engine& engine) {
    frame_.clear();
    engine.audio().mix(engine.time(), frame_);
    // The samples are written as they lie in memory: 16-bit little-endian on the machines
    // the program runs on, as a WAV file holds them.
    const auto size = frame_.size() * sizeof(std::int16_t);
    file_.write(reinterpret_cast<const char*>(frame_.data()), static_cast<std::streamsize>(size));
    bytes_ += size;
}

bool AudioOut::finish(std::string& error) {
    // The 32-bit RIFF size also counts 36 header bytes, so at most 4294967295 - 36 = 4294967259
    // sample bytes fit. bytes_ has 64 bits, so a longer run is noticed here, not wrapped.
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint32_t>::max() - 36;
    if (bytes_ > kMost) {
        error = "the run is longer than a WAV file can hold";
        return false;
    }
    const std::string header = wavHeader(kMixRate, kChannels, static_cast<std::uint32_t>(bytes_));
    file_.seekp(0);
    file_.write(header.data(), static_cast<std::streamsize>(header.size()));
    // Closing flushes what is still buffered, so the test comes after it; an earlier failed write
    // shows up there too.
    file_.close();
    if (file_.fail()) {
        error = "the file could not be written";
        return false;
    }
    return true;
}

}  // namespace arl::cli
