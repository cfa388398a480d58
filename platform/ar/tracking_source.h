#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace arl {

struct Picture;

// How well a target is seen. A target counts as found while it is tracked in the camera
// image or its pose is kept from the surroundings after it left the picture.
enum class TrackingStatus : std::uint8_t { NotTracked, Tracked, Extended };

constexpr bool isFound(TrackingStatus status) { return status != TrackingStatus::NotTracked; }

// A name the tracker asks about every frame, resolved once by the source: asking by slot
// is a plain read.
using TrackingSlot = std::uint32_t;

// A target's or button's slot, and the name and source it was resolved for.
struct TrackingSlotCache {
    std::string name;
    TrackingSlot slot = 0;
    std::uint32_t source = 0;  // 0: not resolved yet
};

// Where the tracker learns what the camera sees. The tracker asks once per frame while it
// runs: beginFrame, then the status of every tracked target and the state of every
// virtual button, each by the slot its name was given. A camera tracker can take the
// scripted source's place without any behaviour noticing.
class TrackingSource {
public:
    virtual ~TrackingSource() = default;

    // The tracker starts (an AR camera came up) and stops (the last one went away).
    virtual void start() {}
    virtual void stop() {}
    // A new frame of the camera; a camera source reads and analyses its picture here.
    virtual void beginFrame(float /*deltaTime*/) {}

    // The slot of a name; the same name always gives the same slot.
    virtual TrackingSlot targetSlot(std::string_view targetName) = 0;
    virtual TrackingStatus targetStatus(TrackingSlot target) const = 0;
    virtual TrackingSlot buttonSlot(std::string_view buttonName) = 0;
    virtual bool isButtonPressed(TrackingSlot button) const = 0;

    // What a camera source's camera saw this frame, shown behind the AR scene in place of
    // the AR camera's still picture; none for a source without a camera.
    virtual std::shared_ptr<const Picture> cameraPicture() const { return nullptr; }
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

    TrackingSlot targetSlot(std::string_view targetName) override {
        return targets_.slotOf(targetName);
    }
    TrackingStatus targetStatus(TrackingSlot target) const override {
        return targets_.values[target];
    }
    TrackingSlot buttonSlot(std::string_view buttonName) override {
        return buttons_.slotOf(buttonName);
    }
    bool isButtonPressed(TrackingSlot button) const override { return buttons_.values[button]; }

private:
    // Values by slot; a name gets its slot, with the default value, when first named.
    template <class T>
    struct Named {
        std::map<std::string, TrackingSlot, std::less<>> slots;
        std::vector<T> values;

        TrackingSlot slotOf(std::string_view name) {
            if (auto it = slots.find(name); it != slots.end()) return it->second;
            const auto slot = static_cast<TrackingSlot>(values.size());
            slots.emplace(std::string(name), slot);
            values.push_back(T{});
            return slot;
        }
    };

    Named<TrackingStatus> targets_;
    Named<bool> buttons_;
};

}  // namespace arl
