#include "platform/render/picture.h"

#include <system_error>

#include <fmt/format.h>
#include <png.h>

namespace arl {

namespace {

// A negative stride tells libpng the rows run from the bottom.
constexpr png_int_32 bottomUpStride(int width) { return -static_cast<png_int_32>(width) * 4; }

png_image describe(const Picture& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    return png;
}

}  // namespace

bool writePng(const std::filesystem::path& path, const Picture& image, std::string& error) {
    // Written beside the file and renamed over it, so a failure leaves no broken picture.
    std::filesystem::path partial = path;
    partial += ".partial";
    png_image png = describe(image);
    // Pictures are written as a run goes, often: speed over the last few per cent of size.
    png.flags |= PNG_IMAGE_FLAG_FAST;
    const bool written = png_image_write_to_file(&png, partial.c_str(), 0, image.rgba.data(),
                                                 bottomUpStride(image.width), nullptr) != 0;
    if (!written) {
        error = fmt::format("cannot write {}: {}", path.string(), png.message);
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        error = fmt::format("cannot write {}: {}", path.string(), ec.message());
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

namespace {

// The rest of a read begun on `png`, which it frees on failure; `name` is for the error.
std::optional<Picture> finishRead(png_image& png, std::string_view name, std::string& error) {
    png.format = PNG_FORMAT_RGBA;
    Picture image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), bottomUpStride(image.width),
                               nullptr)) {
        error = fmt::format("cannot read {}: {}", name, png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

}  // namespace

std::optional<Picture> readPng(const std::filesystem::path& path, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = fmt::format("cannot read {}: {}", path.string(), png.message);
        return std::nullopt;
    }
    return finishRead(png, path.string(), error);
}

std::optional<Picture> readPngBytes(std::string_view bytes, std::string_view name,
                                    std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = fmt::format("cannot read {}: {}", name, png.message);
        return std::nullopt;
    }
    return finishRead(png, name, error);
}

}  // namespace arl
