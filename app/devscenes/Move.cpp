/*
 * Steps its object along a weave each frame and draws the step as a debug line from the old
 * position to the new, so that the segments join into one trace.
 */
#include "app/devscenes/Move.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/render/draw_list.h"

namespace arl::app {

namespace {
// The trace of the path: green, and kept long enough to show the whole weave.
constexpr glm::vec4 kTraceColour{0.0f, 1.0f, 0.0f, 1.0f};
constexpr float kTraceSeconds = 100.0f;
}  // namespace

void Move::Start() { vLastPos = transform().position(); }

void Move::Update() {
    Transform& t = transform();
    const float dt = engine().time().deltaTime;
    vLastPos = t.position();
    fTime += dt * CurveSpeed;
    const float s = std::sin(fTime);
    // The sine is added to x and taken from y, so their sum grows steadily while the weave swings
    // across the diagonal. With MoveSpeed 1, s 0.5 and dt 0.02, the step is 0.03 in x and 0.01 in
    // y.
    t.setPosition(t.position() + glm::vec3((MoveSpeed + s) * dt, (MoveSpeed - s) * dt, 0.0f));
    engine().draws().debugLine(vLastPos, t.position(), kTraceColour, kTraceSeconds);
}

void Move::describe(Reflector& r) {
    r("CurveSpeed", CurveSpeed);
    r("MoveSpeed", MoveSpeed);
    r.state("fTime", fTime);
    r.state("vLastPos", vLastPos);
}

}  // namespace arl::app
