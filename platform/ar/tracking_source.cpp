/*
 * Lets a script set states by name; slotOf makes a slot for a new name, so a state can be set
 * before the tracker asks.
 */
#include "platform/ar/tracking_source.h"

namespace arl {

void ScriptedTrackingSource::setTargetStatus(std::string_view targetName, TrackingStatus status) {
    targets_.values[targets_.slotOf(targetName)] = status;
}

void ScriptedTrackingSource::pressButton(std::string_view buttonName) {
    buttons_.values[buttons_.slotOf(buttonName)] = true;
}

void ScriptedTrackingSource::releaseButton(std::string_view buttonName) {
    buttons_.values[buttons_.slotOf(buttonName)] = false;
}

}  // namespace arl
