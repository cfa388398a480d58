#pragma once

#include <compare>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace arl::app {

// Looks around a model as the device tilts. Every frame the camera goes back to the pose
// it had before the first frame and swings about a pivot on the target by two angles
// taken from the average of the last few acceleration readings.
class GravityCamera : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "GravityCamera";

    Ref<SceneObject> target;
    glm::vec3 centerOffset{0.0f};  // from the target's position to the pivot, world axes
    float horizontalRange = 60.0f;
    float verticalRange = 30.0f;
    std::int32_t filterWindowSize = 5;  // readings averaged; at least 1

    // min when val compares below min; else max when it compares above max; else val.
    template <std::three_way_comparable T>
    static T Clamp(T val, T min, T max) {
        if ((val <=> min) < 0) return min;
        if ((val <=> max) > 0) return max;
        return val;
    }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void describe(Reflector& r) override;

private:
    void restPose();
    glm::vec2 averageReading() const;

    bool restPoseRecorded = false;
    glm::vec3 initialPosition{0.0f};
    glm::quat initialRotation = glm::identity<glm::quat>();
    // Oldest first; holds at most filterWindowSize + 1 readings, so once its storage is
    // that large no frame allocates.
    std::vector<glm::vec3> filter;
};

}  // namespace arl::app
