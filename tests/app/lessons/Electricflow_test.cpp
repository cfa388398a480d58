/*
 * Checks a switch that lights a lamp after a delay. Each call to SwitchLight() flips the switch:
 * closing starts the sparks, hides the hint and starts a routine that counts frame time, and the
 * lamp, coil and bulb sound come on when that routine finishes. Opening undoes this at once, while
 * a waiting routine ends at its next step. The tests step quarter-second frames, which add up
 * without rounding, so the limit of 6 s can be hit exactly.
 */
#include <gtest/gtest.h>

#include "app/lessons/Electricflow.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/material.h"
#include "support/animator_fixture.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using app::Electricflow;

// Frames of a quarter second: 24 of them are exactly 6 s of frame time.
constexpr float kQuarter = 0.25f;

constexpr std::string_view kSwitch = R"({"kind": "AnimatorController",
  "parameters": {"Switch": {"type": "bool"}},
  "states": [
    {"name": "Open", "transitions": [{"to": "Closed", "conditions": [{"parameter": "Switch", "is": "true"}]}]},
    {"name": "Closed", "transitions": [{"to": "Open", "conditions": [{"parameter": "Switch", "is": "false"}]}]}
  ]})";

class ElectricflowTest : public EngineTest {
protected:
    ElectricflowTest() {
        // Built inactive, so sources and particles wake as the scene authors them.
        SceneObject& circuit = object("Circuit");
        circuit.setActive(false);
        coil = &object("Coil", &circuit).addComponent<MeshRenderer>();
        coil->setSharedMaterial(&copper);
        lamp = &object("Lamp", &circuit).addComponent<MeshRenderer>();
        lamp->setSharedMaterial(&glass);
        hint = &object("Hint", &circuit);
        hint->transform().setLocalScale(glm::vec3(0.05f));
        sparks = &object("Sparks", &circuit).addComponent<ParticleSystem>();
        sparks->setPlayOnAwake(false);
        sparks->setEmissionRate(20.0f);
        switchAnimator = &addAnimator(object("Switch", &circuit), readController(engine, kSwitch));
        click = &source("Click", circuit, clickClip);
        bulb = &source("Bulb", circuit, humClip);

        // The references are filled in while the circuit is still inactive, so they are set before
        // it is switched on and its first frame runs.
        flow = &circuit.addComponent<Electricflow>();
        flow->coil = coil;
        flow->Lamp = lamp;
        flow->hint = hint;
        flow->particleSystem = sparks;
        flow->switchBtn = switchAnimator;
        flow->soundSwitch = click;
        flow->LighBulb_audio = bulb;
        circuit.setActive(true);
        // This frame already moves the hint's pulse on by 0.25 s, so a test body starts halfway
        // through the first leg: 0.05 + 0.02 / 2 = 0.06.
        frames(1, kQuarter);
    }

    AudioSource& source(std::string name, SceneObject& parent, AudioClip& clip) {
        auto& s = object(std::move(name), &parent).addComponent<AudioSource>();
        s.setPlayOnAwake(false);
        s.setClip(&clip);
        return s;
    }
    bool glowing(MeshRenderer* r) const {
        return r->renderedMaterial()->isKeywordEnabled("_EMISSION");
    }
    // lit() and dark() are not opposites: each needs coil, lamp and sound to agree, so a half-lit
    // circuit fails both.
    bool lit() const { return glowing(coil) && glowing(lamp) && bulb->isPlaying(); }
    bool dark() const { return !glowing(coil) && !glowing(lamp) && !bulb->isPlaying(); }

    Material copper{"Copper"};
    Material glass{"Glass"};
    AudioClip clickClip{"click", 0.2};
    // At 60 s the hum outlasts the longest test, so a silent bulb means that it was stopped or not
    // started, not that the clip ran out.
    AudioClip humClip{"hum", 60.0};
    MeshRenderer* coil = nullptr;
    MeshRenderer* lamp = nullptr;
    SceneObject* hint = nullptr;
    ParticleSystem* sparks = nullptr;
    Animator* switchAnimator = nullptr;
    AudioSource* click = nullptr;
    AudioSource* bulb = nullptr;
    Electricflow* flow = nullptr;
};

TEST_F(ElectricflowTest, TheHintPulsesFromTheFirstFrame) {
    // In-out cubic is halfway at half the leg: 0.05 to 0.07 in 0.5 s, then back.
    EXPECT_NEAR(hint->transform().localScale().x, 0.06f, 1e-6f);
    frames(1, kQuarter);
    EXPECT_NEAR(hint->transform().localScale().x, 0.07f, 1e-6f);
    frames(2, kQuarter);
    EXPECT_NEAR(hint->transform().localScale().x, 0.05f, 1e-6f);
}

TEST_F(ElectricflowTest, ClosingLightsTheLampOnceMoreThanSixSecondsHavePassed) {
    flow->SwitchLight();
    EXPECT_TRUE(switchAnimator->getBool("Switch"));
    EXPECT_TRUE(click->isPlaying());
    EXPECT_TRUE(sparks->isPlaying());
    EXPECT_FALSE(hint->activeSelf());
    // The limit is strict: 24 * 0.25 = 6.0 does not light the lamp, and the next frame, at 6.25 s,
    // does.
    frames(24, kQuarter);  // exactly 6 s: not yet
    EXPECT_TRUE(dark());
    frames(1, kQuarter);
    EXPECT_TRUE(lit());
    EXPECT_FALSE(copper.isKeywordEnabled("_EMISSION"));  // the shared materials stay dark
    EXPECT_FALSE(glass.isKeywordEnabled("_EMISSION"));
    EXPECT_EQ(flow->runningRoutineCount(), 0);
}

TEST_F(ElectricflowTest, OpeningWithinSixSecondsLeavesItDarkAndShowsTheHintAgain) {
    flow->SwitchLight();
    frames(10, kQuarter);
    EXPECT_GT(sparks->particleCount(), 0u);
    flow->SwitchLight();
    EXPECT_FALSE(switchAnimator->getBool("Switch"));
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_EQ(sparks->particleCount(), 0u);
    EXPECT_TRUE(hint->activeSelf());
    frames(1, kQuarter);
    EXPECT_EQ(flow->runningRoutineCount(), 0);  // ended at its next step
    // With these frames 10.25 s have passed since the closing, well beyond the moment at which a
    // routine still waiting would have lit the lamp.
    frames(30, kQuarter);
    EXPECT_TRUE(dark());
}

TEST_F(ElectricflowTest, OpeningAfterTheLampLitPutsBothOutAndStopsTheBulbAtOnce) {
    flow->SwitchLight();
    frames(25, kQuarter);
    ASSERT_TRUE(lit());
    flow->SwitchLight();
    EXPECT_TRUE(dark());
    // The click lasts 0.2 s, less than one frame, so the one from the closing is long over and
    // this one belongs to the opening.
    EXPECT_TRUE(click->isPlaying());
}

// A waiting routine looks at the switch only when it is stepped. Opening and closing again between
// two frames therefore goes unnoticed by the first routine, and a second one joins it. They light
// the lamp at frames 25 and 33, each 25 frames after its own closing.
TEST_F(ElectricflowTest, CloseOpenCloseBetweenTwoFramesLightsFromEachClosing) {
    flow->SwitchLight();
    frames(8, kQuarter);  // 2 s after the first closing
    flow->SwitchLight();
    flow->SwitchLight();
    EXPECT_EQ(flow->runningRoutineCount(), 2);
    frames(17, kQuarter);  // 6.25 s after the first closing: its routine kept counting
    ASSERT_TRUE(lit());
    // Put out by hand, the lamp shows the second routine lighting it again.
    lamp->material().disableKeyword("_EMISSION");
    // These bring the second routine to 24 frames, exactly 6 s, so the lamp must still be out.
    frames(7, kQuarter);
    EXPECT_FALSE(glowing(lamp));
    const double hummed = bulb->time();
    frames(1, kQuarter);  // 6.25 s after the second closing
    EXPECT_TRUE(glowing(lamp));
    EXPECT_LT(bulb->time(), hummed);  // the bulb sound started again
    EXPECT_EQ(flow->runningRoutineCount(), 0);
}

}  // namespace
}  // namespace arl::testing
