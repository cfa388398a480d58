#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace arl {

// One picture of the camera: 8-bit blue, green, red bytes, row by row.
struct CameraPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgr;

    bool empty() const { return width <= 0 || height <= 0; }
};

// The pictures of a camera source, one after another. The source is a video file, an image
// sequence (a pattern such as frames/%04d.png), a single picture, or a camera device given
// by its number. A picture source gives its picture once.
class CameraFrames {
public:
    // Opens the source; throws std::runtime_error, saying what the source is and why it
    // cannot be read, when it cannot be opened.
    explicit CameraFrames(const std::string& source);
    ~CameraFrames();
    CameraFrames(const CameraFrames&) = delete;
    CameraFrames& operator=(const CameraFrames&) = delete;

    // The next picture; false at the end of the source, or when its next picture cannot be
    // decoded.
    bool next(CameraPicture& picture);

private:
    struct Reader;
    std::unique_ptr<Reader> reader_;
};

}  // namespace arl
