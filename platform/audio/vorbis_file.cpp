/*
 * Decodes an Ogg Vorbis file held in memory by giving the vorbisfile library callbacks that read
 * from a string view. MemoryReader keeps the position; readVorbis() opens the decoder, takes the
 * rate and channels, then appends decoded blocks until the end. A fault on the way gives up the
 * whole sound.
 */
#include "platform/audio/vorbis_file.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>
#include <vorbis/vorbisfile.h>

namespace arl {

namespace {

// The file's bytes as the decoder reads them: from memory, never seeking past the end.
struct MemoryReader {
    std::string_view bytes;
    // Stays between 0 and bytes.size(), so the subtraction in read() cannot wrap round.
    std::size_t at = 0;

    static std::size_t read(void* into, std::size_t size, std::size_t count, void* self) {
        auto& r = *static_cast<MemoryReader*>(self);
        // With 100 bytes left, a request for 8500 single bytes gets 100 and the next one gets 0.
        const std::size_t n = std::min(size * count, r.bytes.size() - r.at);
        std::memcpy(into, r.bytes.data() + r.at, n);
        r.at += n;
        return size == 0 ? 0 : n / size;
    }
    static int seek(void* self, ogg_int64_t offset, int whence) {
        auto& r = *static_cast<MemoryReader*>(self);
        const auto size = static_cast<ogg_int64_t>(r.bytes.size());
        const ogg_int64_t base = whence == SEEK_SET   ? 0
                                 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r.at)
                                                      : size;
        const ogg_int64_t to = base + offset;
        // A target outside the file leaves the position as it was. The end itself is allowed, as
        // the decoder seeks there to learn the file's length.
        if (to < 0 || to > size) return -1;
        r.at = static_cast<std::size_t>(to);
        return 0;
    }
    static long tell(void* self) { return static_cast<long>(static_cast<MemoryReader*>(self)->at); }
};

std::string reason(int code) {
    switch (code) {
        case OV_EREAD: return "a read failed";
        case OV_ENOTVORBIS: return "the Ogg file holds no Vorbis sound";
        case OV_EVERSION: return "the Vorbis version is not supported";
        case OV_EBADHEADER: return "the Vorbis header is damaged";
        case OV_EFAULT: return "the decoder failed";
        case OV_HOLE: return "the Ogg file has a gap in its data";
        case OV_EBADLINK: return "the Ogg file has a damaged link";
        default: return fmt::format("the Ogg Vorbis decoder failed ({})", code);
    }
}

}  // namespace

bool looksLikeOgg(std::string_view bytes) { return bytes.substr(0, 4) == "OggS"; }

std::optional<WavSound> readVorbis(std::string_view bytes, std::size_t maxSamples,
                                   std::string& error) {
    MemoryReader reader{bytes};
    // There is no close callback, as the bytes belong to the caller.
    const ov_callbacks callbacks{&MemoryReader::read, &MemoryReader::seek, nullptr,
                                 &MemoryReader::tell};
    OggVorbis_File file;
    if (const int code = ov_open_callbacks(&reader, &file, nullptr, 0, callbacks); code < 0) {
        error = reason(code);
        return std::nullopt;
    }
    WavSound sound;
    const vorbis_info* info = ov_info(&file, -1);
    sound.rate = static_cast<int>(info->rate);
    sound.channels = info->channels;
    char buffer[8192];
    int section = 0;
    for (;;) {
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. `got` counts bytes
        // and may be less than the buffer holds.
        const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0) break;
        // Even a gap, after which the library could read on, ends the decoding here.
        if (got < 0) {
            error = reason(static_cast<int>(got));
            ov_clear(&file);
            return std::nullopt;
        }
        const std::size_t at = sound.data.size();
        // Tested before the data grows, so it never holds more than maxSamples; a full buffer adds
        // 8192 / 2 = 4096 samples.
        if (at + static_cast<std::size_t>(got) / 2 > maxSamples) {
            error = fmt::format("the sound holds more than {} samples, the most a clip may hold",
                                maxSamples);
            ov_clear(&file);
            return std::nullopt;
        }
        sound.data.resize(at + static_cast<std::size_t>(got) / 2);
        std::memcpy(sound.data.data() + at, buffer, static_cast<std::size_t>(got) / 2 * 2);
    }
    ov_clear(&file);
    return sound;
}

}  // namespace arl
