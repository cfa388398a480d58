#pragma once

#include <cstdint>

namespace arl {

// The engine's clock. Headless, time is whatever the frames say it is.
struct Time {
    float deltaTime = 0.0f;          // scaled seconds of this frame
    float unscaledDeltaTime = 0.0f;  // seconds of this frame before the time scale
    double time = 0.0;               // scaled seconds since start
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    // Fixed steps never catch up on more than this much time in one frame, so one long
    // frame does not turn into thousands of physics steps.
    float maximumFixedCatchUp = 1.0f / 3.0f;
    std::uint64_t frameCount = 0;  // frames begun, 1 in the first
};

// The moments of one frame, in their order. Routines remember in which moment they
// began to wait, so "the end of this frame" and "the next frame" are told apart.
enum class FramePhase : std::uint8_t {
    Idle,
    Clock,
    ApplicationNotifications,
    Input,
    SceneLoading,
    Start,
    FixedUpdate,
    Update,
    Routines,
    Packages,
    LateUpdate,
    Rendering,
    EndOfFrame,
    Destroy,
};

}  // namespace arl
