#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/component.h"
#include "platform/device/application.h"

namespace arl::app {

// Sets up an AR scene when it is created: fixes the screen orientation, removes the
// scene object "ChildTargets", and asks for continuous auto-focus once the AR engine has
// started.
class SceneOrientation : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "SceneOrientation";

    // The screen orientation the scene asks for, by its number (ScreenOrientation).
    std::int32_t orientation = static_cast<std::int32_t>(ScreenOrientation::Portrait);

    void Awake() override;
    void describe(Reflector& r) override;

private:
    void OnTrackerStarted();
};

}  // namespace arl::app
