/*
 * Pins down the rotation conventions on bare quaternions first, then the way transforms combine
 * them with position, scale and parenthood. The later world positions are worked out by hand and
 * rest on the first test's rule that a yaw of 90 turns forward to the right. The hierarchy tests
 * spawn objects through the shared fixture, set local values or parents, and read the world values
 * back. Positions are compared by distance and rotations by the angle between them, each with its
 * own tolerance, because float results seldom match exactly. Tabled cases add a trace so that a
 * failure tells which row it came from.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine {
// Readable failure messages.
inline std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    // Defined in the namespace of Vector3 so that argument-dependent lookup finds it when the test
    // framework streams a vector from another namespace.
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace engine

namespace engine::core_test {
namespace {

constexpr float kTol = 1e-4f;
// Quaternion::Angle reads a few hundredths of a degree between equal float rotations.
constexpr float kAngleTol = 0.2f;

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tol = kTol) {
    // The tolerance bounds the straight-line distance, so one number covers the three components
    // together.
    if (Vector3::Distance(actual, expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

TEST(QuaternionTest, EulerAnglesTurnTheAxesOfTheLeftHandedFrame) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // To trace an order row, take Euler (90, 90, 0) on up: z does nothing, x takes up to forward,
    // y takes forward to right. With y first, up would stay put and then end at forward.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 0, 90}, Vector3::forward(), Vector3::forward()},
        // The order z, then x, then y: each of these differs under any other order.
        {{90, 90, 0}, Vector3::up(), Vector3::right()},
        {{0, 90, 90}, Vector3::right(), Vector3::up()},
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler" << c.euler << " * " << c.input);
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
    }
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    // Pitch stays within ±80 here, because at ±90 the yaw and roll can no longer be told apart;
    // the next test covers that.
    const Vector3 angles[] = {{0, 0, 0},      {10, 20, 30}, {-45, 135, 60}, {80, 270, 350},
                              {-80, -170, 5}, {0, 359, 0},  {45, 0, 180},   {30, 200, -100}};
    for (const Vector3& e : angles) {
        SCOPED_TRACE(::testing::Message() << "Euler" << e);
        const Vector3 back = Quaternion::Euler(e).eulerAngles();
        // The angles come back in the range from 0 up to 360, so -45 reads as 315. DeltaAngle
        // takes the difference around the circle and counts the two as equal.
        EXPECT_NEAR(Mathf::DeltaAngle(back.x, e.x), 0, 0.01f);
        EXPECT_NEAR(Mathf::DeltaAngle(back.y, e.y), 0, 0.01f);
        EXPECT_NEAR(Mathf::DeltaAngle(back.z, e.z), 0, 0.01f);
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            // The upper bound is strict: a full turn has to read as 0, not as 360.
            EXPECT_LT(a, 360.0f);
        }
    }
}

// At a pitch of ±90, yaw and roll turn about the same axis and only their combination is fixed.
// (90, 30, 20) is the same rotation as (90, 10, 0), so the test compares the rebuilt rotations
// instead of the angles.
TEST(QuaternionTest, EulerAnglesAtGimbalLockStillDescribeTheSameRotation) {
    for (const Vector3& e : {Vector3{90, 30, 20}, Vector3{-90, 30, 20}, Vector3{90, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << "Euler" << e);
        const Quaternion q = Quaternion::Euler(e);
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(q.eulerAngles()), q), kAngleTol);
    }
}

TEST(QuaternionTest, LookRotationPointsForwardAlongTheDirection) {
    for (const Vector3& dir : {Vector3::right(), Vector3::back(), Vector3{1, 1, 1}, Vector3{0, -1, 1}}) {
        SCOPED_TRACE(::testing::Message() << "towards " << dir);
        const Quaternion q = Quaternion::LookRotation(dir);
        // The directions need not have unit length: (1, 1, 1) is longer than 1, hence the
        // normalized expectation.
        EXPECT_TRUE(Near(q * Vector3::forward(), dir.normalized()));
        // Many rotations bring forward onto `dir`, differing by a roll about it. This check rules
        // out those that leave the object upside down.
        EXPECT_GE((q * Vector3::up()).y, 0.0f) << "up stays on the upper side";
    }
    // Looking straight up runs parallel to the up axis, which leaves no preferred roll, so only
    // the forward direction is checked.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
}

using TransformTest = EngineTest;

TEST_F(TransformTest, PointsGoThroughTheParentsRotationAndScale) {
    GameObject* parent = Spawn("Parent");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localRotation = Quaternion::Euler(0, 90, 0);
    parent->transform().localScale = {1, 1, 3};
    GameObject* child = Spawn("Child", parent);
    child->transform().localPosition = {0, 0, 1};
    child->transform().localRotation = Quaternion::Euler(0, 90, 0);

    // Scale acts first, then rotation, then position: (0, 0, 1) becomes (0, 0, 3), turns to (3, 0,
    // 0) and lands on (13, 0, 0). Rotating before scaling would give (11, 0, 0).
    EXPECT_TRUE(Near(child->transform().position(), {13, 0, 0}));
    EXPECT_TRUE(Near(child->transform().forward(), Vector3::back()));
    EXPECT_TRUE(Near(parent->transform().TransformPoint({0, 2, 1}), {13, 2, 0}));
    // The child's own turn takes (0, 0, 1) to (1, 0, 0), and its position makes that (1, 0, 1).
    // The parent scales it to (1, 0, 3), turns it to (3, 0, -1) and adds 10 to x.
    EXPECT_TRUE(Near(child->transform().TransformPoint({0, 0, 1}), {13, 0, -1}));

    for (const Vector3& p : {Vector3{1, 2, 3}, Vector3{-4, 0, 7}, Vector3::zero()}) {
        SCOPED_TRACE(::testing::Message() << p);
        EXPECT_TRUE(Near(child->transform().InverseTransformPoint(child->transform().TransformPoint(p)), p));
        EXPECT_TRUE(Near(child->transform().TransformPoint(child->transform().InverseTransformPoint(p)), p));
    }
    // A world position has to be taken back through the parent before it is stored: (5, 5, 5)
    // corresponds to about (-5, 5, -1.67) in the parent's space.
    child->transform().SetPosition({5, 5, 5});
    EXPECT_TRUE(Near(child->transform().position(), {5, 5, 5}));
    child->transform().SetRotation(Quaternion::identity());
    EXPECT_LT(Quaternion::Angle(child->transform().rotation(), Quaternion::identity()), kAngleTol);
}

TEST_F(TransformTest, SetParentKeepsEitherTheWorldPoseOrTheLocalValues) {
    struct Case {
        const char* name;
        bool worldPositionStays;
        Vector3 worldAfter;
    };
    // With the local values kept, (1, 2, 3) doubles to (2, 4, 6), the yaw of 90 turns that to (6,
    // 4, -2), and the parent's position makes it (16, 4, -2).
    const Case cases[] = {
        {"world pose stays", true, {1, 2, 3}},
        {"local values stay", false, {10 + 3 * 2, 2 * 2, -1 * 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = Spawn("Parent");
        parent->transform().localPosition = {10, 0, 0};
        parent->transform().localRotation = Quaternion::Euler(0, 90, 0);
        parent->transform().localScale = {2, 2, 2};
        GameObject* item = Spawn("Item");
        item->transform().localPosition = {1, 2, 3};
        item->transform().localRotation = Quaternion::Euler(0, 45, 0);

        item->transform().SetParent(&parent->transform(), c.worldPositionStays);
        EXPECT_TRUE(Near(item->transform().position(), c.worldAfter));
        // Kept local values add the parent's turn: 90 + 45 = 135.
        const float yaw = c.worldPositionStays ? 45 : 135;
        EXPECT_LT(Quaternion::Angle(item->transform().rotation(), Quaternion::Euler(0, yaw, 0)), kAngleTol);
        EXPECT_TRUE(
            Near(item->transform().lossyScale(), c.worldPositionStays ? Vector3::one() : Vector3{2, 2, 2}));
        EXPECT_EQ(parent->transform().childCount(), 1);
        EXPECT_EQ(parent->transform().GetChild(0), &item->transform());
        Destroy(parent);
        Step();
    }
}

TEST_F(TransformTest, SetParentRefusesCycles) {
    GameObject* a = Spawn("A");
    GameObject* b = Spawn("B", a);
    GameObject* c = Spawn("C", b);
    // Neither A's grandchild nor A itself may become its parent. Both calls leave the hierarchy as
    // it was; an accepted cycle would give a walk up from C no end.
    a->transform().SetParent(&c->transform());
    a->transform().SetParent(&a->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(&c->transform().root(), &a->transform());
    EXPECT_TRUE(c->transform().IsChildOf(a->transform()));
    EXPECT_FALSE(a->transform().IsChildOf(c->transform()));
}

TEST_F(TransformTest, FindFollowsASlashSeparatedPath) {
    GameObject* car = Spawn("Car");
    GameObject* body = Spawn("Body", car);
    GameObject* light = Spawn("Light", body);
    // A second Light directly under Car, so that "Body/Light" has to resolve step by step and a
    // search by the last name alone could return the wrong one.
    Spawn("Light", car);
    struct Case {
        const char* path;
        GameObject* expected;
    };
    // An empty path gives the starting transform itself, but an empty step inside a path, as in
    // "Body//Light", matches no child and gives null.
    const Case cases[] = {
        {"Body", body},           {"Body/Light", light}, {"Body/Missing", nullptr},
        {"Light/Body", nullptr},  {"Missing", nullptr},  {"", car},
        {"Body//Light", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Transform* found = car->transform().Find(c.path);
        EXPECT_EQ(found ? &found->gameObject() : nullptr, c.expected);
    }
}

TEST_F(TransformTest, SiblingOrderFollowsCreationAndCanBeChanged) {
    GameObject* parent = Spawn("P");
    GameObject* first = Spawn("First", parent);
    GameObject* second = Spawn("Second", parent);
    EXPECT_EQ(first->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(second->transform().GetSiblingIndex(), 1);
    // Moving the first child to the end closes the gap it leaves, so Second slides from index 1 to
    // 0.
    first->transform().SetAsLastSibling();
    EXPECT_EQ(parent->transform().GetChild(0), &second->transform());
    EXPECT_EQ(first->transform().GetSiblingIndex(), 1);
}

TEST_F(TransformTest, ActiveFlagPropagatesDownTheHierarchy) {
    GameObject* root = Spawn("Root");
    GameObject* mid = Spawn("Mid", root);
    GameObject* leaf = Spawn("Leaf", mid);
    struct Case {
        bool root, mid, leaf;
        bool midInHierarchy, leafInHierarchy;
    };
    const Case cases[] = {
        {true, true, true, true, true},     {false, true, true, false, false},
        {true, false, true, false, false},  {true, true, false, true, false},
        {false, false, true, false, false},
    };
    // The same three objects serve for each row, so flags carry over from the row before and the
    // changes in both directions are exercised as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.root << c.mid << c.leaf);
        root->SetActive(c.root);
        mid->SetActive(c.mid);
        leaf->SetActive(c.leaf);
        EXPECT_EQ(root->activeInHierarchy(), c.root);
        EXPECT_EQ(mid->activeInHierarchy(), c.midInHierarchy);
        EXPECT_EQ(leaf->activeInHierarchy(), c.leafInHierarchy);
        // An inactive ancestor changes only the state in the hierarchy. The leaf keeps its own
        // flag and so reappears when the ancestor comes back.
        EXPECT_EQ(leaf->activeSelf(), c.leaf);
    }
}

}  // namespace
}  // namespace engine::core_test
