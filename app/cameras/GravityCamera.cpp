#include "app/cameras/GravityCamera.h"

#include <algorithm>

#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/loop/engine.h"

namespace arl::app {

void GravityCamera::Start() {
    restPoseRecorded = true;
    initialPosition = transform().position();
    initialRotation = transform().rotation();
    filter.clear();
    filter.reserve(static_cast<std::size_t>(std::max(filterWindowSize, 1)) + 1);
}

void GravityCamera::Update() {
    restPose();
    filter.push_back(engine().input().acceleration());
    // One reading leaves per frame at most, so a smaller window shrinks the queue slowly.
    // A window below 1 is an authoring fault (`arlessons check` reports it); the newest
    // reading stays so the average is still a number.
    if (filter.size() > static_cast<std::size_t>(std::max(filterWindowSize, 1)))
        filter.erase(filter.begin());

    const glm::vec2 a = averageReading();
    const float h = Clamp(horizontalRange * -a.x, -horizontalRange, horizontalRange);
    const float v = Clamp(verticalRange * ((a.y + 0.5f) * 2.0f), -verticalRange, verticalRange);
    Transform& t = transform();
    t.rotateAround(target->transform().position() + centerOffset, kUp, h);
    t.rotateAround(target->transform().position() + centerOffset, kRight, v);
}

// Before the first frame there is no rest pose to go back to: the object stays put.
void GravityCamera::OnDisable() {
    if (restPoseRecorded) restPose();
}

void GravityCamera::restPose() {
    transform().setPosition(initialPosition);
    transform().setRotation(initialRotation);
}

glm::vec2 GravityCamera::averageReading() const {
    glm::vec2 sum{0.0f};
    for (const glm::vec3& reading : filter) sum += glm::vec2(reading);
    return sum / static_cast<float>(filter.size());
}

void GravityCamera::describe(Reflector& r) {
    r("target", target);
    r("centerOffset", centerOffset);
    r("horizontalRange", horizontalRange);
    r("verticalRange", verticalRange);
    r("filterWindowSize", filterWindowSize);
    r.state("initialPosition", initialPosition);
    r.state("initialRotation", initialRotation);
}

}  // namespace arl::app
