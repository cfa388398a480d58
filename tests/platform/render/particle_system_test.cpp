#include <gtest/gtest.h>

#include "platform/core/time.h"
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

}  // namespace
}  // namespace arl::testing
