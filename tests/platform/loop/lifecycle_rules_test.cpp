/*
 * Checks rules at the edges of a behaviour's life: disabling itself in Start, who hears pause and
 * quit, and what happens on objects already marked for destruction. The tests use the fixture's
 * recorders and journal, and rely on destroy() marking an object at once but removing it at the
 * end of the frame. What is done between those two moments must not wake anything.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/lifecycle.h"
#include "platform/device/application.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Turns itself off between its Start and the Update that would follow in the same frame, and
// counts both calls.
struct OffInStart : Behaviour {
    static constexpr std::string_view kTypeName = "OffInStart";
    int starts = 0;
    int updates = 0;
    void Start() override {
        ++starts;
        setEnabled(false);
    }
    void Update() override { ++updates; }
};

class Lifecycles : public EngineTest {};

TEST_F(Lifecycles, ABehaviourThatDisablesItselfInStartGetsNoUpdate) {
    auto& b = object("B").addComponent<OffInStart>();
    frames(3);
    EXPECT_EQ(b.starts, 1);
    EXPECT_EQ(b.updates, 0);

    b.setEnabled(true);  // started already: it joins the updates without a second Start
    frames(2);
    EXPECT_EQ(b.starts, 1);
    EXPECT_EQ(b.updates, 2);
}

TEST_F(Lifecycles, PauseReachesOnlyEnabledBehavioursAndQuitEveryWokenOne) {
    addRecorder(object("On"), journal, "On");
    // Woken while being added and disabled afterwards, so it misses the pauses but still hears the
    // quit.
    addRecorder(object("Off"), journal, "Off").setEnabled(false);
    SceneObject& hidden = object("Hidden");
    addRecorder(hidden, journal, "Hidden");
    frames(1);
    // Hidden has already run a frame; deactivating its object now silences pauses for it, but not
    // the quit.
    hidden.setActive(false);
    addRecorder(object("New"), journal, "New");  // enabled, not started until the next frame
    journal.clear();

    engine.application().queue(AppNotification::Kind::Pause);
    engine.application().queue(AppNotification::Kind::Resume);
    engine.application().quit();
    frames(1);
    std::vector<std::string> notified;
    // The pause entries carry an argument after the name, so they are searched for, while quit
    // entries end with theirs.
    for (const auto& e : journal)
        if (e.find(".Pause") != std::string::npos || e.ends_with(".Quit")) notified.push_back(e);
    EXPECT_THAT(notified,
                ElementsAre("On.Pause(True)", "New.Pause(True)", "On.Pause(False)",
                            "New.Pause(False)", "On.Quit", "Off.Quit", "Hidden.Quit", "New.Quit"));
}

// destroy() takes effect at the end of the frame; activating the object before then
// must not wake what is on it only to destroy it again.
TEST_F(Lifecycles, AnObjectBeingDestroyedIsNotWokenByActivation) {
    SceneObject& doomed = object("Doomed");
    doomed.setActive(false);
    // The object is inactive, so neither this recorder nor the one below it wakes when added.
    addRecorder(doomed, journal, "Doomed");
    addRecorder(object("Below", &doomed), journal, "Below");

    engine.destroy(doomed);
    doomed.setActive(true);
    frames(1);
    // The journal was never cleared, so it being empty also rules out OnDisable and OnDestroy:
    // what never woke gets no farewell either.
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(engine.lifecycle().behaviourCount(), 0u);
}

TEST_F(Lifecycles, NothingBelowAnObjectBeingDestroyedWakesEither) {
    SceneObject& doomed = object("Doomed");
    SceneObject& child = object("Child", &doomed);
    child.setActive(false);
    addRecorder(child, journal, "Child");

    engine.destroy(doomed);
    child.setActive(true);
    // doomed itself is still active, and a recorder added to it would normally wake at once; the
    // pending destruction prevents that.
    addRecorder(doomed, journal, "Added");
    addRecorder(child, journal, "AddedBelow");
    frames(1);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(engine.lifecycle().behaviourCount(), 0u);
}

}  // namespace
}  // namespace arl::testing
