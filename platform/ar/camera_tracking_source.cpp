#include "platform/ar/camera_tracking_source.h"

namespace arl {

CameraTrackingSource::CameraTrackingSource(
    const std::string& camera,
    const std::map<std::string, std::filesystem::path, std::less<>>& pages)
    : frames_(camera) {
    for (const auto& [name, picture] : pages) pageOfName_.emplace(name, tracker_.addPage(picture));
}

void CameraTrackingSource::beginFrame(float /*deltaTime*/) {
    if (!frames_.next(picture_)) picture_ = {};
    tracker_.track(picture_);
}

TrackingSlot CameraTrackingSource::targetSlot(std::string_view targetName) {
    if (const auto known = targetSlots_.find(targetName); known != targetSlots_.end())
        return known->second;
    const auto page = pageOfName_.find(targetName);
    pageOfSlot_.push_back(page == pageOfName_.end() ? kNoPage : page->second);
    const auto slot = static_cast<TrackingSlot>(pageOfSlot_.size() - 1);
    targetSlots_.emplace(std::string(targetName), slot);
    return slot;
}

TrackingStatus CameraTrackingSource::targetStatus(TrackingSlot target) const {
    const std::size_t page = pageOfSlot_.at(target);
    return page == kNoPage ? TrackingStatus::NotTracked : tracker_.sighting(page).status;
}

TrackingSlot CameraTrackingSource::buttonSlot(std::string_view buttonName) {
    const auto next = static_cast<TrackingSlot>(buttonSlots_.size());
    return buttonSlots_.try_emplace(std::string(buttonName), next).first->second;
}

}  // namespace arl
