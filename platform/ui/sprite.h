#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec4.hpp>

#include "platform/content/content_errors.h"
#include "platform/core/engine_object.h"
#include "platform/render/picture.h"

namespace arl {

// A named part of a picture: its rectangle is x, y, width, height in the picture's pixels,
// from its bottom-left corner. Sprites cut from one picture file share it. A sprite whose
// picture file could not be used keeps the fault: `arlessons check` reports it, and a
// run logs it when the sprite is first drawn and draws its image's colour instead.
class Sprite : public EngineObject {
public:
    static constexpr std::string_view kTypeName = "Sprite";

    Sprite(std::string name, glm::vec4 rect, std::shared_ptr<const Picture> picture = nullptr,
           std::optional<ContentError> pictureFault = std::nullopt)
        : name_(std::move(name)),
          rect_(rect),
          picture_(std::move(picture)),
          pictureFault_(std::move(pictureFault)) {}

    const std::string& name() const { return name_; }
    const glm::vec4& rect() const { return rect_; }
    // The picture, or null when the sprite has none (an image with it shows its colour).
    const std::shared_ptr<const Picture>& picture() const { return picture_; }
    // Why the picture file named could not be used, if it could not.
    const std::optional<ContentError>& pictureFault() const { return pictureFault_; }
    // True the first time only: the fault is logged once.
    bool takeFaultToLog() { return pictureFault_ && !std::exchange(faultLogged_, true); }

private:
    std::string name_;
    glm::vec4 rect_;
    std::shared_ptr<const Picture> picture_;
    std::optional<ContentError> pictureFault_;
    bool faultLogged_ = false;
};

// The picture decoded from PNG `bytes` of the file at `path`, shared with every caller
// given the same file with the same bytes while any of them keeps it; null, with `error`,
// when the bytes are not a PNG picture the engine takes, which is remembered as well, so
// the same bytes are not decoded again.
std::shared_ptr<const Picture> sharedPicture(const std::string& path, std::string_view bytes,
                                             std::string& error);

}  // namespace arl
