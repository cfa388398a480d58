/*
 * Checks how virtual buttons on a printed page raise scene events and how those events fade a
 * model. The first fixture scripts presses through the tracker, steps a frame and reads the order
 * of calls from the journal. The second binds the handler's events to the fade and samples the
 * drawn alpha after each frame. Both need a frame to run before the first press, because that is
 * when the handler attaches its listeners to the buttons below it that are active.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/ar/ARManager.h"
#include "app/ar/ShowLungsDetails.h"
#include "app/ar/VirtualButtonEventHandler.h"
#include "platform/ar/ar_camera.h"
#include "platform/ar/ar_tracker.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using app::ShowLungsDetails;
using app::VirtualButtonEventHandler;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A printed page with two virtual buttons under one handler, and an on-screen play
// button whose listener, like the handler's events, writes to the journal.
class VirtualButtonRelay : public EngineTest {
protected:
    VirtualButtonRelay() {
        app::ARManager::resetSharedFlags();
        object("ARCamera").addComponent<ArCamera>();
        page = &object("Page");
        handler = &page->addComponent<VirtualButtonEventHandler>();
        lungs = &object("LungsButton", page).addComponent<VirtualButton>();
        heart = &object("HeartButton", page).addComponent<VirtualButton>();
        play = &object("Play").addComponent<Button>();
        handler->btnplay = *play;
        handler->OnButtonPressed.addListener([this] { journal.push_back("pressed"); });
        handler->OnButtonReleased.addListener([this] { journal.push_back("released"); });
        play->onClick().addListener([this] { journal.push_back("play"); });
    }

    // The scripted change is followed by one frame, so the listeners have run by the time the
    // helper returns and the journal can be compared at once.
    void press(const char* name) {
        engine.tracker().scripted().pressButton(name);
        frames(1);
    }
    void release(const char* name) {
        engine.tracker().scripted().releaseButton(name);
        frames(1);
    }

    SceneObject* page = nullptr;
    VirtualButtonEventHandler* handler = nullptr;
    VirtualButton* lungs = nullptr;
    VirtualButton* heart = nullptr;
    Button* play = nullptr;
};

TEST_F(VirtualButtonRelay, APressRaisesTheEventBeforeThePlayButtonsListeners) {
    play->setInteractable(false);  // not asked: the listeners are invoked directly
    frames(1);
    press("LungsButton");
    EXPECT_THAT(journal, ElementsAre("pressed", "play"));
    release("LungsButton");
    EXPECT_THAT(journal, ElementsAre("pressed", "play", "released"));

    // Either button raises the same events.
    journal.clear();
    // The lungs button goes down while the heart button is still held. Each press is relayed
    // separately, giving two "pressed", "play" pairs, and the single release adds one "released"
    // and no "play".
    press("HeartButton");
    press("LungsButton");
    release("HeartButton");
    EXPECT_THAT(journal, ElementsAre("pressed", "play", "pressed", "play", "released"));
}

TEST_F(VirtualButtonRelay, OnlyTheButtonsActiveBeforeTheFirstFrameAreRelayed) {
    // Hidden only for the first frame, which is enough: switching the button back on does not
    // attach the listeners later.
    heart->object().setActive(false);
    frames(1);
    heart->object().setActive(true);
    object("LateButton", page).addComponent<VirtualButton>();
    press("HeartButton");
    press("LateButton");
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_TRUE(heart->isPressed()) << "the button itself works, no one listens";
    press("LungsButton");
    EXPECT_THAT(journal, ElementsAre("pressed", "play"));
}

// The relay has two parts, the event and then the play button. An unset btnplay drops only the
// second part and logs no error.
TEST_F(VirtualButtonRelay, WithoutAPlayButtonThePressStillRaisesItsEvent) {
    handler->btnplay = nullptr;
    frames(1);
    press("LungsButton");
    EXPECT_THAT(journal, ElementsAre("pressed"));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(VirtualButtonRelay, ADestroyedHandlerLeavesNoListenersOnButtonsThatOutliveIt) {
    frames(1);
    EXPECT_EQ(lungs->onPressed().count(), 1u);
    // Destroys the component alone; the page and its buttons stay, so a listener left behind could
    // still be called by them. The frame that follows lets the destruction take effect before the
    // counts are read.
    engine.destroy(*handler);
    frames(1);
    EXPECT_EQ(lungs->onPressed().count() + lungs->onReleased().count(), 0u);
    EXPECT_EQ(heart->onPressed().count() + heart->onReleased().count(), 0u);
    press("LungsButton");
    release("LungsButton");
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_THAT(errors(), IsEmpty());
}

// The lungs lesson as authored: the handler's events bound to the fade's press and
// release, a model with a shared material of its own colour.
class ShowLungsDetailsFade : public EngineTest {
protected:
    ShowLungsDetailsFade() {
        app::ARManager::resetSharedFlags();
        asset->setColor("_Color", kAuthored);
        object("ARCamera").addComponent<ArCamera>();
        SceneObject& model = object("Lungs");
        renderer = &model.addComponent<MeshRenderer>();
        renderer->setSharedMaterial(asset.get());
        SceneObject& page = object("Page");
        auto& handler = page.addComponent<VirtualButtonEventHandler>();
        object("LungsButton", &page).addComponent<VirtualButton>();
        // Inactive until its reference is set, as a scene file sets it before creation.
        SceneObject& holder = object("Details");
        holder.setActive(false);
        details = &holder.addComponent<ShowLungsDetails>();
        details->lungs = model;
        holder.setActive(true);
        // Bound by name, so the strings must match the methods ShowLungsDetails exposes.
        handler.OnButtonPressed.addPersistent(*details, "HandleVirtualButtonPressed");
        handler.OnButtonReleased.addPersistent(*details, "HandleVirtualButtonReleased");
        frames(1);
    }

    glm::vec4 colour() const { return renderer->renderedMaterial()->getColor("_Color"); }

    // The alpha shown at the end of each of `n` frames, the first of them the one in
    // which the button changes.
    std::vector<float> alphas(bool press, int n) {
        auto& script = engine.tracker().scripted();
        if (press)
            script.pressButton("LungsButton");
        else
            script.releaseButton("LungsButton");
        std::vector<float> out;
        // The button changes once, before the loop, and each sample is taken after its frame, so
        // out[0] belongs to the first frame after the change.
        for (int i = 0; i < n; ++i) {
            frames(1);
            out.push_back(colour().w);
        }
        return out;
    }

    // The colour parts differ from white, so finding white on the model later shows that the fade
    // writes all four components and not just the alpha.
    static constexpr glm::vec4 kAuthored{0.8f, 0.3f, 0.3f, 1.0f};
    std::shared_ptr<Material> asset = std::make_shared<Material>("LungsMaterial");
    MeshRenderer* renderer = nullptr;
    ShowLungsDetails* details = nullptr;
};

// A full fade: from its start value, strictly towards its end value, which the 39th
// frame writes exactly at 60 frames per second; then it stays.
void expectFullFade(const std::vector<float>& a, float from, float to) {
    // Index 38 is the 39th frame, so 45 samples leave seven to show that the value holds. A
    // failure here returns from this helper only; the calling test goes on.
    ASSERT_GE(a.size(), 45u);
    EXPECT_EQ(a[0], from);
    // Comparing distances to the end value lets one check serve both the fall from 1 to 0.5 and
    // the rise back.
    for (std::size_t i = 1; i < 38; ++i) {
        EXPECT_LT(std::abs(to - a[i]), std::abs(to - a[i - 1])) << "frame " << i + 1;
        EXPECT_NE(a[i], to) << "frame " << i + 1;
    }
    for (std::size_t i = 38; i < a.size(); ++i) EXPECT_EQ(a[i], to) << "frame " << i + 1;
}

TEST_F(ShowLungsDetailsFade, HoldingFadesToHalfAndReleasingFadesBack) {
    frames(10);
    EXPECT_FALSE(renderer->hasOwnMaterial()) << "the authored colour until the first press";

    const auto down = alphas(true, 45);
    expectFullFade(down, 1.0f, 0.5f);
    EXPECT_TRUE(details->isDown);
    EXPECT_EQ(colour(), glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
    EXPECT_EQ(asset->getColor("_Color"), kAuthored) << "the shared asset never changes";

    // At the end value the fade stops writing.
    renderer->material().setColor("_Color", glm::vec4(0.0f, 0.0f, 0.0f, 0.25f));
    frames(1);
    EXPECT_EQ(colour().w, 0.25f);

    // The alpha is 0.25 when the button is released, yet the rise must begin at 0.5: the start
    // value belongs to the fade and is not read from the material.
    expectFullFade(alphas(false, 45), 0.5f, 1.0f);
    EXPECT_FALSE(details->isDown);
}

TEST_F(ShowLungsDetailsFade, ReleasingAfterAShortPressJumpsToHalfThenRises) {
    // After ten frames the alpha is less than halfway from 1 to 0.5, so a rise that starts at 0.5
    // is a visible jump down.
    const auto down = alphas(true, 10);
    EXPECT_GT(down.back(), 0.75f);
    const auto up = alphas(false, 45);
    EXPECT_LT(up[0], down.back()) << "the rise starts again from its own start value";
    expectFullFade(up, 0.5f, 1.0f);
    for (float a : down) EXPECT_GT(a, 0.0f) << "the restart marker is never shown";
}

TEST_F(ShowLungsDetailsFade, ALungsObjectWithoutAMeshRendererIsReportedAndOthersGoOn) {
    SceneObject& bare = object("Bare");
    SceneObject& holder = object("OtherDetails");
    holder.setActive(false);
    auto& other = holder.addComponent<ShowLungsDetails>();
    other.lungs = bare;
    holder.setActive(true);
    frames(1);
    EXPECT_THAT(errors(), IsEmpty()) << "nothing is touched before the first press";
    // Called directly, because this second component is not bound to the page's button. The
    // scripted press then starts the bound one, so both are active in the same frames.
    other.HandleVirtualButtonPressed();
    EXPECT_EQ(alphas(true, 39).back(), 0.5f) << "the lesson's own fade is not held up";
    ASSERT_FALSE(errors().empty());
    EXPECT_THAT(errors()[0], ::testing::HasSubstr("'meshRenderer' of ShowLungsDetails"));
}

}  // namespace
}  // namespace arl::testing
