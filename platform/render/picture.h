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

// Writes `image` as a PNG file, top row first as PNG wants. False, with `error` naming the
// file and the reason, when it cannot be written; no half-written file is left behind.
bool writePng(const std::filesystem::path& path, const Picture& image, std::string& error);
// Reads a PNG file of any colour type into RGBA; nullopt, with `error`, when it cannot.
std::optional<Picture> readPng(const std::filesystem::path& path, std::string& error);
// The same from a PNG file's bytes; `name` names the file in `error`.
std::optional<Picture> readPngBytes(std::string_view bytes, std::string_view name,
                                    std::string& error);

}  // namespace arl
