#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine_object.h"
#include "platform/core/reflection.h"

namespace arl {
class Input;
}

namespace arl::app {

// The speeds every camera mode carries, stored by value inside each mode asset. No
// defaults of their own: both are 0 until the content sets them.
struct CommonCamera {
    static constexpr std::string_view kRecordName = "CommonCamera";

    float MoveSpeed = 0.0f;  // world units per second
    float LookSpeed = 0.0f;  // degrees per unit of pointer or finger movement

    void describe(Reflector& r) {
        r("MoveSpeed", MoveSpeed);
        r("LookSpeed", LookSpeed);
    }
};

// One frame's motion of the viewer camera: a turn to put before its local rotation and a
// move in world axes.
struct CameraMotion {
    glm::quat rotation = glm::identity<glm::quat>();
    glm::vec3 translation{0.0f};
};

// What a camera mode does for CamController: read one frame of input into a motion and
// say when the user asked for the next camera. Modes are assets, shared by every
// controller that refers to them, so they take the input and the frame time as given.
class CameraMode : public EngineObject {
public:
    static constexpr std::string_view kTypeName = "CameraMode";

    CommonCamera Camera;

    // What a camera-mode asset file sets: {"Camera": {"MoveSpeed": 3, "LookSpeed": 2}}.
    void describe(Reflector& r) { r("Camera", Camera); }

    // True when the user asked, in this frame, for the next camera.
    virtual bool CycleCamera(const Input& input) const = 0;
    // The motion for the controller's object, given its world axes.
    virtual CameraMotion CalculateNextTransform(const Input& input, float deltaTime,
                                                glm::vec3 right, glm::vec3 up,
                                                glm::vec3 forward) = 0;
};

}  // namespace arl::app
