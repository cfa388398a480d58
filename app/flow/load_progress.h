#pragma once

#include "platform/scenes/scene_manager.h"
#include "platform/ui/image.h"

namespace arl::app {

// The engine's progress for a load that waits only for the switch.
inline constexpr float kLoadReady = 0.9f;

// The progress rule of scene loading: a bar shows progress / 0.9, and is set full once
// the load reaches 0.9. True when the bar has been set full.
inline bool showLoadProgress(const SceneOperation& operation, Image& bar) {
    const float progress = operation.progress();
    if (progress >= kLoadReady) {
        bar.setFillAmount(1.0f);
        return true;
    }
    bar.setFillAmount(progress / kLoadReady);
    return false;
}

}  // namespace arl::app
