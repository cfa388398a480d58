#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scenes/scene_manager.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"
#include "support/math_expect.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kStep = 0.02f;  // one frame of this length is one fixed step

// Writes each trigger notification as "self.Kind(other)".
class TriggerLog : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "TriggerLog";
    std::vector<std::string>* journal = nullptr;

    void OnTriggerEnter(Collider& other) override { note("Enter", other); }
    void OnTriggerStay(Collider& other) override { note("Stay", other); }
    void OnTriggerExit(Collider& other) override { note("Exit", other); }

private:
    void note(const char* kind, Collider& other) {
        journal->push_back(object().name() + "." + kind + "(" + other.object().name() + ")");
    }
};

class Physics : public EngineTest {
protected:
    Collider& collider(std::string name, Collider::Shape shape, glm::vec3 at, bool trigger) {
        SceneObject& o = object(std::move(name));
        o.transform().setPosition(at);
        Collider& c = o.addComponent<Collider>();
        c.setShape(shape);
        c.setTrigger(trigger);
        return c;
    }
    TriggerLog& listen(Collider& c) {
        auto& log = c.object().addComponent<TriggerLog>();
        log.journal = &journal;
        return log;
    }
    void steps(int n) { frames(n, kStep); }
};

TEST_F(Physics, AMovingColliderEntersStaysEveryStepAndExitsATrigger) {
    Collider& zone = collider("hot", Collider::Shape::Box, {0, 0, 0}, true);
    zone.setSize({2, 2, 2});
    Collider& ball = collider("ball", Collider::Shape::Sphere, {-3, 0, 0}, false);
    listen(zone);
    listen(ball);

    steps(2);
    EXPECT_THAT(journal, IsEmpty());
    ball.transform().setPosition({0, 0, 0});  // followed before the next step
    steps(2);
    ball.transform().setPosition({3, 0, 0});
    steps(2);
    EXPECT_THAT(journal, ElementsAre("hot.Enter(ball)", "ball.Enter(hot)", "hot.Stay(ball)",
                                     "ball.Stay(hot)", "hot.Stay(ball)", "ball.Stay(hot)",
                                     "hot.Exit(ball)", "ball.Exit(hot)"));
}

TEST_F(Physics, EachStepTellsAfterFixedUpdateAndOncePerOverlappingCollider) {
    // Two fixed steps in one frame: two stays per pair; the pairs go in join order.
    Collider& probe = collider("probe", Collider::Shape::Sphere, {0, 0, 0}, false);
    collider("cold", Collider::Shape::Box, {0.5f, 0, 0}, true);
    collider("hot", Collider::Shape::Box, {-0.5f, 0, 0}, true);
    listen(probe);
    steps(1);
    journal.clear();
    frames(1, 2 * kStep);
    EXPECT_THAT(journal, ElementsAre("probe.Stay(cold)", "probe.Stay(hot)", "probe.Stay(cold)",
                                     "probe.Stay(hot)"));
}

// Moves its object into the zone in FixedUpdate: the same step's physics sees it there.
class MoveInFixedUpdate : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "MoveInFixedUpdate";
    std::vector<std::string>* journal = nullptr;
    void FixedUpdate() override {
        journal->push_back("FixedUpdate");
        transform().setPosition({0, 0, 0});
    }
};

TEST_F(Physics, TheStepSeesWhereFixedUpdateMovedTheObject) {
    collider("zone", Collider::Shape::Box, {0, 0, 0}, true);
    Collider& mover = collider("mover", Collider::Shape::Sphere, {5, 0, 0}, false);
    mover.object().addComponent<MoveInFixedUpdate>().journal = &journal;
    listen(mover);
    steps(1);  // it starts and runs its first fixed step in this frame
    EXPECT_THAT(journal, ElementsAre("FixedUpdate", "mover.Enter(zone)", "mover.Stay(zone)"));
}

struct OverlapCase {
    const char* name;
    Collider::Shape shape;
    glm::vec3 scale;
    glm::vec3 at;  // the shape's position; a unit trigger box waits at the origin
    bool touching;
};

class ShapeOverlaps : public Physics, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(ShapeOverlaps, ShapesAreMeasuredInTheWorldScaleOfTheirObjects) {
    const OverlapCase& c = GetParam();
    collider("box", Collider::Shape::Box, {0, 0, 0}, true);
    Collider& shape = collider("shape", c.shape, c.at, false);
    shape.setDirection(Collider::Axis::X);  // capsules lie along x
    shape.transform().setLocalScale(c.scale);
    steps(1);
    EXPECT_EQ(engine.physics().areTouching(*engine.find("box")->getComponent<Collider>(), shape),
              c.touching);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeOverlaps,
    ::testing::Values(
        OverlapCase{"SphereJustInside", Collider::Shape::Sphere, {1, 1, 1}, {0.95f, 0, 0}, true},
        OverlapCase{"SphereJustOutside", Collider::Shape::Sphere, {1, 1, 1}, {1.05f, 0, 0}, false},
        OverlapCase{"SphereGrownByScale", Collider::Shape::Sphere, {3, 1, 1}, {1.9f, 0, 0}, true},
        OverlapCase{"BoxEdgeToEdge", Collider::Shape::Box, {1, 1, 1}, {0.95f, 0.5f, 0}, true},
        OverlapCase{"BoxStretchedAcross", Collider::Shape::Box, {4, 1, 1}, {2.4f, 0, 0}, true},
        OverlapCase{"BoxApart", Collider::Shape::Box, {1, 1, 1}, {1.1f, 0, 0}, false},
        // A capsule 2 long along x reaches 1 from its middle, but only 0.5 across.
        OverlapCase{"CapsuleEndReaches", Collider::Shape::Capsule, {1, 1, 1}, {1.45f, 0, 0}, true},
        OverlapCase{"CapsuleSideShort", Collider::Shape::Capsule, {1, 1, 1}, {0, 1.05f, 0}, false}),
    CaseName());

TEST_F(Physics, TheLibraryPairsOnlyCollidersWhoseBoundsMeetAndNoneAtRest) {
    // Probes each in its own zone, 3 apart and away from the origin: joining together
    // they make one pair each, and resting they make no more.
    for (int i = 0; i < 10; ++i) {
        const glm::vec3 at{5.0f + 3.0f * static_cast<float>(i), 0, 5};
        collider("zone", Collider::Shape::Box, at, true);
        collider("probe", Collider::Shape::Sphere, at, false);
    }
    steps(1);
    EXPECT_EQ(engine.physics().pairsMade(), 10u);
    steps(5);
    EXPECT_EQ(engine.physics().pairsMade(), 10u);
}

// Where a probe and a rod-like trigger zone stand; a case changes one of them while both
// rest, then puts it back.
struct Placing {
    glm::vec3 probeAt{1.5f, 0, 0};
    glm::vec3 zoneTurn{0.0f};  // Euler angles in degrees
    glm::vec3 zoneScale{1.0f};
    glm::vec3 zoneCenter{0.0f};
    glm::vec3 holderAt{0.0f};  // the zone's parent
    glm::vec3 holderScale{1.0f};
};

struct RestingChange {
    const char* name;
    Placing changed;
    bool castFirst;  // a ray cast sees each change before the next step does
};

class ChangesAtRest : public Physics, public ::testing::WithParamInterface<RestingChange> {
protected:
    void place(const Placing& p) {
        probe.transform().setPosition(p.probeAt);
        zone.transform().setEulerAngles(p.zoneTurn);
        zone.transform().setLocalScale(p.zoneScale);
        zone.setCenter(p.zoneCenter);
        holder.transform().setLocalPosition(p.holderAt);
        holder.transform().setLocalScale(p.holderScale);
        RaycastHit hit;
        if (GetParam().castFirst) engine.physics().raycast({{0, 5, 0}, {0, -1, 0}}, 10.0f, hit);
    }
    SceneObject& holder = object("holder");
    Collider& zone = collider("zone", Collider::Shape::Box, {0, 0, 0}, true);
    Collider& probe = collider("probe", Collider::Shape::Sphere, {0, 0, 0}, false);
};

TEST_P(ChangesAtRest, TheNextStepSeesAChangeToCollidersAtRest) {
    zone.object().setParent(&holder, false);
    zone.setSize({0.2f, 0.2f, 4});  // a rod along z
    probe.setRadius(0.25f);
    listen(probe);
    place(Placing{});
    steps(3);
    place(GetParam().changed);
    steps(2);
    place(Placing{});
    steps(1);
    EXPECT_THAT(journal, ElementsAre("probe.Enter(zone)", "probe.Stay(zone)", "probe.Stay(zone)",
                                     "probe.Exit(zone)"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangesAtRest,
    ::testing::Values(RestingChange{"Moved", {.probeAt = {0, 0, 1}}, false},
                      RestingChange{"MovedAndSeenByARayCast", {.probeAt = {0, 0, 1}}, true},
                      // The rod turned to lie along x, its middle where it was.
                      RestingChange{"Turned", {.zoneTurn = {0, 90, 0}}, false},
                      RestingChange{"Grown", {.zoneScale = {20, 1, 1}}, false},
                      RestingChange{"ShiftedInItsObject", {.zoneCenter = {1.5f, 0, 0}}, false},
                      RestingChange{"ItsParentMoved", {.holderAt = {1.5f, 0, 0}}, false},
                      RestingChange{"ItsParentGrown", {.holderScale = {20, 1, 1}}, false}),
    CaseName());

// Adds a trigger log beside itself the first time it hears of a stay.
class AddsListener : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "AddsListener";
    std::vector<std::string>* journal = nullptr;
    void OnTriggerStay(Collider& /*other*/) override {
        if (!added_) object().addComponent<TriggerLog>().journal = journal;
        added_ = true;
    }

private:
    bool added_ = false;
};

// An object whose behaviours turned out to have no trigger callbacks is not asked again
// until its components change: one that joins later, or in the middle of a walk, hears,
// and so does one that was disabled while the others were asked.
TEST_F(Physics, BehavioursThatJoinOrWakeLaterHearOfTriggers) {
    Collider& zone = collider("zone", Collider::Shape::Box, {0, 0, 0}, true);
    Collider& ball = collider("ball", Collider::Shape::Sphere, {0, 0, 0}, false);
    steps(2);  // nothing listens: both objects are known to have no trigger callbacks
    listen(ball);
    TriggerLog& sleeper = listen(zone);
    sleeper.setEnabled(false);
    steps(1);
    zone.object().addComponent<AddsListener>().journal = &journal;
    steps(1);
    sleeper.setEnabled(true);
    steps(1);
    // The zone joined first, so its object hears first.
    EXPECT_THAT(journal, ElementsAre("ball.Stay(zone)",                     //
                                     "zone.Stay(ball)", "ball.Stay(zone)",  // added mid-walk
                                     "zone.Stay(ball)", "zone.Stay(ball)", "ball.Stay(zone)"));
}

TEST_F(Physics, CollidersThatAreNotTriggersTellNothing) {
    listen(collider("a", Collider::Shape::Sphere, {0, 0, 0}, false));
    listen(collider("b", Collider::Shape::Sphere, {0.2f, 0, 0}, false));
    steps(3);
    EXPECT_THAT(journal, IsEmpty());
}

// Disables the other collider the first time it hears of it.
class DisableOther : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "DisableOther";
    void OnTriggerEnter(Collider& other) override { other.setEnabled(false); }
};

TEST_F(Physics, AColliderThatLeavesMidStepIsNotToldOfAgainAndComesBackAsNew) {
    Collider& zone = collider("zone", Collider::Shape::Box, {0, 0, 0}, true);
    zone.object().addComponent<DisableOther>();
    Collider& ball = collider("ball", Collider::Shape::Sphere, {0, 0, 0}, false);
    listen(ball);
    steps(2);
    // Disabled inside the zone's enter: no stay that step, and no exit after.
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_FALSE(engine.physics().areTouching(zone, ball));
    EXPECT_EQ(engine.physics().colliderCount(), 1u);

    zone.object().getComponent<DisableOther>()->setEnabled(false);
    ball.setEnabled(true);
    steps(1);
    ball.object().setActive(false);
    steps(1);
    EXPECT_THAT(journal, ElementsAre("ball.Enter(zone)", "ball.Stay(zone)"));
    EXPECT_EQ(engine.physics().colliderCount(), 1u);
}

// A scene's colliders leave together: their pairs go without a word, and the colliders
// that stay, and one that joins after, go on as before.
TEST_F(Physics, CollidersDestroyedTogetherLeaveTheirPairsAndTheOthersCarryOn) {
    std::vector<Collider*> zones, probes;
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 at{static_cast<float>(i) * 10.0f, 0, 0};
        zones.push_back(&collider("zone" + std::to_string(i), Collider::Shape::Box, at, true));
        probes.push_back(
            &collider("probe" + std::to_string(i), Collider::Shape::Sphere, at, false));
        listen(*zones.back());
    }
    steps(1);
    journal.clear();
    engine.destroy(probes[0]->object());
    engine.destroy(zones[1]->object());
    engine.destroy(probes[1]->object());
    engine.destroy(zones[2]->object());
    steps(1);  // they go at the end of this frame
    journal.clear();
    Collider& late = collider("late", Collider::Shape::Sphere, {30, 0, 0}, false);
    steps(1);
    EXPECT_THAT(journal,
                ElementsAre("zone3.Stay(probe3)", "zone3.Enter(late)", "zone3.Stay(late)"));
    EXPECT_THAT(engine.physics().touching(*zones[0]), IsEmpty()) << "its probe is gone";
    EXPECT_THAT(engine.physics().touching(*probes[2]), IsEmpty()) << "its zone is gone";
    EXPECT_THAT(engine.physics().touching(*zones[3]), ElementsAre(probes[3], &late));
    EXPECT_EQ(engine.physics().colliderCount(), 5u);
}

enum class Leaving { Destroyed, Deactivated, SceneUnloaded };

struct LeavingCase {
    const char* name;
    Leaving how;
};

class CollidersLeavingTogether : public Physics, public ::testing::WithParamInterface<LeavingCase> {
protected:
    // A row of triggers, each overlapping the next, in `in`.
    std::vector<Collider*> row(Scene& in, int count, float z) {
        std::vector<Collider*> row;
        for (int i = 0; i < count; ++i) {
            SceneObject& o = in.createObject("t" + std::to_string(i));
            o.transform().setPosition({static_cast<float>(i) * 0.6f, 0, z});
            row.push_back(&o.addComponent<Collider>());
            row.back()->setTrigger(true);
        }
        return row;
    }
    // The colliders of `goes` leave in one frame, the case's way.
    void leave(Scene& goes, const std::vector<Collider*>& leaving) {
        switch (GetParam().how) {
            case Leaving::Destroyed:
                for (Collider* c : leaving) engine.destroy(c->object());
                break;
            case Leaving::Deactivated:
                for (Collider* c : leaving) c->object().setActive(false);
                break;
            case Leaving::SceneUnloaded: engine.scenes().unloadSceneAsync(goes); break;
        }
    }
};

// Colliders that leave in one frame leave the collision library together: its list of
// pairs is looked through once for all of them, not once (twice) for each, so a scene of
// many colliders goes in a time that grows with their number alone. The colliders that
// stay carry on, and a ray cast in the same frame no longer hits those that left.
TEST_P(CollidersLeavingTogether, TheLibrarysPairsAreLookedThroughOnce) {
    Scene& goes = engine.scenes().createScene("Goes");
    const std::vector<Collider*> staying = row(scene, 10, 5.0f);
    const std::vector<Collider*> leaving = row(goes, 200, 0.0f);
    steps(2);
    const std::uint64_t pairs = engine.physics().pairsMade();  // none has gone yet
    ASSERT_GE(pairs, 199u + 9u);
    ASSERT_EQ(engine.physics().pairsScanned(), 0u);

    leave(goes, leaving);
    RaycastHit hit;
    if (GetParam().how == Leaving::Deactivated) {
        EXPECT_FALSE(engine.physics().raycast({{3, 5, 0}, {0, -1, 0}}, 10.0f, hit));
    }
    steps(2);

    EXPECT_EQ(engine.physics().pairsScanned(), pairs);
    EXPECT_EQ(engine.physics().colliderCount(), staying.size());
    EXPECT_THAT(engine.physics().touching(*staying[1]), ElementsAre(staying[0], staying[2]));
    ASSERT_TRUE(engine.physics().raycast({{0.6f, 5, 5}, {0, -1, 0}}, 10.0f, hit));
    EXPECT_EQ(hit.collider, staying[1]);
}

// Many leaving at once have the library file the pairs of those that stay anew; a few
// leaving later go one by one from that list, and the pairs that stay still part.
TEST_P(CollidersLeavingTogether, ThoseThatStayCanLeaveOrPartLater) {
    Scene& goes = engine.scenes().createScene("Goes");
    const std::vector<Collider*> staying = row(scene, 40, 5.0f);
    const std::vector<Collider*> leaving = row(goes, 200, 0.0f);
    listen(*staying[0]);
    steps(2);
    leave(goes, leaving);
    steps(1);
    engine.destroy(staying[20]->object());
    steps(1);
    journal.clear();
    staying[0]->transform().setPosition({-5, 0, 5});
    steps(1);

    EXPECT_THAT(journal, ElementsAre("t0.Exit(t1)"));
    EXPECT_THAT(engine.physics().touching(*staying[19]), ElementsAre(staying[18]));
    EXPECT_THAT(engine.physics().touching(*staying[21]), ElementsAre(staying[22]));
    EXPECT_THAT(engine.physics().touching(*staying[1]), ElementsAre(staying[2]));
    EXPECT_EQ(engine.physics().colliderCount(), staying.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CollidersLeavingTogether,
    ::testing::Values(LeavingCase{"DestroyedInOneFrame", Leaving::Destroyed},
                      LeavingCase{"DeactivatedInOneFrame", Leaving::Deactivated},
                      LeavingCase{"TheirSceneUnloaded", Leaving::SceneUnloaded}),
    CaseName());

TEST_F(Physics, RayCastsGiveTheNearestHitWithinTheirReach) {
    collider("far", Collider::Shape::Sphere, {0, 0, 10}, false);
    Collider& zone = collider("zone", Collider::Shape::Box, {0, 0, 5}, true);
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;

    ASSERT_TRUE(engine.physics().raycast(ray, 100.0f, hit));
    EXPECT_EQ(hit.collider, &zone);
    expectVecNear(hit.point, {0, 0, 4.5f}, 1e-3f);
    expectVecNear(hit.normal, {0, 0, -1}, 1e-3f);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    ASSERT_TRUE(engine.physics().raycast(ray, 100.0f, hit, false));  // through the trigger
    EXPECT_EQ(hit.collider->object().name(), "far");
    expectVecNear(hit.point, {0, 0, 9.5f}, 1e-3f);

    EXPECT_FALSE(engine.physics().raycast(ray, 9.0f, hit, false));
    zone.transform().setPosition({0, 3, 5});  // moved since the last step
    EXPECT_FALSE(engine.physics().raycast(ray, 9.0f, hit));
}

}  // namespace
}  // namespace arl::testing
