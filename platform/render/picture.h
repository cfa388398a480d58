#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arl {

// An RGBA picture with 8 bits a channel, rows from the bottom as a screen counts them:
// pixel (0, 0) is the bottom-left one.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), rgba(offset(0, h), 0) {}

    std::uint8_t* pixel(int x, int y) { return &rgba[offset(x, y)]; }
    const std::uint8_t* pixel(int x, int y) const { return &rgba[offset(x, y)]; }

private:
    std::size_t offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)) *
               4;
    }
};

// The largest picture content may bring: the largest texture side the renderer takes, and
// a budget of pixels in all (4096 x 4096, 64 MiB as RGBA), so that no picture file, however
// small, costs more memory than that to decode.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{4096} * 4096;

// Why a picture of `width` x `height` pixels cannot be taken, as one line, or "" when it
// can: a side below 1 or above kMaxPictureSide, or more than kMaxPicturePixels in all.
std::string pictureSizeFault(std::int64_t width, std::int64_t height);

// Writes `image` as a PNG file, top row first as PNG wants. False, with `error` naming the
// file and the reason, when it cannot be written; no half-written file is left behind.
bool writePng(const std::filesystem::path& path, const Picture& image, std::string& error);
// Reads a PNG file of any colour type into RGBA; nullopt, with `error`, when it cannot,
// and when its header gives a size pictureSizeFault refuses, before anything is allocated.
std::optional<Picture> readPng(const std::filesystem::path& path, std::string& error);
// The same from a PNG file's bytes; `name` names the file in `error`.
std::optional<Picture> readPngBytes(std::string_view bytes, std::string_view name,
                                    std::string& error);

}  // namespace arl
