#include "platform/render/particle_system.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/scene_object.h"
#include "platform/core/step_list.h"
#include "platform/core/transform.h"
#include "platform/loop/engine.h"
#include "platform/render/draw_list.h"

namespace arl {

namespace {
// A lifetime or a whole particle reached within this counts as reached, so summed frame
// times that fall short only by rounding do not put a step off.
constexpr double kTolerance = 1e-6;

// Two numbers in [0, 1) drawn from a particle's number and the seed: the same particle
// always gets the same ones.
glm::vec2 draw(std::uint64_t number, std::int32_t seed) {
    std::uint64_t z = number + (static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) << 32);
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    constexpr double kScale = 1.0 / 4294967296.0;
    return {static_cast<float>(static_cast<double>(z >> 32) * kScale),
            static_cast<float>(static_cast<double>(z & 0xffffffffULL) * kScale)};
}

// A direction spread evenly over the cap of `angle` degrees about +y.
glm::vec3 coneDirection(glm::vec2 u, float angle) {
    const float cosTheta = 1.0f - u.x * (1.0f - std::cos(glm::radians(angle)));
    const float sinTheta = std::sqrt(std::max(1.0f - cosTheta * cosTheta, 0.0f));
    const float phi = 2.0f * std::numbers::pi_v<float> * u.y;
    return {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
}

}  // namespace

void ParticleSystem::play() {
    if (playing_) return;
    playing_ = true;
    owed_ = 0.0;
}

void ParticleSystem::clear() {
    batches_.clear();
    oldest_ = 0;
    count_ = 0;
}

void ParticleSystem::Awake() {
    if (playOnAwake_) play();
}

void ParticleSystem::OnEnable() {
    engine().particleSystems().add(*this);
    engine().draws().addParticleSystem(*this);
}

void ParticleSystem::OnDisable() {
    engine().particleSystems().remove(*this);
    engine().draws().removeParticleSystem(*this);
}

void ParticleSystem::sprites(std::vector<ParticleSprite>& out) const {
    const glm::mat4 toWorld = transform().localToWorldMatrix();
    for (std::size_t b = oldest_; b < batches_.size(); ++b) {
        const Batch& batch = batches_[b];
        const auto age = static_cast<float>(clock_ - batch.birth);
        const float fade = lifetime_ > 0.0f ? std::clamp(1.0f - age / lifetime_, 0.0f, 1.0f) : 0.0f;
        const glm::vec4 colour(glm::vec3(startColor), startColor.w * fade);
        for (std::size_t k = 0; k < batch.count; ++k) {
            const glm::vec3 dir =
                coneDirection(draw(batch.firstNumber + k, randomSeed), shapeAngle);
            const glm::vec3 local = dir * (startSpeed * age);
            out.push_back({glm::vec3(toWorld * glm::vec4(local, 1.0f)), startSize, colour});
        }
    }
}

void ParticleSystem::describe(Reflector& r) {
    r("emissionRate", emissionRate_, Domain::notNegative());
    r("lifetime", lifetime_, Domain::notNegative());
    r("maxParticles", maxParticles_, Domain::between(0, kMaxParticles));
    r("playOnAwake", playOnAwake_);
    r("startSpeed", startSpeed, Domain::notNegative());
    r("startSize", startSize, Domain::notNegative());
    r("startColor", startColor);
    r("shapeAngle", shapeAngle, Domain::between(0.0, 180.0));
    r("randomSeed", randomSeed);
    r.state("playing", [this] { return isPlaying(); });
    r.state("particleCount", [this] { return static_cast<std::int32_t>(particleCount()); });
}

// The old particles die first, then this step's are born, at the step's end.
void ParticleSystem::advance(float deltaTime) {
    clock_ += deltaTime;
    age();
    if (playing_) emit(deltaTime);
}

void ParticleSystem::age() {
    while (oldest_ < batches_.size() &&
           clock_ - batches_[oldest_].birth + kTolerance >= lifetime_) {
        count_ -= batches_[oldest_].count;
        ++oldest_;
    }
    if (oldest_ * 2 < batches_.size()) return;
    batches_.erase(batches_.begin(), batches_.begin() + static_cast<std::ptrdiff_t>(oldest_));
    oldest_ = 0;
}

// Emission beyond the room left under maxParticles is lost, not kept for later.
void ParticleSystem::emit(float deltaTime) {
    owed_ += static_cast<double>(emissionRate_) * deltaTime;
    const double whole = std::floor(owed_ + kTolerance);
    if (whole < 1.0) return;
    owed_ = std::max(owed_ - whole, 0.0);
    const auto most = static_cast<std::size_t>(std::max(maxParticles_, 0));
    const std::size_t room = most > count_ ? most - count_ : 0;
    const auto born = static_cast<std::size_t>(std::min(whole, static_cast<double>(room)));
    if (born == 0) return;
    batches_.push_back({clock_, born, born_});
    count_ += born;
    born_ += born;
}

}  // namespace arl
