#include "platform/render/particle_system.h"

#include <cmath>

#include "platform/core/step_list.h"
#include "platform/loop/engine.h"

namespace arl {

namespace {
// A lifetime or a whole particle reached within this counts as reached, so summed frame
// times that fall short only by rounding do not put a step off.
constexpr double kTolerance = 1e-6;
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

void ParticleSystem::OnEnable() { engine().particleSystems().add(*this); }

void ParticleSystem::OnDisable() { engine().particleSystems().remove(*this); }

void ParticleSystem::describe(Reflector& r) {
    r("emissionRate", emissionRate_, Domain::notNegative());
    r("lifetime", lifetime_, Domain::notNegative());
    r("maxParticles", maxParticles_, Domain::notNegative());
    r("playOnAwake", playOnAwake_);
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
    batches_.push_back({clock_, born});
    count_ += born;
}

}  // namespace arl
