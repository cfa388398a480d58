#include "platform/ar/tracking_source.h"

namespace arl {

void ScriptedTrackingSource::setTargetStatus(std::string_view targetName, TrackingStatus status) {
    if (auto it = targets_.find(targetName); it != targets_.end())
        it->second = status;
    else
        targets_.emplace(std::string(targetName), status);
}

void ScriptedTrackingSource::pressButton(std::string_view buttonName) {
    if (!pressed_.contains(buttonName)) pressed_.emplace(buttonName);
}

void ScriptedTrackingSource::releaseButton(std::string_view buttonName) {
    if (auto it = pressed_.find(buttonName); it != pressed_.end()) pressed_.erase(it);
}

TrackingStatus ScriptedTrackingSource::targetStatus(std::string_view targetName) const {
    auto it = targets_.find(targetName);
    return it == targets_.end() ? TrackingStatus::NotTracked : it->second;
}

bool ScriptedTrackingSource::isButtonPressed(std::string_view buttonName) const {
    return pressed_.contains(buttonName);
}

}  // namespace arl
