#include "platform/render/picture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>
#include <png.h>

#include "platform/files/temporary_file.h"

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

std::string pictureSizeFault(std::int64_t width, std::int64_t height) {
    if (width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
        width * height <= kMaxPicturePixels)
        return {};
    return fmt::format(
        "the picture is {}x{} pixels; a picture has 1 to {} a side and at most {} in all", width,
        height, kMaxPictureSide, kMaxPicturePixels);
}

bool writePng(const std::filesystem::path& path, const Picture& image, std::string& error) {
    // Written to a temporary file beside it and renamed over it, so a failure leaves no
    // broken picture and nothing already at a name is written through.
    TemporaryFile temporary = createTemporaryBeside(path);
    const bool created = temporary.fd.get() >= 0;
    auto fail = [&](std::string_view reason) {
        error = fmt::format("cannot write {}: {}", path.string(), reason);
        if (created) ::unlink(temporary.path.c_str());
        return false;
    };
    if (!created) return fail(std::strerror(errno));
    // The temporary file starts readable by its owner only; a picture is as readable as
    // any file the program makes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(temporary.fd.get(), 0666 & ~mask) != 0) return fail(std::strerror(errno));
    const int stream = ::dup(temporary.fd.get());
    std::FILE* file = stream < 0 ? nullptr : ::fdopen(stream, "wb");
    if (!file) {
        if (stream >= 0) ::close(stream);
        return fail(std::strerror(errno));
    }
    png_image png = describe(image);
    // Pictures are written as a run goes, often: speed over the last few per cent of size.
    png.flags |= PNG_IMAGE_FLAG_FAST;
    const bool encoded = png_image_write_to_stdio(&png, file, 0, image.rgba.data(),
                                                  bottomUpStride(image.width), nullptr) != 0;
    const bool flushed = std::fclose(file) == 0;
    if (!encoded) return fail(png.message);
    if (!flushed || temporary.fd.close() != 0) return fail(std::strerror(errno));
    if (::rename(temporary.path.c_str(), path.c_str()) != 0) return fail(std::strerror(errno));
    return true;
}

namespace {

// The rest of a read begun on `png`, which it frees on failure; `name` is for the error.
std::optional<Picture> finishRead(png_image& png, std::string_view name, std::string& error) {
    if (std::string fault = pictureSizeFault(png.width, png.height); !fault.empty()) {
        error = fmt::format("cannot read {}: {}", name, fault);
        png_image_free(&png);
        return std::nullopt;
    }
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
