#pragma once

#include <filesystem>
#include <map>
#include <memory>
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
// page, or once the camera has no more pictures, is not. Virtual buttons are not judged
// from the pictures: none is ever pressed.
class CameraTrackingSource final : public TrackingSource {
public:
    // The camera's pictures, and the picture of each target's page by the target's name.
    // Throws std::runtime_error when the camera cannot be opened or a page picture cannot
    // be read or found.
    CameraTrackingSource(const std::string& camera,
                         const std::map<std::string, std::filesystem::path, std::less<>>& pages);

    void beginFrame(float deltaTime) override;
    TrackingSlot targetSlot(std::string_view targetName) override;
    TrackingStatus targetStatus(TrackingSlot target) const override;
    TrackingSlot buttonSlot(std::string_view buttonName) override;
    bool isButtonPressed(TrackingSlot /*button*/) const override { return false; }

    // The camera's latest picture: empty before the first and after the last.
    const CameraPicture& picture() const { return picture_; }
    const PageTracker& tracker() const { return tracker_; }

private:
    static constexpr std::size_t kNoPage = static_cast<std::size_t>(-1);

    CameraFrames frames_;
    PageTracker tracker_;
    CameraPicture picture_;
    std::map<std::string, std::size_t, std::less<>> pageOfName_;
    std::map<std::string, TrackingSlot, std::less<>> targetSlots_;
    std::vector<std::size_t> pageOfSlot_;  // kNoPage for a target with no page
    std::map<std::string, TrackingSlot, std::less<>> buttonSlots_;
};

}  // namespace arl
