#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace arl {

// How well a target is seen. A target counts as found while it is tracked in the camera
// image or its pose is kept from the surroundings after it left the picture.
enum class TrackingStatus : std::uint8_t { NotTracked, Tracked, Extended };

constexpr bool isFound(TrackingStatus status) { return status != TrackingStatus::NotTracked; }

// Where the tracker learns what the camera sees. The tracker asks once per frame while it
// runs: beginFrame, then the status of every tracked target and the state of every
// virtual button, by name. A camera tracker can take the scripted source's place
// without any behaviour noticing.
class TrackingSource {
public:
    virtual ~TrackingSource() = default;

    // The tracker starts (an AR camera came up) and stops (the last one went away).
    virtual void start() {}
    virtual void stop() {}
    // A new frame of the camera; a camera source reads and analyses its picture here.
    virtual void beginFrame(float /*deltaTime*/) {}

    virtual TrackingStatus targetStatus(std::string_view targetName) const = 0;
    virtual bool isButtonPressed(std::string_view buttonName) const = 0;
};

// A source that tests and scripts drive: targets and virtual buttons are in whatever
// state they were last set to. The tracker sees the state at its next frame, so a change
// undone before that frame is never seen.
class ScriptedTrackingSource final : public TrackingSource {
public:
    void setTargetStatus(std::string_view targetName, TrackingStatus status);
    void findTarget(std::string_view targetName) {
        setTargetStatus(targetName, TrackingStatus::Tracked);
    }
    void loseTarget(std::string_view targetName) {
        setTargetStatus(targetName, TrackingStatus::NotTracked);
    }
    void pressButton(std::string_view buttonName);
    void releaseButton(std::string_view buttonName);

    TrackingStatus targetStatus(std::string_view targetName) const override;
    bool isButtonPressed(std::string_view buttonName) const override;

private:
    std::map<std::string, TrackingStatus, std::less<>> targets_;
    std::set<std::string, std::less<>> pressed_;
};

}  // namespace arl
