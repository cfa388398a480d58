#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace arl {

struct ParticleSprite;

// Emits particles while it plays, each living `lifetime` seconds. Headless, a particle is
// its age and its number: the count follows from the scaled frame time alone, so runs
// repeat exactly. The engine advances every enabled system once per frame, after the
// animators; a disabled one holds still.
//
// Where a particle is follows from the same two: it leaves the system's origin at its
// birth along a direction drawn from its number and `randomSeed`, within a cone of
// `shapeAngle` degrees about the object's up axis, at `startSpeed` units a second, and
// moves with the object (its place is in the object's space). It is drawn a square of
// `startSize` in `startColor`, fading to transparent over its life.
class ParticleSystem : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "ParticleSystem";
    // The most particles a system keeps alive: a picture draws each one, six vertices for
    // every camera, so the count bounds what a picture costs.
    static constexpr std::int32_t kMaxParticles = 100000;

    float emissionRate() const { return emissionRate_; }
    void setEmissionRate(float perSecond) { emissionRate_ = std::max(perSecond, 0.0f); }
    float lifetime() const { return lifetime_; }
    void setLifetime(float seconds) { lifetime_ = std::max(seconds, 0.0f); }
    std::int32_t maxParticles() const { return maxParticles_; }
    void setMaxParticles(std::int32_t count) {
        maxParticles_ = std::clamp(count, 0, kMaxParticles);
    }
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool value) { playOnAwake_ = value; }

    float startSpeed = 1.0f;  // units a second
    float startSize = 0.1f;   // units
    glm::vec4 startColor{1.0f, 0.9f, 0.4f, 1.0f};
    float shapeAngle = 25.0f;  // degrees from the object's up axis
    std::int32_t randomSeed = 0;

    // Starts emitting; already playing, it goes on as it was.
    void play();
    // Stops emitting; the live particles live out their lifetime.
    void stop() { playing_ = false; }
    // Removes the live particles; a playing system goes on emitting.
    void clear();
    bool isPlaying() const { return playing_; }
    std::size_t particleCount() const { return count_; }
    // Appends the live particles, oldest first, in world space.
    void sprites(std::vector<ParticleSprite>& out) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void describe(Reflector& r) override;

    // One frame of `deltaTime` scaled seconds; the engine calls it.
    void advance(float deltaTime);

private:
    void age();
    void emit(float deltaTime);

    float emissionRate_ = 10.0f;
    float lifetime_ = 5.0f;
    std::int32_t maxParticles_ = 1000;
    bool playOnAwake_ = true;

    // Particles born in one step die together: one batch per step, oldest first. The
    // list is a queue over a vector whose room is kept, so a steady stream allocates nothing.
    struct Batch {
        double birth;
        std::size_t count;
        std::uint64_t firstNumber;  // the particles' numbers run on from it
    };

    bool playing_ = false;
    double clock_ = 0.0;  // scaled seconds this system has been advanced
    double owed_ = 0.0;   // emission due but not yet a whole particle
    std::vector<Batch> batches_;
    std::size_t oldest_ = 0;  // the first live batch
    std::size_t count_ = 0;
    std::uint64_t born_ = 0;  // particles ever born: the next one's number
};

}  // namespace arl
