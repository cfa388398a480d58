#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace arl::testing {

// Picture files that claim a size: their headers say `width` x `height`, and a few bytes of
// data follow, far fewer than such a picture holds. A reader that trusts the header
// allocates the whole picture before it finds out.

inline std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void bigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

inline void littleEndian(std::string& out, std::uint32_t value, int bytes = 4) {
    for (int k = 0; k < bytes; ++k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

inline void pngChunk(std::string& out, std::string_view type, std::string_view data) {
    bigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type) + std::string(data);
    out += body;
    bigEndian(out, crc32(body));
}

// A PNG file of `colourType` (6: RGBA) and `bitDepth` whose image data is one stored zlib
// block of a few zero bytes.
inline std::string pngClaiming(std::uint32_t width, std::uint32_t height, int bitDepth = 8,
                               int colourType = 6) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    bigEndian(header, width);
    bigEndian(header, height);
    header += static_cast<char>(bitDepth);
    header += static_cast<char>(colourType);
    header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace
    pngChunk(out, "IHDR", header);
    const std::string zeros(8, '\0');
    std::string data("\x78\x01\x01", 3);  // zlib header, a last stored block
    littleEndian(data, zeros.size(), 2);
    littleEndian(data, ~static_cast<std::uint32_t>(zeros.size()) & 0xFFFF, 2);
    data += zeros;
    bigEndian(data, 0x00080001u);  // the Adler-32 of eight zero bytes
    pngChunk(out, "IDAT", data);
    pngChunk(out, "IEND", {});
    return out;
}

// A 24-bit BMP file.
inline std::string bmpClaiming(std::uint32_t width, std::uint32_t height) {
    std::string out = "BM";
    littleEndian(out, 54 + 16);
    littleEndian(out, 0);
    littleEndian(out, 54);
    littleEndian(out, 40);
    littleEndian(out, width);
    littleEndian(out, height);
    littleEndian(out, 1, 2);
    littleEndian(out, 24, 2);
    out += std::string(24, '\0');
    out += std::string(16, '\0');
    return out;
}

}  // namespace arl::testing
