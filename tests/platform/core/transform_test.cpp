/*
 * Tests Transform by itself, with plain objects on the stack linked through attachTo and no engine
 * or scene. Local position, rotation and scale go in, and world values are read back through the
 * chain of parents, or the other way round. Expected results are either vectors worked out by hand
 * or the same value reached by a second route, such as a matrix against a point transform. Angles
 * are in degrees, an unrotated transform looks along +z with +y up, and a yaw of 90 turns forward
 * to +x.
 */
#include "platform/core/transform.h"
#include "support/math_expect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace arl {
namespace {

// Absolute tolerance for float rounding. Several checks on Euler angles pass a wider 1e-3, because
// their values run to hundreds of degrees.
constexpr float kTol = 1e-4f;

void expectVecNear(glm::vec3 actual, glm::vec3 expected, float tol = kTol) {
    testing::expectVecNear(actual, expected, tol);
}

void expectSameRotation(glm::quat actual, glm::quat expected, float tol = kTol) {
    testing::expectSameRotation(actual, expected, tol);
}

void expectMatNear(const glm::mat4& actual, const glm::mat4& expected, float tol = kTol) {
    // glm matrices are indexed column first. The failure message prints the column and then the
    // row, so "31" means column 3, row 1.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], tol) << c << r;
    }
}

bool isFinite(glm::vec3 v) {
    // False for NaN as well as for infinity, in whichever component it appears.
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void setLocal(Transform& t, glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    t.setLocalPosition(position);
    t.setLocalRotation(rotation);
    t.setLocalScale(scale);
}

// Three levels with rotations and non-uniform scales on each.
class TransformChain : public ::testing::Test {
protected:
    // Attaching with false keeps the local values just set; with true they would be recalculated
    // to hold the world placement and the hand-worked numbers below would no longer fit.
    TransformChain() {
        setLocal(root, {1, 2, 3}, eulerToQuat({0, 90, 0}), {2, 2, 2});
        setLocal(middle, {0, 0, 1}, eulerToQuat({90, 0, 0}), {1, 3, 1});
        setLocal(leaf, {1, 0, 0}, eulerToQuat({10, 20, 30}), {0.5f, 1, 2});
        middle.attachTo(&root, false);
        leaf.attachTo(&middle, false);
    }

    // Declared parent first, so destruction runs leaf, middle, root and no transform outlives its
    // parent.
    Transform root;
    Transform middle;
    Transform leaf;
};

TEST(TransformBasics, StartsAtIdentity) {
    const Transform t;
    EXPECT_EQ(t.parent(), nullptr);
    expectVecNear(t.position(), {0, 0, 0});
    expectSameRotation(t.rotation(), glm::identity<glm::quat>());
    expectVecNear(t.lossyScale(), {1, 1, 1});
    expectMatNear(t.localToWorldMatrix(), glm::mat4(1.0f));
    expectMatNear(t.worldToLocalMatrix(), glm::mat4(1.0f));
}

TEST_F(TransformChain, WorldValuesComposeTheParents) {
    // middle: root's origin plus root's rotation of root's scale of its local position.
    expectVecNear(middle.position(), {3, 2, 3});
    expectSameRotation(middle.rotation(), eulerToQuat({0, 90, 0}) * eulerToQuat({90, 0, 0}));
    // The child's own rotation applies first: the pitch takes +z to -y, which root's yaw leaves
    // alone. In the same way up goes from +y to +z and then to +x.
    expectVecNear(middle.forward(), {0, -1, 0});
    expectVecNear(middle.right(), {0, 0, -1});
    expectVecNear(middle.up(), {1, 0, 0});
    // At a pitch of 90, yaw and roll turn about the same axis, so many angle triples describe this
    // rotation. The expected reading puts the whole turn into yaw and leaves roll at 0.
    expectVecNear(middle.eulerAngles(), {90, 90, 0});
    expectVecNear(middle.lossyScale(), {2, 6, 2});
    // leaf's local (1, 0, 0) is (1, 0, 1) in root space, (2, 0, -2) from root's origin.
    expectVecNear(leaf.position(), {3, 2, 1});
    expectSameRotation(leaf.rotation(), middle.rotation() * eulerToQuat({10, 20, 30}));
}

TEST_F(TransformChain, WorldSettersReadBack) {
    leaf.setPosition({-4, 5, 0.5f});
    expectVecNear(leaf.position(), {-4, 5, 0.5f});
    // The setter has to store a local position that middle maps back to the requested world point.
    // The rotation check below does the same for the local rotation.
    expectVecNear(middle.transformPoint(leaf.localPosition()), {-4, 5, 0.5f});

    const glm::quat q = eulerToQuat({-30, 120, 45});
    leaf.setRotation(q);
    expectSameRotation(leaf.rotation(), q);
    expectSameRotation(middle.rotation() * leaf.localRotation(), q);

    leaf.setEulerAngles({20, 300, 10});
    // These angles already lie between 0 and 360 with a pitch well short of 90, so they come back
    // as the same triple.
    expectVecNear(leaf.eulerAngles(), {20, 300, 10}, 1e-3f);
    // Moving a parent carries the child; no cache can go stale.
    const glm::vec3 before = leaf.position();
    // The leaf shifts by exactly 10 although root's scale is 2, because root's position is added
    // after its scale has been applied.
    root.setPosition(root.position() + glm::vec3(0, 10, 0));
    expectVecNear(leaf.position(), before + glm::vec3(0, 10, 0));
}

TEST_F(TransformChain, MatricesAgreeWithPointAndVectorTransforms) {
    const glm::mat4 toWorld = leaf.localToWorldMatrix();
    const glm::mat4 toLocal = leaf.worldToLocalMatrix();
    // Both orders are checked, with scales and rotations mixed over three levels.
    expectMatNear(toLocal * toWorld, glm::mat4(1.0f));
    expectMatNear(toWorld * toLocal, glm::mat4(1.0f));

    // The origin shows the translation by itself; the other samples bring in rotation and uneven
    // scale.
    const std::vector<glm::vec3> samples = {{0, 0, 0}, {1, 0, 0}, {0, -2, 5}, {3.5f, 1, -7}};
    for (const auto& p : samples) {
        expectVecNear(leaf.transformPoint(p), glm::vec3(toWorld * glm::vec4(p, 1)));
        expectVecNear(leaf.inverseTransformPoint(p), glm::vec3(toLocal * glm::vec4(p, 1)));
        expectVecNear(leaf.inverseTransformPoint(leaf.transformPoint(p)), p);
        // A w of 0 drops the translation column, so vectors are turned and scaled but not moved,
        // while points use a w of 1.
        expectVecNear(leaf.transformVector(p), glm::vec3(toWorld * glm::vec4(p, 0)));
        expectVecNear(leaf.inverseTransformVector(p), glm::vec3(toLocal * glm::vec4(p, 0)));
        // Directions turn only: scale does not change their length.
        expectVecNear(leaf.transformDirection(p), leaf.rotation() * p);
        expectVecNear(leaf.inverseTransformDirection(leaf.transformDirection(p)), p);
    }
    expectVecNear(leaf.transformPoint({0, 0, 0}), leaf.position());
    // The leaf sits at its own origin in its own space.
    expectVecNear(leaf.inverseTransformPoint(leaf.position()), {0, 0, 0});
}

TEST(TransformAttach, WorldPositionStaysKeepsWorldValues) {
    struct Case {
        const char* name;
        glm::vec3 parentPosition;
        glm::quat parentRotation;
        glm::vec3 parentScale;
        glm::quat childRotation;
    };
    const glm::quat none = glm::identity<glm::quat>();
    // A child at an odd angle under uneven scale would need shear, which a scale vector cannot
    // hold. The uneven case therefore keeps the axes lined up: 120 - 30 = 90 degrees of yaw. The
    // child's x axis then lies along the parent's z, so its scale of 1 has to become 1 / 4
    // locally.
    const std::vector<Case> cases = {
        {"translated", {5, -1, 2}, none, {1, 1, 1}, eulerToQuat({10, 20, 30})},
        {"rotated", {0, 0, 0}, eulerToQuat({30, 60, -10}), {1, 1, 1}, eulerToQuat({0, 45, 0})},
        {"uniform scale",
         {1, 2, 3},
         eulerToQuat({0, 90, 0}),
         {3, 3, 3},
         eulerToQuat({15, -40, 70})},
        {"non-uniform scale, aligned",
         {1, 0, 0},
         eulerToQuat({0, 30, 0}),
         {1, 2, 4},
         eulerToQuat({0, 120, 0})},
        {"mirrored", {0, 1, 0}, none, {-1, 1, 1}, eulerToQuat({0, 90, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform parent;
        setLocal(parent, c.parentPosition, c.parentRotation, c.parentScale);
        Transform child;
        setLocal(child, {4, 5, 6}, c.childRotation, {1, 2, 3});
        // The child has no parent yet, so these world values equal the local ones just set.
        const glm::vec3 position = child.position();
        const glm::quat rotation = child.rotation();
        const glm::vec3 scale = child.lossyScale();

        ASSERT_TRUE(child.attachTo(&parent, true));
        EXPECT_EQ(child.parent(), &parent);
        expectVecNear(child.position(), position);
        expectSameRotation(child.rotation(), rotation);
        expectVecNear(child.lossyScale(), scale);

        // And back out to the root.
        ASSERT_TRUE(child.attachTo(nullptr, true));
        EXPECT_EQ(child.parent(), nullptr);
        expectVecNear(child.localPosition(), position);
        expectSameRotation(child.localRotation(), rotation);
        expectVecNear(child.localScale(), scale);
    }
}

TEST(TransformAttach, MovingBetweenParentsKeepsWorldValues) {
    Transform a, b, child;
    setLocal(a, {1, 1, 1}, eulerToQuat({0, 45, 0}), {2, 2, 2});
    setLocal(b, {-3, 0, 7}, eulerToQuat({20, -70, 5}), {0.5f, 0.5f, 0.5f});
    setLocal(child, {1, 2, 3}, eulerToQuat({5, 6, 7}), {1, 1, 1});
    child.attachTo(&a, false);
    // Taken after joining a, so a's influence is included: the scale is 2, not 1. Under b, whose
    // scale is 0.5, the local scale has to become 4 to keep it.
    const glm::vec3 position = child.position();
    const glm::quat rotation = child.rotation();
    const glm::vec3 scale = child.lossyScale();
    ASSERT_TRUE(child.attachTo(&b, true));
    expectVecNear(child.position(), position);
    expectSameRotation(child.rotation(), rotation);
    expectVecNear(child.lossyScale(), scale);
}

TEST(TransformAttach, WithoutWorldPositionStaysKeepsLocalValues) {
    Transform parent, child;
    setLocal(parent, {10, 0, 0}, eulerToQuat({0, 90, 0}), {2, 2, 2});
    setLocal(child, {0, 0, 1}, eulerToQuat({0, 0, 30}), {1, 1, 1});
    ASSERT_TRUE(child.attachTo(&parent, false));
    expectVecNear(child.localPosition(), {0, 0, 1});
    expectVecNear(child.localScale(), {1, 1, 1});
    expectVecNear(child.localEulerAngles(), {0, 0, 30}, 1e-3f);
    // The local (0, 0, 1) is doubled and turned to (2, 0, 0), then added to the parent's (10, 0,
    // 0).
    expectVecNear(child.position(), {12, 0, 0});
    expectVecNear(child.lossyScale(), {2, 2, 2});
}

TEST(TransformAttach, RefusesCycles) {
    Transform a, b, c;
    ASSERT_TRUE(b.attachTo(&a, false));
    ASSERT_TRUE(c.attachTo(&b, false));
    a.setLocalPosition({1, 2, 3});
    EXPECT_TRUE(c.isDescendantOf(&a));
    EXPECT_TRUE(c.isDescendantOf(&b));
    EXPECT_FALSE(a.isDescendantOf(&c));
    // A transform does not count as its own descendant, so attachTo has to refuse the self case as
    // well as the descendants.
    EXPECT_FALSE(a.isDescendantOf(&a));
    EXPECT_FALSE(a.isDescendantOf(nullptr));

    // Self, child and grandchild are refused in both modes. The checks after the loop confirm that
    // the refused calls left the links and a's local position unchanged.
    for (bool stays : {false, true}) {
        EXPECT_FALSE(a.attachTo(&a, stays));
        EXPECT_FALSE(a.attachTo(&b, stays));
        EXPECT_FALSE(a.attachTo(&c, stays));
        EXPECT_FALSE(b.attachTo(&c, stays));
    }
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(c.parent(), &b);
    expectVecNear(a.localPosition(), {1, 2, 3});

    // Once b leaves a, a may go below c.
    ASSERT_TRUE(b.attachTo(nullptr, false));
    // c still hangs below b, but b is now a root, so the chain up from c no longer meets a.
    EXPECT_TRUE(a.attachTo(&c, true));
    expectVecNear(a.position(), {1, 2, 3});
}

TEST(TransformAttach, ZeroScaleParentGivesFiniteValues) {
    Transform parent, child;
    parent.setLocalScale({0, 1, 1});
    child.setLocalPosition({3, 4, 5});
    ASSERT_TRUE(child.attachTo(&parent, true));
    // Converting to local space would divide x by the parent's 0, giving infinity or NaN that
    // would then spread through later calculations.
    EXPECT_TRUE(isFinite(child.localPosition()));
    EXPECT_TRUE(isFinite(child.localScale()));
    child.setPosition({7, 8, 9});
    EXPECT_TRUE(isFinite(child.localPosition()));
    // Whatever local x is stored gets multiplied by 0, so the requested 7 cannot be reached and
    // reads as 0. The y and z values are unaffected.
    expectVecNear(child.position(), {0, 8, 9});
}

TEST(TransformRotate, SelfAndWorldAxes) {
    struct Case {
        const char* name;
        glm::vec3 euler;
        Space space;
        glm::vec3 forward;
        glm::vec3 up;
    };
    // Each case starts from a 90 degree yaw: forward is world right.
    const std::vector<Case> cases = {
        {"pitch about own right tilts down", {90, 0, 0}, Space::Self, {0, -1, 0}, {1, 0, 0}},
        {"pitch about world x spins about forward", {90, 0, 0}, Space::World, {1, 0, 0}, {0, 0, 1}},
        {"yaw is the same either way", {0, 90, 0}, Space::Self, {0, 0, -1}, {0, 1, 0}},
        {"yaw in world", {0, 90, 0}, Space::World, {0, 0, -1}, {0, 1, 0}},
        {"roll about own forward", {0, 0, 90}, Space::Self, {1, 0, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform t;
        t.setEulerAngles({0, 90, 0});
        t.rotate(c.euler, c.space);
        expectVecNear(t.forward(), c.forward);
        expectVecNear(t.up(), c.up);

        Transform u;
        u.setEulerAngles({0, 90, 0});
        // Each case has one non-zero angle, always 90, so the matching axis can be picked from it
        // and the axis-angle overload must give the same rotation as the Euler one.
        const glm::vec3 axis = c.euler.x != 0 ? kRight : (c.euler.y != 0 ? kUp : kForward);
        u.rotate(axis, 90.0f, c.space);
        expectSameRotation(u.rotation(), t.rotation());
    }
}

TEST(TransformRotate, UnderARotatedParent) {
    Transform parent, child;
    parent.setEulerAngles({0, 90, 0});
    child.attachTo(&parent, false);
    // Own axes: the child's up is the parent's up, its right is world -z.
    child.rotate(kRight, 90.0f, Space::Self);
    expectVecNear(child.forward(), {0, -1, 0});
    // Back to the parent's orientation, so the world-space turn does not start from the result of
    // the first one.
    child.setLocalRotation(glm::identity<glm::quat>());
    child.rotate(kRight, 90.0f, Space::World);
    // Under the parent's yaw the child already faces world x, so a turn about that axis keeps
    // forward and moves up to +z.
    expectVecNear(child.forward(), {1, 0, 0});
    expectVecNear(child.up(), {0, 0, 1});
}

TEST(TransformRotate, ManySmallTurnsStayUnitLength) {
    Transform t;
    // Rounding errors in each product would build up over this many turns if the length were left
    // to drift.
    for (int i = 0; i < 10000; ++i) t.rotate(kUp, 1.0f);
    EXPECT_NEAR(glm::length(t.localRotation()), 1.0f, 1e-5f);
    // 10000 degrees is 280 degrees.
    EXPECT_NEAR(t.eulerAngles().y, 280.0f, 0.05f);
    EXPECT_NEAR(t.forward().y, 0.0f, 1e-4f);
}

TEST(TransformRotate, RotateAroundMovesAndTurns) {
    struct Case {
        glm::vec3 start;
        glm::vec3 point;
        glm::vec3 axis;
        float degrees;
        glm::vec3 position;
        glm::vec3 forward;
    };
    // In the third case the offset from the point is (0, -1, -5); the pitch turns it to (0, 5,
    // -1), and adding the point back gives (0, 6, -1). The fourth axis has length 2 and must still
    // give a plain 180 degree turn. The last axis is zero, so neither position nor rotation
    // changes.
    const std::vector<Case> cases = {
        {{1, 0, 0}, {0, 0, 0}, kUp, 90, {0, 0, -1}, {1, 0, 0}},
        {{0, 0, -5}, {0, 0, 0}, kUp, -90, {5, 0, 0}, {-1, 0, 0}},
        {{0, 0, -5}, {0, 1, 0}, kRight, 90, {0, 6, -1}, {0, -1, 0}},
        {{3, 0, 0}, {1, 0, 0}, {0, 2, 0}, 180, {-1, 0, 0}, {0, 0, -1}},
        {{3, 0, 0}, {1, 0, 0}, {0, 0, 0}, 45, {3, 0, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        Transform t;
        t.setPosition(c.start);
        t.rotateAround(c.point, c.axis, c.degrees);
        expectVecNear(t.position(), c.position);
        expectVecNear(t.forward(), c.forward);
    }

    // Under a scaled and rotated parent the point and axis are still in world space.
    Transform parent, child;
    setLocal(parent, {2, 0, 0}, eulerToQuat({0, 30, 0}), {2, 2, 2});
    child.attachTo(&parent, false);
    child.setPosition({1, 0, 0});
    // Setting the world rotation cancels the parent's 30 degrees, so forward starts at +z and a 90
    // degree turn must end at exactly +x.
    child.setRotation(glm::identity<glm::quat>());
    child.rotateAround({0, 0, 0}, kUp, 90);
    expectVecNear(child.position(), {0, 0, -1});
    expectVecNear(child.forward(), {1, 0, 0});
}

TEST(TransformLook, LookAtPointsForward) {
    struct Case {
        glm::vec3 position;
        glm::vec3 target;
        glm::vec3 worldUp;
        glm::vec3 forward;
        glm::vec3 up;
    };
    // Up is the part of worldUp at right angles to forward. For the target (0, 3, 3) that is (0,
    // 1, 0) minus (0, 0.5, 0.5), or (0, 0.5, -0.5), scaled to unit length. The last case passes a
    // downward worldUp and ends upside down.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 5}, kUp, {0, 0, 1}, {0, 1, 0}},
        {{0, 0, 0}, {5, 0, 0}, kUp, {1, 0, 0}, {0, 1, 0}},
        {{1, 1, 1}, {1, 1, -9}, kUp, {0, 0, -1}, {0, 1, 0}},
        {{0, 0, 0}, {0, 3, 3}, kUp, {0, 0.70710678f, 0.70710678f}, {0, 0.70710678f, -0.70710678f}},
        {{0, 0, 0}, {0, 5, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, 0}, {5, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        Transform t;
        t.setPosition(c.position);
        t.lookAt(c.target, c.worldUp);
        expectVecNear(t.forward(), c.forward);
        expectVecNear(t.up(), c.up);
    }
}

TEST(TransformLook, DegenerateLooksKeepTheRotation) {
    Transform t;
    t.setPosition({1, 2, 3});
    t.setEulerAngles({10, 20, 30});
    const glm::quat before = t.rotation();
    // The target is the transform's own position, so there is no direction to look along.
    // Normalising that zero vector would give NaN, as it would for the two zero setters below.
    t.lookAt({1, 2, 3});
    t.setForward({0, 0, 0});
    t.setUp({0, 0, 0});
    expectSameRotation(t.rotation(), before);

    // Straight up with world up: forward still points there and nothing is NaN.
    t.lookAt({1, 10, 3});
    expectVecNear(t.forward(), {0, 1, 0});
    // With forward parallel to world up, many up vectors are equally valid, so only finiteness is
    // checked.
    EXPECT_TRUE(isFinite(t.up()));
}

TEST(TransformLook, LookAtUnderAParent) {
    Transform parent, child;
    setLocal(parent, {0, 0, 10}, eulerToQuat({0, 180, 0}), {3, 3, 3});
    child.attachTo(&parent, false);
    // The child sits at its parent's origin, (0, 0, 10), so the direction is (5, 0, 0) in world
    // space. The parent's half turn and scale of 3 must not change the result.
    child.lookAt({5, 0, 10});
    expectVecNear(child.forward(), {1, 0, 0});
    expectVecNear(child.up(), {0, 1, 0});
}

TEST(TransformLook, SetForwardAndSetUp) {
    Transform t;
    // Only the direction of the argument counts; its length of 2 does not show in the result.
    t.setForward({2, 0, 0});
    expectVecNear(t.forward(), {1, 0, 0});
    expectVecNear(t.up(), {0, 1, 0});

    // Setting up keeps the heading where it can.
    t.setUp({0, 0, 1});
    expectVecNear(t.up(), {0, 0, 1});
    expectVecNear(t.forward(), {1, 0, 0});
    t.setUp({0, 1, 1});
    expectVecNear(t.up(), {0, 0.70710678f, 0.70710678f});
    expectVecNear(t.forward(), {1, 0, 0});
    // Up along the current forward: the smallest turn of the up axis.
    t.setUp({1, 0, 0});
    expectVecNear(t.up(), {1, 0, 0});
    // The old heading cannot be kept once up points along it, so the check asks only that the two
    // axes remain perpendicular.
    EXPECT_NEAR(glm::dot(t.forward(), t.up()), 0.0f, kTol);
}

TEST(TransformTranslate, SelfAxesIgnoreScale) {
    Transform parent, t;
    parent.setLocalScale({2, 2, 2});
    t.attachTo(&parent, false);
    t.setLocalScale({5, 5, 5});
    t.setEulerAngles({0, 90, 0});

    // One unit along own forward is one world unit along +x, despite the scales of 5 and 2.
    t.translate({0, 0, 1});
    expectVecNear(t.position(), {1, 0, 0});
    t.translate({0, 0, 1}, Space::World);
    expectVecNear(t.position(), {1, 0, 1});
    // Own right is (0, 0, -1) and own up is (0, 1, 0), so the step is (0, 2, -1) in world space,
    // taking (1, 0, 1) to (1, 2, 0).
    t.translate({1, 2, 0}, Space::Self);
    expectVecNear(t.position(), {1, 2, 0});
}

TEST(TransformEuler, LocalAnglesReadBackModulo360) {
    Transform t;
    t.setLocalEulerAngles({0, -90, 0});
    // Angles read back between 0 and 360: -90 + 360 = 270.
    expectVecNear(t.localEulerAngles(), {0, 270, 0}, 1e-3f);
    expectVecNear(t.forward(), {-1, 0, 0});
    t.setLocalEulerAngles({-30, 0, 0});
    expectVecNear(t.localEulerAngles(), {330, 0, 0}, 1e-3f);
    // Looking up 30 degrees.
    expectVecNear(t.forward(), {0, 0.5f, 0.8660254f});
}

TEST(TransformRotationStorage, UnitKeptAsGivenOthersNormalised) {
    Transform t;
    const glm::quat q = eulerToQuat({12, 34, 56});
    t.setLocalRotation(q);
    // Exact comparison on purpose: normalising a quaternion that is already unit length could
    // change its last bits.
    EXPECT_EQ(t.localRotation(), q);
    // Tripling every component keeps the rotation but makes the length 3, which the setter has to
    // bring back to 1.
    t.setLocalRotation(q * 3.0f);
    EXPECT_NEAR(glm::length(t.localRotation()), 1.0f, 1e-6f);
    expectSameRotation(t.localRotation(), q);
}

}  // namespace
}  // namespace arl
