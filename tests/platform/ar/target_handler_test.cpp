/*
 * Checks how a target handler turns the status of its target into found and lost calls, and how
 * the base handling shows or hides the content below it. The fixture sets up an AR camera and one
 * target with a small tree of content. A test changes the scripted source and runs a frame, in
 * which the new status is compared with the last one and the overrides are called on a change. The
 * overrides write to the journal, while content() reads back the enabled flags.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ar/ar_camera.h"
#include "platform/ar/ar_tracker.h"
#include "platform/ar/target_handler.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A target handler as the app writes them: it notes each call and, unless told not to,
// runs the base handling.
class NotingTarget : public TargetHandler {
public:
    static constexpr std::string_view kTypeName = "NotingTarget";
    std::vector<std::string>* journal = nullptr;
    // The base handling is what switches the content, so with this off a found target is journaled
    // but its content stays as it was.
    bool callBase = true;
    bool throwOnFound = false;

protected:
    void OnTrackingFound() override {
        journal->push_back(targetName() + ".found");
        // Thrown after the journal entry and before the base handling, so the call can still be
        // seen to have happened.
        if (throwOnFound) throw std::runtime_error("broken content");
        if (callBase) TargetHandler::OnTrackingFound();
    }
    void OnTrackingLost() override {
        journal->push_back(targetName() + ".lost");
        if (callBase) TargetHandler::OnTrackingLost();
    }
};

class ArTargets : public EngineTest {
protected:
    // The tree holds two renderers, one collider and one canvas. One renderer, on Deep, sits below
    // the inactive Stored, to show that inactive branches are switched as well.
    ArTargets() {
        object("ARCamera").addComponent<ArCamera>();
        target = &addTarget("Page1");
        SceneObject& model = object("Model", &target->object());
        model.addComponent<MeshRenderer>();
        model.addComponent<Collider>();
        SceneObject& stored = object("Stored", &target->object());
        stored.setActive(false);
        object("Deep", &stored).addComponent<MeshRenderer>();
        object("Label", &model).addComponent<Canvas>();
    }

    NotingTarget& addTarget(const std::string& name) {
        auto& t = object(name).addComponent<NotingTarget>();
        t.journal = &journal;
        return t;
    }

    // The enabled flags of every renderer, collider and canvas under the first target.
    std::vector<bool> content() const {
        std::vector<Renderer*> renderers;
        std::vector<Collider*> colliders;
        std::vector<Canvas*> canvases;
        // The search includes inactive objects, so Deep's renderer is counted. The flags come as
        // two renderers, one collider and one canvas, which is why the tests expect four values.
        // enabled() is the component's own flag and can be true under an inactive parent.
        target->object().getComponentsInChildren<Renderer>(renderers, true);
        target->object().getComponentsInChildren<Collider>(colliders, true);
        target->object().getComponentsInChildren<Canvas>(canvases, true);
        std::vector<bool> flags;
        for (auto* r : renderers) flags.push_back(r->enabled());
        for (auto* c : colliders) flags.push_back(c->enabled());
        for (auto* c : canvases) flags.push_back(c->enabled());
        return flags;
    }

    ScriptedTrackingSource& script() { return engine.tracker().scripted(); }

    NotingTarget* target = nullptr;
};

TEST_F(ArTargets, FoundAndLostReachTheOverridesAndSwitchAllContentBelowTheTarget) {
    int foundEvents = 0, lostEvents = 0;
    target->onTargetFound().addListener([&] { ++foundEvents; });
    target->onTargetLost().addListener([&] { ++lostEvents; });

    frames(1);
    EXPECT_TRUE(engine.tracker().isStarted());
    EXPECT_THAT(journal, IsEmpty()) << "not seeing a target at start is no lost call";
    EXPECT_THAT(content(), ElementsAre(false, false, false, false)) << "hidden until found";

    script().findTarget("Page1");
    frames(1);
    EXPECT_THAT(journal, ElementsAre("Page1.found"));
    EXPECT_THAT(content(), ElementsAre(true, true, true, true)) << "the inactive object's too";
    EXPECT_EQ(foundEvents, 1);
    EXPECT_TRUE(target->isFound());

    frames(3);
    // Extended still counts as found, so moving from one to the other is no change and calls
    // nothing.
    script().setTargetStatus("Page1", TrackingStatus::Extended);
    frames(1);
    EXPECT_THAT(journal, ElementsAre("Page1.found")) << "still found: no calls";

    script().loseTarget("Page1");
    frames(1);
    EXPECT_THAT(journal, ElementsAre("Page1.found", "Page1.lost"));
    EXPECT_THAT(content(), ElementsAre(false, false, false, false));
    EXPECT_EQ(lostEvents, 1);

    // A change undone before the next frame is never seen.
    script().findTarget("Page1");
    script().loseTarget("Page1");
    frames(2);
    EXPECT_THAT(journal, ElementsAre("Page1.found", "Page1.lost"));
}

TEST_F(ArTargets, TheContentChangesOnlyThroughTheBaseHandling) {
    // The first frame hides the content without calling the lost override. It therefore stays
    // hidden below, when the found override leaves out the base call.
    frames(1);
    target->callBase = false;
    script().findTarget("Page1");
    frames(1);
    EXPECT_THAT(journal, ElementsAre("Page1.found"));
    EXPECT_THAT(content(), ElementsAre(false, false, false, false));
}

TEST_F(ArTargets, TheTargetIsKnownByItsOwnNameOrElseByItsObjectsName) {
    target->setTargetName("Lungs");
    EXPECT_EQ(target->targetName(), "Lungs");
    // The object is still named Page1, but once a target name is set the source is no longer asked
    // about the object's name.
    script().findTarget("Page1");
    frames(1);
    EXPECT_THAT(journal, IsEmpty());
    script().findTarget("Lungs");
    frames(1);
    EXPECT_THAT(journal, ElementsAre("Lungs.found"));

    target->setTargetName("");
    EXPECT_EQ(target->targetName(), "Page1");
}

TEST_F(ArTargets, AFailingHandlerIsLoggedAndTheOtherTargetsStillHearTheirs) {
    NotingTarget& second = addTarget("Page2");
    target->throwOnFound = true;
    frames(1);
    script().findTarget("Page1");
    script().findTarget("Page2");
    frames(1);
    EXPECT_THAT(journal, ElementsAre("Page1.found", "Page2.found"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], ::testing::HasSubstr("broken content"));
    EXPECT_THAT(errors()[0], ::testing::HasSubstr("OnTrackingFound"));
    EXPECT_TRUE(target->isFound()) << "the status is kept even though the call failed";
    (void)second;
}

TEST_F(ArTargets, OnlyActiveEnabledTargetsAreTrackedAndTheyCatchUpWhenTheyReturn) {
    frames(1);
    script().findTarget("Page1");
    frames(1);
    target->object().setActive(false);
    // The loss happens while the target is inactive and is not reported then. The handler keeps
    // its last status, found, and gives one lost call in the first frame after it returns.
    script().loseTarget("Page1");
    frames(2);
    EXPECT_THAT(journal, ElementsAre("Page1.found"));
    target->object().setActive(true);
    frames(1);
    EXPECT_THAT(journal, ElementsAre("Page1.found", "Page1.lost"));

    target->setEnabled(false);
    script().findTarget("Page1");
    frames(2);
    EXPECT_THAT(journal, ElementsAre("Page1.found", "Page1.lost"));
}

TEST_F(ArTargets, NothingIsTrackedWithoutAnArCamera) {
    // Done before the first frame, so the AR camera never gets an update in which it could start
    // the tracker.
    scene.find("ARCamera", true)->setActive(false);
    frames(1);
    EXPECT_FALSE(engine.tracker().isStarted());
    script().findTarget("Page1");
    frames(3);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(ArTargets, ADestroyedTargetIsNoLongerAsked) {
    frames(1);
    // The fixture's target pointer must not be used after this. The journal belongs to the fixture
    // and would show a stray call.
    engine.destroy(target->object());
    script().findTarget("Page1");
    frames(2);
    EXPECT_THAT(journal, IsEmpty());
}

}  // namespace
}  // namespace arl::testing
