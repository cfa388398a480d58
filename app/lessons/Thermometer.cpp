#include "app/lessons/Thermometer.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/physics/collider.h"

namespace arl::app {

namespace {

// Levels are vertical scales of the column, not temperatures.
constexpr float kColdLevel = 0.4f;
constexpr float kHotLevel = 0.98f;
constexpr float kRoomLevel = 0.7f;
// Per second: the zone blend grows, and the drift to room level advances, by a tenth.
constexpr float kRate = 0.1f;
constexpr float kOutOfZoneBlend = 0.01f;

float lerpClamped(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void Thermometer::Start() { offset = {1.0f, 0.0f, 1.0f}; }

void Thermometer::Update() {
    if (temp)
        time = time + engine().time().deltaTime * kRate;
    else
        time = kOutOfZoneBlend;
}

// Every physics step a new routine starts from the column's current level, so the level
// closes the fraction `time` of what is left to the target each step.
void Thermometer::OnTriggerStay(Collider& other) {
    const SceneObject& zone = other.object();
    if (zone.compareTag("cold")) {
        temp = true;
        yt = columnLevel();
        startRoutine(Cold(yt));
    } else if (zone.compareTag("hot")) {
        yt = columnLevel();
        startRoutine(Hot(yt));
        temp = true;
    }
}

// Any collider leaving, tagged or not, starts the drift back to room level.
void Thermometer::OnTriggerExit(Collider& /*other*/) {
    temp = false;
    yt = columnLevel();
    startRoutine(ambient(yt));
}

Routine Thermometer::Cold(float startLevel) { return approach(startLevel, kColdLevel); }

Routine Thermometer::Hot(float startLevel) { return approach(startLevel, kHotLevel); }

Routine Thermometer::approach(float startLevel, float target) {
    showLevel(lerpClamped(startLevel, target, time));
    co_await nextFrame();
}

// Linear in frame time over about ten seconds; it stops at its next step once the
// thermometer is in a zone again, and it never snaps to room level: the last level is the
// one for the last progress not above 1.
Routine Thermometer::ambient(float startLevel) {
    float t = 0.0f;
    while (t <= 1.0f && !temp) {
        showLevel(lerpClamped(startLevel, kRoomLevel, t));
        t = t + engine().time().deltaTime * kRate;
        co_await endOfFrame();
    }
    co_await nextFrame();
}

float Thermometer::columnLevel() const { return mercry->transform().localScale().y; }

void Thermometer::showLevel(float level) {
    offset.y = level;
    mercry->transform().setLocalScale(offset);
}

void Thermometer::describe(Reflector& r) {
    r("mercry", mercry);
    r.state("offset", offset);
    r.state("time", time);
    r.state("temp", temp);
    r.state("yt", yt);
}

}  // namespace arl::app
