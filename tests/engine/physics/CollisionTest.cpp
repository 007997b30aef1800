/*
 * Checks what the physics world reports when solid colliders touch and how it moves the bodies
 * involved. Scenes are built from boxes, a probe on a watched object records each call with its
 * contacts, and Step runs one pass. The first tests read those records, including how the two
 * sides of one contact mirror each other. The later ones ignore the calls and compare positions
 * and velocities after a pass, worked out from a step of 0.02 s.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

using CollisionTest = PhysicsTest;

// The default for positions and directions. Contact points and separations are compared with a
// looser 1e-3.
constexpr float kTol = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// A wall spanning x in [-0.5, 0.5]; the car comes from +x, kinematic, reporting its velocity.
TEST_F(CollisionTest, CarScrapingAWallEntersStaysAndExitsWithContactsFromEachSide) {
    Box("Wall", {{0, 0, 0}, {0.5f, 2, 10}});
    GameObject* car = Box("Car", {{3, 0, 0}, {1, 0.75f, 2}, Body::Kinematic});
    // Does not move the car, which is kinematic and placed by hand below. It matches that
    // movement, 0.1 per step of 0.02 s, and is what the contact reports as relative velocity.
    car->GetComponent<Rigidbody>()->velocity = {-5, 0, 0};
    PhysicsProbe* carProbe = Watch(car);
    PhysicsProbe* wallProbe = Watch(engine.FindObject("Wall"));
    // Step n puts the car's face at x = 1.05 - 0.1 n: touching from step 6 (0.45), 0.25 deep at 8.
    for (int n = 1; n <= 10; ++n) {
        // At step 5 the face is at 0.55, still 0.05 clear of the wall. From step 8 the car stands
        // still at 1.25, and steps 9 and 10 must report stays all the same.
        car->transform().SetPosition({2.05f - 0.1f * static_cast<float>(std::min(n, 8)), 0, 0});
        Step();
    }
    car->transform().SetPosition({3, 0, 0});
    Step();

    CallLog expected{{6, "Car", "CollisionEnter", "Wall"}};
    for (int s = 7; s <= 10; ++s) expected.push_back({s, "Car", "CollisionStay", "Wall"});
    expected.push_back({11, "Car", "CollisionExit", "Wall"});
    EXPECT_EQ(CallsOf("Car"), expected);
    ASSERT_EQ(CallsOf("Wall").size(), expected.size());
    // Both sides hear of the contact in the same pass, so this pins down which of them is called
    // first.
    EXPECT_EQ(calls.front().receiver, "Wall") << "the wall was created first";

    // The probe keeps one entry per call, in order: the first is the enter at step 6, index 2 is
    // step 8 and the last is the exit.
    const Collision& carEnter = carProbe->collisions.front();
    EXPECT_EQ(carEnter.collider, engine.FindObject("Wall")->GetComponent<BoxCollider>());
    EXPECT_EQ(carEnter.gameObject, engine.FindObject("Wall"));
    ASSERT_THAT(carEnter.contacts, Not(IsEmpty()));
    for (const ContactPoint& p : carEnter.contacts) {
        // The normal points from the other object towards the receiver, so the wall sees the
        // opposite sign below.
        ExpectNear(p.normal, {1, 0, 0});
        // Separation is negative while the shapes overlap: 0.45 - 0.5 = -0.05.
        EXPECT_NEAR(p.separation, -0.05f, 1e-3f);
        EXPECT_NEAR(p.point.x, 0.5f, 1e-3f) << "on the wall's surface";
    }
    // The other's velocity minus the receiver's own: 0 - (-5) = 5 for the car, and -5 - 0 = -5 for
    // the wall, which has no velocity.
    ExpectNear(carEnter.relativeVelocity, {5, 0, 0});

    const Collision& wallEnter = wallProbe->collisions.front();
    EXPECT_EQ(wallEnter.gameObject, car);
    ASSERT_THAT(wallEnter.contacts, Not(IsEmpty()));
    for (const ContactPoint& p : wallEnter.contacts) {
        ExpectNear(p.normal, {-1, 0, 0});
        EXPECT_NEAR(p.point.x, 0.45f, 1e-3f) << "on the car's surface";
    }
    ExpectNear(wallEnter.relativeVelocity, {-5, 0, 0});

    EXPECT_NEAR(carProbe->collisions[2].contacts.front().separation, -0.25f, 1e-3f) << "step 8";
    EXPECT_THAT(carProbe->collisions.back().contacts, IsEmpty()) << "an exit has no contacts";
}

TEST_F(CollisionTest, TurningIntoATriggerMidContactEndsTheContactAndStartsTheOverlap) {
    Box("Wall", {{0, 0, 0}, {0.5f, 2, 10}});
    // The near face is at 0.4, so the car is 0.1 deep from the first pass. Being kinematic it is
    // not pushed out, and the overlap lasts through all three.
    GameObject* car = Box("Car", {{1.4f, 0, 0}, {1, 0.75f, 2}, Body::Kinematic});
    Watch(car)->onCall = [car](const Call& c) {
        // The change is made while pass 1 is delivering its calls, and it counts from pass 2. That
        // pass logs the collision's exit first and the trigger's enter after it.
        if (c.what == "CollisionEnter") car->GetComponent<BoxCollider>()->isTrigger = true;
    };
    Step(3);
    EXPECT_THAT(CallsOf("Car"),
                ElementsAre(Call{1, "Car", "CollisionEnter", "Wall"}, Call{2, "Car", "CollisionExit", "Wall"},
                            Call{2, "Car", "TriggerEnter", "Wall"}, Call{3, "Car", "TriggerStay", "Wall"}));
}

// A box of half extents (1, 0.75, 2) pressed 0.3 into a wall; the push must take it exactly out.
struct PushCase {
    const char* name;
    Body body;
    bool wallFirst;      // the wall has the lower instanceId (the body is Bullet's second object)
    float wallYawDeg;    // the wall turned about +y
    Vector3 start;       // the body's position
    Vector3 expectMove;  // where the pass moves it
};

class PushOutTest : public ::testing::TestWithParam<PushCase>, public PhysicsScene {};

TEST_P(PushOutTest, MovesOnlyNonKinematicBodiesOutAlongTheNormal) {
    const PushCase& c = GetParam();
    // Held in a lambda so the wall can be made before or after the car; the order of creation
    // decides which has the lower id.
    auto wall = [&] {
        GameObject* w = Box("Wall", {{0, 0, 0}, {0.5f, 2, 10}});
        w->transform().SetRotation(Quaternion::Euler(0, c.wallYawDeg, 0));
    };
    if (c.wallFirst) wall();
    GameObject* car = Box("Car", {c.start, {1, 0.75f, 2}, c.body});
    if (!c.wallFirst) wall();
    Step();
    // The depth is the sum of the half extents less the distance: 1 + 0.5 - 1.2 = 0.3 along x, or
    // 2 + 0.5 - 2.2 = 0.3 for the turned wall.
    ExpectNear(car->transform().position(), c.start + c.expectMove);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PushOutTest,
    ::testing::Values(PushCase{"DynamicWallFirst", Body::Dynamic, true, 0, {1.2f, 0, 0}, {0.3f, 0, 0}},
                      PushCase{"DynamicBodyFirst", Body::Dynamic, false, 0, {1.2f, 0, 0}, {0.3f, 0, 0}},
                      PushCase{
                          "DynamicFromTheOtherSide", Body::Dynamic, false, 0, {-1.2f, 0, 0}, {-0.3f, 0, 0}},
                      // Turned by 90 degrees the wall is thin along z; the car's half length is 2.
                      PushCase{"DynamicTurnedWall", Body::Dynamic, true, 90, {0, 0, 2.2f}, {0, 0, 0.3f}},
                      PushCase{"KinematicStays", Body::Kinematic, true, 0, {1.2f, 0, 0}, {0, 0, 0}}),
    CaseName());

TEST_F(CollisionTest, TwoDynamicBodiesSharePushInInverseProportionToMass) {
    GameObject* light = Box("Light", {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, Body::Dynamic});
    GameObject* heavy = Box("Heavy", {{0.7f, 0, 0}, {0.5f, 0.5f, 0.5f}, Body::Dynamic});
    // The overlap is 0.5 + 0.5 - 0.7 = 0.3. With masses 1 and 3 the light box takes three
    // quarters, 0.225, and the heavy one a quarter, 0.075, which puts it at 0.775.
    heavy->GetComponent<Rigidbody>()->mass = 3;
    Step();
    ExpectNear(light->transform().position(), {-0.225f, 0, 0});
    ExpectNear(heavy->transform().position(), {0.775f, 0, 0});
}

TEST_F(CollisionTest, WallStopsTheVelocityIntoItAndKeepsTheRest) {
    Box("Wall", {{0, 0, 0}, {0.5f, 2, 10}});
    GameObject* car = Box("Car", {{1.5f, 0, 0}, {1, 0.75f, 2}, Body::Dynamic});
    Rigidbody* body = car->GetComponent<Rigidbody>();
    // The car starts exactly against the wall, and one step at -5 would take it 0.1 inside. It
    // must end where it was in x, with that part of the velocity gone, while z advances 3 * 0.02 =
    // 0.06 each step.
    body->velocity = {-5, 0, 3};
    Step();
    ExpectNear(car->transform().position(), {1.5f, 0, 0.06f});
    ExpectNear(body->velocity, {0, 0, 3});
    Step();
    ExpectNear(car->transform().position(), {1.5f, 0, 0.12f});
}

TEST_F(CollisionTest, BodyWhoseTwoPartsPressIntoOneWallMovesOnceByTheDeeper) {
    Box("Wall", {{0, 0, 0}, {0.5f, 2, 10}});
    GameObject* car = GameObject::Create("Car");
    car->AddComponent<Rigidbody>();
    // Front is 1 + 0.5 - 1.2 = 0.3 deep and Back 0.2. Both belong to the one body on the parent,
    // so adding the pushes would move it 0.5 instead of 0.3.
    Box("Front", {{1.2f, 0, 1}, {1, 0.5f, 0.5f}}, &car->transform());
    Box("Back", {{1.3f, 0, -1}, {1, 0.5f, 0.5f}}, &car->transform());
    Step();
    ExpectNear(car->transform().position(), {0.3f, 0, 0});
}

struct MotionCase {
    const char* name;
    Body body;
    bool useGravity;
    Vector3 velocity;
    Vector3 expectPosition;  // after one step from the origin
};

class BodyMotionTest : public ::testing::TestWithParam<MotionCase>, public PhysicsScene {};

TEST_P(BodyMotionTest, OnlyNonKinematicBodiesIntegrate) {
    const MotionCase& c = GetParam();
    GameObject* go = Box("Body", {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, c.body});
    Rigidbody* body = go->GetComponent<Rigidbody>();
    body->useGravity = c.useGravity;
    body->velocity = c.velocity;
    Step();
    // In the gravity row the velocity is updated before the position: -9.81 * 0.02 * 0.02 is about
    // -0.0039. Moving first would give 0, and the exact fall is half as far; the tolerance of 1e-5
    // tells them apart.
    ExpectNear(go->transform().position(), c.expectPosition, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BodyMotionTest,
    ::testing::Values(MotionCase{"StillWithoutGravity", Body::Dynamic, false, {0, 0, 0}, {0, 0, 0}},
                      MotionCase{"Velocity", Body::Dynamic, false, {1, 2, 3}, {0.02f, 0.04f, 0.06f}},
                      MotionCase{"Gravity", Body::Dynamic, true, {0, 0, 0}, {0, -9.81f * 0.02f * 0.02f, 0}},
                      MotionCase{"KinematicIgnoresBoth", Body::Kinematic, true, {1, 2, 3}, {0, 0, 0}}),
    CaseName());

}  // namespace
}  // namespace engine::physics_test
