// Destroying leaves the lists at once for every reader, although the lists themselves are
// closed up in one pass per batch.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/lifecycle.h"
#include "platform/core/scene.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;

class Teardown : public EngineTest {
protected:
    // Reads through the public child list, so the names are what any other reader would see at
    // that moment.
    std::vector<std::string> childNames(const SceneObject& parent) const {
        std::vector<std::string> names;
        for (const auto* c : parent.children()) names.push_back(c->name());
        return names;
    }
    std::vector<std::string> rootNames() const {
        std::vector<std::string> names;
        for (const auto* r : scene.rootObjects()) names.push_back(r->name());
        return names;
    }
};

TEST_F(Teardown, DestroyedChildrenLeaveEveryViewOfTheListAtOnce) {
    auto& parent = object("Parent");
    for (const char* name : {"A", "B", "C", "D", "E"}) object(name, &parent);
    engine.destroy(*parent.findChild("B"));
    engine.destroy(*parent.findChild("D"));

    // No frame has run since the two destroy calls, so these checks see the state before the batch
    // is closed up.
    EXPECT_THAT(childNames(parent), ElementsAre("A", "C", "E"));
    EXPECT_EQ(parent.childCount(), 3u);
    EXPECT_EQ(parent.child(2).name(), "E");
    // E was created at index 4; with B and D gone it counts as 2.
    EXPECT_EQ(parent.findChild("E")->siblingIndex(), 2);
    EXPECT_EQ(parent.findChild("D"), nullptr);

    // A move among the remaining children counts only them.
    parent.findChild("E")->setSiblingIndex(0);
    EXPECT_THAT(childNames(parent), ElementsAre("E", "A", "C"));

    frames(1);
    EXPECT_THAT(childNames(parent), ElementsAre("E", "A", "C"));
    // Parent and the three remaining children make 4.
    EXPECT_EQ(scene.objects().size(), 4u);
}

TEST_F(Teardown, DestroyedRootsLeaveTheSceneAtOnce) {
    for (const char* name : {"A", "B", "C"}) object(name);
    engine.destroy(*scene.find("A", false));

    EXPECT_THAT(rootNames(), ElementsAre("B", "C"));
    EXPECT_EQ(scene.find("A", false), nullptr);
    // C moves from index 2 to 1 as soon as A is destroyed, before a frame runs.
    EXPECT_EQ(scene.find("C", false)->siblingIndex(), 1);
    frames(1);
    EXPECT_THAT(rootNames(), ElementsAre("B", "C"));
}

TEST_F(Teardown, ABehaviourLeavingAndRejoiningBeforeAWalkIsCalledAsItsLastStateSays) {
    auto& on = addRecorder(object("On"), journal, "on");
    auto& off = addRecorder(object("Off"), journal, "off");
    frames(1);
    // Drops what the first frame recorded, so the counts below come from the single frame that
    // follows the changes.
    journal.clear();

    // Between frames, outside any walk: each change leaves a hole of the same order.
    on.setEnabled(false);
    on.setEnabled(true);
    off.setEnabled(false);
    off.setEnabled(true);
    off.setEnabled(false);
    frames(1);

    // A leftover entry from before the toggles would show up as a second Update for "on", or as
    // one for "off", which ends disabled.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "on.Update"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "off.Update"), 0);
}

TEST_F(Teardown, DestroyingManyChildrenInOneFrameFreesThemAndKeepsTheRest) {
    auto& parent = object("Parent");
    for (int i = 0; i < 1000; ++i) addRecorder(object(std::to_string(i), &parent), journal, "r");
    frames(1);
    // Children are looked up by name because indices shift with each destroy. Even names go, odd
    // ones stay.
    for (std::size_t i = 0; i < 1000; i += 2) engine.destroy(*parent.findChild(std::to_string(i)));
    EXPECT_EQ(parent.childCount(), 500u);
    frames(1);

    EXPECT_EQ(parent.childCount(), 500u);
    // The survivors keep their order, so "1" takes the place of "0".
    EXPECT_EQ(parent.child(0).name(), "1");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.OnDestroy"), 500);
    // The update list has also shrunk to the 500 survivors after the frame, not just the parent's
    // view of its children.
    EXPECT_EQ(engine.lifecycle().phaseListSize(Phase::Update), 500u);
}

}  // namespace
}  // namespace arl::testing
