/*
 * Reads pictures one after another from a source named by a string: a picture file, a camera
 * number, an image sequence pattern or a video file. The constructor decides the kind, opens it
 * and throws std::runtime_error if that fails; next() then delivers frames until it returns false.
 */
#include "platform/ar/camera_frames.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "platform/ar/opencv_quiet.h"

namespace arl {

namespace {

bool isDeviceNumber(const std::string& source) {
    // The limit of three digits keeps std::stoi in range: "12" is a device, while "1234" is taken
    // as a file name.
    return !source.empty() && source.size() <= 3 &&
           std::all_of(source.begin(), source.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool isPictureFile(const std::string& source) {
    std::string extension = std::filesystem::path(source).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg" ||
           extension == ".bmp" || extension == ".ppm" || extension == ".pgm";
}

// The picture as 8-bit BGR, whatever channels and depth it was decoded with.
void copyPicture(const cv::Mat& decoded, CameraPicture& picture) {
    cv::Mat bgr;
    if (decoded.channels() == 1)
        cv::cvtColor(decoded, bgr, cv::COLOR_GRAY2BGR);
    else if (decoded.channels() == 4)
        cv::cvtColor(decoded, bgr, cv::COLOR_BGRA2BGR);
    else
        bgr = decoded;
    // 16-bit values are scaled so that 65535 / 257 gives exactly 255; other depths keep their
    // values and are clamped to 0..255.
    if (bgr.depth() != CV_8U) bgr.convertTo(bgr, CV_8U, bgr.depth() == CV_16U ? 1.0 / 257 : 1.0);
    // Rows of a matrix can have gaps between them, and the copy below takes one unbroken run of
    // bytes.
    if (!bgr.isContinuous()) bgr = bgr.clone();
    picture.width = bgr.cols;
    picture.height = bgr.rows;
    picture.bgr.assign(bgr.data, bgr.data + bgr.total() * bgr.elemSize());
}

}  // namespace

// Only one of the two is used: the constructor either loads the still or opens the capture.
struct CameraFrames::Reader {
    cv::VideoCapture capture;
    cv::Mat still;  // a picture source's picture, until it is given
};

CameraFrames::CameraFrames(const std::string& source) : reader_(std::make_unique<Reader>()) {
    silenceOpenCvLog();
    // A '%' marks a sequence, so "page%03d.png" goes to the capture below despite its picture
    // extension.
    if (isPictureFile(source) && source.find('%') == std::string::npos) {
        reader_->still = cv::imread(source, cv::IMREAD_COLOR);
        // imread reports failure by an empty matrix, whatever the cause; the file check only picks
        // the message.
        if (reader_->still.empty())
            throw std::runtime_error(fmt::format("camera picture '{}' cannot be read: {}", source,
                                                 std::filesystem::exists(source)
                                                     ? "not a picture this reader decodes"
                                                     : "no such file"));
        return;
    }
    if (isDeviceNumber(source)) {
        if (!reader_->capture.open(std::stoi(source), cv::CAP_V4L2))
            throw std::runtime_error(fmt::format("camera device {} cannot be opened", source));
        return;
    }
    // A pattern is not itself a file on disk, so only plain names are checked for existence.
    if (source.find('%') == std::string::npos && !std::filesystem::exists(source))
        throw std::runtime_error(
            fmt::format("camera source '{}' cannot be read: no such file", source));
    // Each kind of source through its own reader: asking every reader in turn would probe
    // buses for cameras as well.
    const int api = source.find('%') != std::string::npos ? cv::CAP_IMAGES : cv::CAP_FFMPEG;
    if (!reader_->capture.open(source, api))
        throw std::runtime_error(fmt::format(
            "camera source '{}' cannot be read: not a video or image sequence this reader decodes",
            source));
}

// Defined here because destroying the unique_ptr needs the complete Reader.
CameraFrames::~CameraFrames() = default;

bool CameraFrames::next(CameraPicture& picture) {
    if (!reader_->still.empty()) {
        copyPicture(reader_->still, picture);
        // Releasing the still makes it a source of one frame: the next call finds it empty and the
        // capture never opened, and returns false.
        reader_->still.release();
        return true;
    }
    if (!reader_->capture.isOpened()) return false;
    cv::Mat decoded;
    // The end of the source and a failed read look the same to the caller; `picture` is left as it
    // was.
    if (!reader_->capture.read(decoded) || decoded.empty()) return false;
    copyPicture(decoded, picture);
    return true;
}

}  // namespace arl
