#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace arl::app {

// A liquid thermometer: its mercury column rises in zones tagged "hot", falls in zones
// tagged "cold" and drifts back to room level once it leaves them. It learns where it is
// only from the trigger notifications of the colliders on its object.
class Thermometer : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Thermometer";

    // The column; its local scale is rewritten as (1, level, 1).
    Ref<SceneObject> mercry;

    void Start() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void describe(Reflector& r) override;

private:
    // Each routine keeps the level it was started from.
    Routine Cold(float startLevel);
    Routine Hot(float startLevel);
    Routine ambient(float startLevel);
    Routine approach(float startLevel, float target);
    float columnLevel() const;
    void showLevel(float level);

    // The scale written to the column: x and z stay 1, y takes each new level.
    glm::vec3 offset{0.0f};
    // The blend of the zone routines: 0.01 out of a zone, growing by 0.1 a second in one.
    float time = 0.0f;
    // In a tagged zone.
    bool temp = false;
    // The column's level at the last stay or exit.
    float yt = 0.0f;
};

}  // namespace arl::app
