#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace arl {

// The AR camera of an AR scene. While one is enabled the engine's tracker runs: this
// behaviour starts it, polls it each frame and hands it the application's pause and
// resume. The camera's focus mode is the tracker's camera device
// (engine().tracker().camera()).
class ArCamera final : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "ArCamera";

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace arl
