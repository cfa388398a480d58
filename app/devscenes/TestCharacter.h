#pragma once

#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/ui/joystick.h"

namespace arl::app {

// A character steered by an on-screen joystick relative to the main camera: pushing the
// stick up heads away from the camera, right to the camera's right. It turns towards that
// heading at `rotationSpeed` and, unless its animator applies root motion, runs there
// through its navigation agent at the agent's speed times the push. With root motion the
// stick only turns it and the animation moves it, through the agent. The animator's "x"
// parameter follows the length of the push.
class TestCharacter : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "TestCharacter";

    Ref<NavMeshAgent> _agent;
    float rotationSpeed = 10.0f;  // interpolation fraction per second
    Ref<Joystick> joystick;

    // Takes the animator's root-motion setting and logs it ("True" or "False").
    void CheckRootMotion();

    void Start() override;
    void Update() override;
    void OnAnimatorMove() override;
    void describe(Reflector& r) override;

private:
    // The heading for a push of the stick, relative to the main camera.
    glm::quat heading(glm::vec2 push) const;

    Ref<Animator> _animator;  // the one on the same object, from the first frame
    bool hasRootMotion = false;
};

}  // namespace arl::app
