#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ar/camera_frames.h"
#include "platform/ar/page_tracker.h"
#include "platform/ar/tracking_source.h"

namespace arl {

// A tracking source that sees through a camera: at each frame of the tracker it takes the
// camera's next picture, one picture a frame, so a run from a file is the same every time,
// and looks for every page in it. A target is found while its page is; a target without a
// page, or once the camera has no more pictures, is not. A target's page is looked up when
// the target is first named, and its features computed then. Virtual buttons are not
// judged from the pictures: none is ever pressed.
class CameraTrackingSource final : public TrackingSource {
public:
    // The picture file of a target's page, as its bytes, or nothing when the target has
    // no page; `error` says why when the file is there but cannot be read.
    using PageFinder =
        std::function<std::optional<std::string>(std::string_view target, std::string& error)>;
    // Where a page that cannot be used is told.
    using ErrorSink = std::function<void(const std::string& message)>;

    // Opens the camera; throws std::runtime_error when it cannot be opened.
    CameraTrackingSource(const std::string& camera, PageFinder pages, ErrorSink errors);

    void beginFrame(float deltaTime) override;
    TrackingSlot targetSlot(std::string_view targetName) override;
    TrackingStatus targetStatus(TrackingSlot target) const override;
    TrackingSlot buttonSlot(std::string_view buttonName) override;
    bool isButtonPressed(TrackingSlot /*button*/) const override { return false; }

    // The camera's latest picture: empty before the first and after the last.
    const CameraPicture& picture() const { return picture_; }
    // The same as the engine's pictures are kept, to be shown; none when empty.
    std::shared_ptr<const Picture> cameraPicture() const override { return shown_; }
    const PageTracker& tracker() const { return tracker_; }

private:
    static constexpr std::size_t kNoPage = static_cast<std::size_t>(-1);

    CameraFrames frames_;
    // The picture is analysed when a target's status is first asked in its frame, so that
    // a page first named in that frame before then is looked for in its picture. Asking is
    // reading, hence mutable.
    mutable PageTracker tracker_;
    mutable bool analysed_ = true;
    CameraPicture picture_;
    std::shared_ptr<const Picture> shown_;
    PageFinder findPage_;
    ErrorSink errors_;
    std::map<std::string, TrackingSlot, std::less<>> targetSlots_;
    std::vector<std::size_t> pageOfSlot_;  // kNoPage for a target with no page
    std::map<std::string, TrackingSlot, std::less<>> buttonSlots_;
};

}  // namespace arl
