/*
 * Turns camera pictures into target statuses and a picture to show. Each beginFrame takes one
 * picture, copies it as RGBA for display and marks it unanalysed; the first targetStatus after
 * that runs the tracker over it, and later calls just read the sightings. A target's slot is an
 * index into pageOfSlot_, which holds the tracker's page index.
 */
#include "platform/ar/camera_tracking_source.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/render/picture.h"

namespace arl {

CameraTrackingSource::CameraTrackingSource(const std::string& camera, PageFinder pages,
                                           ErrorSink errors)
    : frames_(camera), findPage_(std::move(pages)), errors_(std::move(errors)) {}

void CameraTrackingSource::beginFrame(float /*deltaTime*/) {
    if (!frames_.next(picture_)) picture_ = {};
    analysed_ = false;
    shown_ = nullptr;
    if (picture_.empty()) return;
    // Camera pictures come top row first, the engine's from the bottom.
    auto shown = std::make_shared<Picture>(picture_.width, picture_.height);
    for (int y = 0; y < picture_.height; ++y) {
        // Row y from the bottom is row height - 1 - y from the top: with height 480, y = 0 reads
        // row 479.
        const std::uint8_t* from =
            &picture_.bgr[static_cast<std::size_t>(picture_.height - 1 - y) * picture_.width * 3];
        std::uint8_t* to = shown->pixel(0, y);
        for (int x = 0; x < picture_.width; ++x, from += 3, to += 4) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = 255;
        }
    }
    shown_ = std::move(shown);
}

TrackingSlot CameraTrackingSource::targetSlot(std::string_view targetName) {
    if (const auto known = targetSlots_.find(targetName); known != targetSlots_.end())
        return known->second;
    std::size_t page = kNoPage;
    std::string error;
    if (const auto bytes = findPage_(targetName, error)) {
        try {
            page = tracker_.addPage(std::string(targetName), *bytes);
        } catch (const std::runtime_error& e) {
            errors_(fmt::format("the page of the image target \"{}\": {}", targetName, e.what()));
        }
    } else if (!error.empty()) {
        errors_(fmt::format("the page of the image target \"{}\": {}", targetName, error));
    }
    // A target without a usable page gets a slot too, so its lookup and error message are not
    // repeated.
    pageOfSlot_.push_back(page);
    const auto slot = static_cast<TrackingSlot>(pageOfSlot_.size() - 1);
    targetSlots_.emplace(std::string(targetName), slot);
    return slot;
}

TrackingStatus CameraTrackingSource::targetStatus(TrackingSlot target) const {
    const std::size_t page = pageOfSlot_.at(target);
    // An empty picture is tracked too, so lost pages still age from Extended to NotTracked after
    // the camera ends.
    if (!analysed_) {
        tracker_.track(picture_);
        analysed_ = true;
    }
    return page == kNoPage ? TrackingStatus::NotTracked : tracker_.sighting(page).status;
}

TrackingSlot CameraTrackingSource::buttonSlot(std::string_view buttonName) {
    // Taken up by a new name only; a known one keeps its slot.
    const auto next = static_cast<TrackingSlot>(buttonSlots_.size());
    return buttonSlots_.try_emplace(std::string(buttonName), next).first->second;
}

}  // namespace arl
