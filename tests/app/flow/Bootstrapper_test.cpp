#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/flow/Bootstrapper.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using app::Bootstrapper;

struct StartupCase {
    const char* name;
    int loadFrames;  // pacing of "Scene1"
    float frameTime;
    float loadingSpeed;
    float authoredFill;
    float fillAtRelease;  // the mask on the frame the hold is released
    int switchFrame;      // the frame in which "Scene1" goes live
};

// The start-up scene holds the loader and its mask; "Scene1" is paced as the case says.
class StartupLoader : public ::testing::TestWithParam<StartupCase> {
protected:
    void build(const StartupCase& c) {
        engine.log().keepInMemory();
        engine.scenes().addToBuild(
            "Startup",
            [this, c](Scene& s, std::string&) {
                mask = &s.createObject("Mask").addComponent<Image>();
                mask->setFillAmount(c.authoredFill);
                auto& loader = s.createObject("Loader").addComponent<Bootstrapper>();
                loader.loadingMask = *mask;
                loader.loadingSpeed = c.loadingSpeed;
                return true;
            },
            1);
        engine.scenes().addToBuild("Scene1", nullptr, c.loadFrames);
        engine.scenes().sceneLoaded.add([this](Scene& s, LoadSceneMode) {
            if (s.name() == "Scene1") switchFrame = static_cast<int>(engine.time().frameCount);
        });
        engine.scenes().openFirstScene(0);
    }

    Engine engine;
    Image* mask = nullptr;
    int switchFrame = 0;
};

TEST_P(StartupLoader, MaskFollowsTheLoadAndTheSwitchComesAtNinetyPercent) {
    const StartupCase& c = GetParam();
    build(c);
    Ref<Image> maskRef = *mask;
    float lastFill = mask->fillAmount();
    while (switchFrame == 0 && engine.time().frameCount < 100) {
        lastFill = maskRef->fillAmount();
        engine.step(c.frameTime);
    }
    EXPECT_EQ(switchFrame, c.switchFrame);
    EXPECT_NEAR(lastFill, c.fillAtRelease, 1e-6);
    EXPECT_FALSE(maskRef.isSet());  // the start-up scene went away with the switch
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Scene1");
}

// At 60 fps and speed 0.5 the mask closes 1/120 of the gap each frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupLoader,
    ::testing::Values(
        // Targets 0, 1/3, 2/3, 1 on frames 1 to 4: far from full when the switch comes.
        StartupCase{"ThreeFrameLoad", 3, 1.0f / 60, 0.5f, 0.0f, 0.016574, 5},
        // Ready on the first step: released at once, the mask moves once.
        StartupCase{"ReadyOnFirstStep", 0, 1.0f / 60, 0.5f, 0.0f, 1.0f / 120, 2},
        // A frame so long that delta time x speed >= 1 jumps straight to the target.
        StartupCase{"VeryLongFrame", 3, 2.0f, 0.5f, 0.0f, 1.0f, 5},
        // Speed 0 leaves the authored mask alone; the scene still switches.
        StartupCase{"SpeedZero", 3, 1.0f / 60, 0.0f, 0.25f, 0.25f, 5}),
    CaseName{});

TEST(StartupLoaderFailure, AnUnknownSceneEndsTheRoutineWithoutTouchingTheMask) {
    Engine engine;
    engine.log().keepInMemory();
    Image* mask = nullptr;
    Bootstrapper* loader = nullptr;
    engine.scenes().addToBuild("Startup", [&](Scene& s, std::string&) {
        mask = &s.createObject("Mask").addComponent<Image>();
        mask->setFillAmount(0.4f);
        loader = &s.createObject("Loader").addComponent<Bootstrapper>();
        loader->loadingMask = *mask;
        loader->sceneToLoad = "Missing";
        return true;
    });
    engine.scenes().openFirstScene(0);
    for (int i = 0; i < 3; ++i) engine.step(kFrame);
    EXPECT_EQ(mask->fillAmount(), 0.4f);
    EXPECT_EQ(loader->runningRoutineCount(), 0);
    EXPECT_EQ(
        engine.log().messages(),
        std::vector<std::string>{"Scene \"Missing\" cannot be loaded: it is not in the build"});
}

}  // namespace
}  // namespace arl::testing
