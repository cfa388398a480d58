#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/time.h"
#include "platform/render/draw_list.h"
#include "platform/render/particle_system.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

class ParticleTest : public EngineTest {
protected:
    // Ten a second, each living one second.
    ParticleSystem& stream(bool playOnAwake = true) {
        SceneObject& o = object("Sparks");
        o.setActive(false);  // so the fields are set before it wakes
        auto& p = o.addComponent<ParticleSystem>();
        p.setEmissionRate(10.0f);
        p.setLifetime(1.0f);
        p.setPlayOnAwake(playOnAwake);
        o.setActive(true);
        return p;
    }
};

TEST_F(ParticleTest, TheCountFollowsEmissionAndLifetimeFromTheFrameTime) {
    ParticleSystem& p = stream();
    EXPECT_TRUE(p.isPlaying());
    frames(30);
    EXPECT_EQ(p.particleCount(), 5u);
    frames(30);
    EXPECT_EQ(p.particleCount(), 10u);
    frames(120);  // as many die as are born
    EXPECT_EQ(p.particleCount(), 10u);

    // The same second in other frame times, and half of it at half speed.
    ParticleSystem& q = object("Other").addComponent<ParticleSystem>();
    q.setEmissionRate(10.0f);
    q.setLifetime(1.0f);
    frames(20, 0.05f);
    EXPECT_EQ(q.particleCount(), 10u);
    engine.timeSettings().timeScale = 0.0f;
    frames(60);
    EXPECT_EQ(q.particleCount(), 10u);
}

TEST_F(ParticleTest, StopLetsTheLiveOnesDieClearRemovesThemAtOnce) {
    ParticleSystem& p = stream();
    frames(60);
    p.stop();
    EXPECT_FALSE(p.isPlaying());
    frames(30);
    EXPECT_EQ(p.particleCount(), 5u);
    frames(30);
    EXPECT_EQ(p.particleCount(), 0u);

    p.play();
    frames(30);
    p.clear();
    EXPECT_EQ(p.particleCount(), 0u);
    EXPECT_TRUE(p.isPlaying());  // clearing does not stop the emission
    frames(12);
    EXPECT_EQ(p.particleCount(), 2u);
}

TEST_F(ParticleTest, PlayOnAwakeOffWaitsForPlayAndMaxParticlesCapsTheCount) {
    ParticleSystem& p = stream(false);
    frames(30);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.particleCount(), 0u);
    p.setMaxParticles(3);
    p.play();
    frames(60);
    EXPECT_EQ(p.particleCount(), 3u);
}

TEST_F(ParticleTest, EachLiveParticleFliesFromTheEmitterWithinItsConeFadingOverItsLife) {
    ParticleSystem& p = stream();
    p.startSpeed = 2.0f;
    p.startSize = 0.2f;
    p.shapeAngle = 30.0f;
    p.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
    p.transform().setPosition({1, 2, 3});
    frames(30);
    std::vector<ParticleSprite> sprites;
    engine.draws().particles(sprites);
    ASSERT_EQ(sprites.size(), p.particleCount());
    for (const ParticleSprite& s : sprites) {
        const glm::vec3 flown = s.position - glm::vec3(1, 2, 3);
        // A particle's age is its share of its one-second life that its colour has lost.
        const float age = 1.0f - s.colour.w;
        EXPECT_NEAR(glm::length(flown), 2.0f * age, 1e-4f);
        EXPECT_GE(glm::dot(flown, glm::vec3(0, 1, 0)),
                  glm::length(flown) * std::cos(glm::radians(30.0f)) - 1e-4f)
            << "within the cone about the object's up axis";
        EXPECT_EQ(s.size, 0.2f);
        EXPECT_EQ(glm::vec3(s.colour), glm::vec3(1.0f, 0.5f, 0.0f));
    }
    EXPECT_NE(sprites[0].position, sprites[1].position) << "each its own direction";

    // The same particles in the same places, whoever asks; the system moves them with it.
    std::vector<ParticleSprite> again;
    p.transform().setPosition({1, 3, 3});
    engine.draws().particles(again);
    ASSERT_EQ(again.size(), sprites.size());
    for (std::size_t i = 0; i < sprites.size(); ++i)
        EXPECT_EQ(again[i].position, sprites[i].position + glm::vec3(0, 1, 0));

    p.setEnabled(false);
    engine.draws().particles(again);
    EXPECT_TRUE(again.empty()) << "a disabled system draws nothing";
}

TEST_F(ParticleTest, TheSeedChoosesTheDirectionsAndRunsRepeatThem) {
    const auto places = [this](std::int32_t seed) {
        SceneObject& o = object("Sparks");
        auto& p = o.addComponent<ParticleSystem>();
        p.randomSeed = seed;
        frames(12);
        std::vector<ParticleSprite> sprites;
        p.sprites(sprites);
        o.setActive(false);
        return sprites;
    };
    const auto first = places(7);
    const auto second = places(7);
    const auto other = places(8);
    // Two each: one a tenth of a second old, one born in the last step, still at the origin.
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(first[0].position, second[0].position);
    EXPECT_NE(first[0].position, other[0].position);
    EXPECT_EQ(first[1].position, glm::vec3(0.0f));
}

// A rate with a fraction carries what is not yet a whole particle over to later steps.
TEST_F(ParticleTest, AFractionalRateCarriesItsFractionOver) {
    ParticleSystem& p = stream();
    p.setEmissionRate(2.5f);
    p.setLifetime(10.0f);
    frames(1, 0.3f);
    EXPECT_EQ(p.particleCount(), 0u) << "three quarters of a particle";
    frames(3, 0.3f);
    EXPECT_EQ(p.particleCount(), 3u) << "2.5 a second for 1.2 s";
    frames(4, 0.3f);
    EXPECT_EQ(p.particleCount(), 6u);
}

}  // namespace
}  // namespace arl::testing
