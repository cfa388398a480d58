/*
 * The number of touches picks the gesture: one finger looks around and may fly, two pan and zoom,
 * and any other count gives no motion. Only flight carries over between frames, through Moving, so
 * the mode has to be asked every frame to notice the fingers lifting.
 */
#include "app/cameras/MobileCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace arl::app {

namespace {

// Zero counts as moving the positive way.
float sgn(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
float sign0(float u) { return u > 0.0f ? 1.0f : u < 0.0f ? -1.0f : 0.0f; }

// The part of the two fingers' movement along one axis that they share: nothing unless
// both moved the same way.
float commonMovement(float a, float b) {
    // The signs sum to 2, 0 or -2, which sign0 brings back to 1, 0 or -1. Movements of 3 and 5
    // share 3, -3 and -5 share -3, and 3 and -5 share 0.
    return sign0(sgn(a) + sgn(b)) * std::min(std::abs(a), std::abs(b));
}

}  // namespace

bool MobileCamera::CycleCamera(const Input& input) const {
    const auto& touches = input.touches();
    const auto landed = std::count_if(touches.begin(), touches.end(),
                                      [](const Touch& t) { return t.phase == TouchPhase::Began; });
    // All three touches must begin in the same frame; fingers landing over several frames do not
    // count.
    return landed == 3;
}

CameraMotion MobileCamera::CalculateNextTransform(const Input& input, float deltaTime,
                                                  glm::vec3 right, glm::vec3 up,
                                                  glm::vec3 forward) {
    switch (input.touchCount()) {
        case 1: return oneFinger(input.touch(0), deltaTime, right, forward);
        case 2: return twoFingers(input.touch(0), input.touch(1), right, up, forward);
        // Two fingers leave Moving as it is, so flight resumes when one of them lifts.
        default: Moving = false; return {};
    }
}

CameraMotion MobileCamera::oneFinger(const Touch& touch, float deltaTime, glm::vec3 right,
                                     glm::vec3 forward) {
    const glm::vec2 d = touch.deltaPosition;
    CameraMotion motion;
    motion.rotation =
        angleAxis(d.x * Camera.LookSpeed, kUp) * angleAxis(-d.y * Camera.LookSpeed, right);
    // Once latched by the second tap of a double tap, flight lasts while a finger stays.
    if (!Moving) Moving = touch.tapCount == 2;
    if (Moving) motion.translation = forward * Camera.MoveSpeed * deltaTime;
    return motion;
}

CameraMotion MobileCamera::twoFingers(const Touch& a, const Touch& b, glm::vec3 right, glm::vec3 up,
                                      glm::vec3 forward) const {
    const glm::vec2 da = a.deltaPosition, db = b.deltaPosition;
    const float panX = commonMovement(da.x, db.x);
    const float panY = commonMovement(da.y, db.y);
    // Taking each delta off its position gives where the finger was a frame ago.
    const float prevDist = glm::length((a.position - da) - (b.position - db));
    const float curDist = glm::length(a.position - b.position);
    CameraMotion motion;
    // Fingers spreading from 100 to 120 apart give -20, and the minus sign turns that into a move
    // forward. Deltas already cover one frame, so no frame time is applied.
    motion.translation =
        (right * panX + up * panY) * PanSpeed - forward * (prevDist - curDist) * ZoomSpeed;
    return motion;
}

}  // namespace arl::app
