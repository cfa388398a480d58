/*
 * Reads 16-bit PCM sound out of a WAV file's bytes and writes the header of such a file. readWav()
 * walks the chunks from byte 12, remembers the format, skips chunks it does not know and returns
 * at the first data chunk. Header numbers are put together byte by byte, lowest first.
 */
#include "platform/audio/wav_file.h"

#include <cstring>

#include <fmt/format.h>

namespace arl {

namespace {

// Each byte passes through unsigned char, as a negative char would spread its sign over the higher
// bits. The caller makes sure that four bytes are there. The bytes 44 AC 00 00 give 0xAC44, which
// is 44100.
std::uint32_t readU32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t readU16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void putU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

// A chunk's id as a fault shows it: a byte that is not printable ASCII as "?".
std::string shownId(std::string_view id) {
    std::string out(id);
    // Where char is signed, bytes from 0x80 up are negative and meet the first test; elsewhere
    // they meet the second.
    for (char& c : out)
        if (c < 0x20 || c > 0x7e) c = '?';
    return out;
}

}  // namespace

bool looksLikeWav(std::string_view bytes) {
    return bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE";
}

std::optional<WavSound> readWav(std::string_view bytes, std::string& error) {
    if (!looksLikeWav(bytes)) {
        error = "not a WAV file";
        return std::nullopt;
    }
    WavSound sound;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = readU32(bytes, at + 4);
        const std::size_t body = at + 8;
        // The loop's condition keeps `body` within the file, so this subtraction cannot wrap
        // round.
        if (size > bytes.size() - body) {
            error = fmt::format("the WAV chunk \"{}\" runs past the end of the file", shownId(id));
            return std::nullopt;
        }
        if (id == "fmt ") {
            // The last field read is the two bytes at body + 14, so 16 are enough.
            if (size < 16) {
                error = "the WAV format chunk is too short";
                return std::nullopt;
            }
            const std::uint16_t format = readU16(bytes, body);
            const std::uint16_t bits = readU16(bytes, body + 14);
            if (format != 1 || bits != 16) {
                error = fmt::format("the WAV file is not 16-bit PCM (format {}, {} bits)", format,
                                    bits);
                return std::nullopt;
            }
            sound.channels = readU16(bytes, body + 2);
            sound.rate = static_cast<int>(readU32(bytes, body + 4));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "the WAV file has its data before its format";
                return std::nullopt;
            }
            if (sound.channels < 1) {
                error = "the WAV file has no channels";
                return std::nullopt;
            }
            sound.data.resize(size / 2);
            if (!sound.data.empty())
                std::memcpy(sound.data.data(), bytes.data() + body, sound.data.size() * 2);
            // Leaves whole frames only: 7 bytes of stereo give 3 samples, of which 2 stay.
            sound.data.resize(sound.data.size() - sound.data.size() % sound.channels);
            return sound;
        }
        // A body of odd size is followed by a padding byte: with 5 bytes at 20, the next chunk is
        // at 26.
        at = body + size + (size & 1);
    }
    error = haveFormat ? "the WAV file has no data chunk" : "the WAV file has no format chunk";
    return std::nullopt;
}

// Gives the 44 bytes that go before the samples. For 48000 Hz stereo the byte rate is 192000 and a
// frame takes 4 bytes.
std::string wavHeader(int rate, int channels, std::uint32_t dataBytes) {
    std::string out = "RIFF";
    // This size counts what comes after it: 36 more header bytes and the samples.
    putU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    putU32(out, 16);
    putU16(out, 1);
    putU16(out, static_cast<std::uint16_t>(channels));
    putU32(out, static_cast<std::uint32_t>(rate));
    putU32(out, static_cast<std::uint32_t>(rate * channels * 2));
    putU16(out, static_cast<std::uint16_t>(channels * 2));
    putU16(out, 16);
    out += "data";
    putU32(out, dataBytes);
    return out;
}

}  // namespace arl
