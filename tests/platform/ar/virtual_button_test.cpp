/*
 * Checks that virtual buttons report presses and releases to their registered callbacks, and only
 * while active. A test scripts a press or release by name and runs a frame, in which the button
 * asks the source for its state and calls back on a change. The callbacks journal the button they
 * are handed, so its identity is checked too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ar/ar_camera.h"
#include "platform/ar/ar_tracker.h"
#include "platform/ar/tracking_source.h"
#include "platform/ar/virtual_button.h"
#include "platform/core/scene_object.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ArVirtualButtons : public EngineTest {
protected:
    ArVirtualButtons() {
        object("ARCamera").addComponent<ArCamera>();
        SceneObject& page = object("Page1");
        lungs = &object("LungsButton", &page).addComponent<VirtualButton>();
        heart = &object("HeartButton", &page).addComponent<VirtualButton>();
    }

    // Adds the pressed id first and the released id second, so after one call ids[0] is the press
    // and ids[1] the release.
    void listen(VirtualButton& button) {
        ids.push_back(button.onPressed().add(
            [this](VirtualButton& vb) { journal.push_back(vb.buttonName() + ".pressed"); }));
        ids.push_back(button.onReleased().add(
            [this](VirtualButton& vb) { journal.push_back(vb.buttonName() + ".released"); }));
    }

    ScriptedTrackingSource& script() { return engine.tracker().scripted(); }

    VirtualButton* lungs = nullptr;
    VirtualButton* heart = nullptr;
    std::vector<ListenerId> ids;
};

TEST_F(ArVirtualButtons, PressAndReleaseReachTheRegisteredCallbacksWithTheButton) {
    listen(*lungs);
    listen(*heart);
    frames(1);
    script().pressButton("LungsButton");
    frames(1);
    EXPECT_TRUE(lungs->isPressed());
    script().pressButton("HeartButton");
    // Both buttons are held for three frames, yet each is journaled once: a callback marks a
    // change, not a state.
    frames(3);
    script().releaseButton("LungsButton");
    frames(1);
    EXPECT_THAT(journal,
                ElementsAre("LungsButton.pressed", "HeartButton.pressed", "LungsButton.released"));
    EXPECT_FALSE(lungs->isPressed());
    EXPECT_TRUE(heart->isPressed());
}

TEST_F(ArVirtualButtons, UnregisteredCallbacksAreNotCalled) {
    listen(*lungs);
    EXPECT_TRUE(lungs->onPressed().remove(ids[0]));
    script().pressButton("LungsButton");
    frames(1);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_TRUE(lungs->onReleased().remove(ids[1]));
    script().releaseButton("LungsButton");
    frames(1);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(lungs->onPressed().count() + lungs->onReleased().count(), 0u);
}

TEST_F(ArVirtualButtons, AnInactiveButtonIsNotAskedAndItsAuthoredNameWins) {
    listen(*lungs);
    lungs->object().setActive(false);
    // This press is scripted under the object's name. After the renaming the button is looked up
    // as Lungs, so the old press never reaches it.
    script().pressButton("LungsButton");
    frames(2);
    EXPECT_THAT(journal, IsEmpty());

    lungs->setButtonName("Lungs");
    lungs->object().setActive(true);
    frames(1);
    EXPECT_THAT(journal, IsEmpty()) << "the source knows it as Lungs now";
    script().pressButton("Lungs");
    frames(1);
    EXPECT_THAT(journal, ElementsAre("Lungs.pressed"));
}

}  // namespace
}  // namespace arl::testing
