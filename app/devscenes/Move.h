#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace arl::app {

// Drifts its object up and to the right along a wavy diagonal: each second it moves
// MoveSpeed along x and along y, plus and minus a sine weave of CurveSpeed radians per
// second, so over one weave period the weave cancels out.
class Move : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Move";

    float CurveSpeed = 5.0f;  // radians per second
    float MoveSpeed = 1.0f;   // units per second along each axis

    void Start() override;
    void Update() override;
    void describe(Reflector& r) override;

private:
    float fTime = 0.0f;        // the weave's phase
    glm::vec3 vLastPos{0.0f};  // the world position before this frame's step
};

}  // namespace arl::app
