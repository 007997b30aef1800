/*
 * Checks how colliders turn transforms and sizes into shapes, and how the physics world copes when
 * those values change or are unusable. Most cases are table rows holding a function that builds or
 * alters a scene, which a parameterised test runs on a fixture derived from PhysicsScene. Objects
 * are created, the interesting ones are watched, and each Step runs one pass and adds to a call
 * log whose entries carry the number of the pass. Changes made between two steps are therefore
 * expected in the log under the number of the later one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::physics_test {
namespace {

using ::testing::ElementsAre;

using ColliderTest = PhysicsTest;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Compares by component. A NaN in either vector fails the check, since its difference is never
// within the tolerance, and the bad-data cases rely on that.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// The rows are made while the tests are being registered, before any scene exists. That is why a
// row holds a function to build the collider and not the collider itself.
struct BoundsCase {
    const char* name;
    std::function<Collider*()> build;
    Vector3 center, extents;
};

class BoundsTest : public ::testing::TestWithParam<BoundsCase>, public PhysicsScene {};

TEST_P(BoundsTest, CoverTheShapeInWorldAxes) {
    // No Step comes first, so the bounds must follow from the transform and the collider's fields
    // as they stand now.
    const Bounds b = GetParam().build()->bounds();
    ExpectNear(b.center, GetParam().center);
    ExpectNear(b.extents, GetParam().extents);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BoundsTest,
                         ::testing::Values(BoundsCase{"BoxTurnedAndScaled",
                                                      [] {
                                                          GameObject* go = GameObject::Create("Box");
                                                          go->transform().localPosition = {1, 2, 3};
                                                          go->transform().localScale = {2, 1, 1};
                                                          go->transform().SetLocalEulerAngles({0, 90, 0});
                                                          auto* box = go->AddComponent<BoxCollider>();
                                                          // Scaling gives a box of 2 by 2 by 4. The quarter
                                                          // turn about y swaps x and z, making 4 by 2 by 2,
                                                          // and the extents are half of that: 2, 1, 1.
                                                          box->size = {1, 2, 4};
                                                          return box;
                                                      },
                                                      {1, 2, 3},
                                                      {2, 1, 1}},
                                           BoundsCase{"BoxCentreOffsetUnderAScaledParent",
                                                      [] {
                                                          GameObject* parent = GameObject::Create("Parent");
                                                          parent->transform().localPosition = {0, 0, 10};
                                                          parent->transform().localScale = {2, 2, 2};
                                                          auto* box =
                                                              GameObject::Create("Box", &parent->transform())
                                                                  ->AddComponent<BoxCollider>();
                                                          // The offset is scaled by the parent before its
                                                          // position is added: 1 * 2 + 10 = 12. The size is
                                                          // left at its default of 1, which the same scale
                                                          // doubles, so the extents are 1.
                                                          box->center = {0, 0, 1};
                                                          return box;
                                                      },
                                                      {0, 0, 12},
                                                      {1, 1, 1}},
                                           BoundsCase{"BoxMirroredByANegativeScale",
                                                      [] {
                                                          GameObject* go = GameObject::Create("Box");
                                                          go->transform().localScale = {-1, 1, 1};
                                                          auto* box = go->AddComponent<BoxCollider>();
                                                          box->size = {2, 2, 2};
                                                          // The negative scale carries the centre from 1 to
                                                          // -1, but the extents must stay positive.
                                                          box->center = {1, 0, 0};
                                                          return box;
                                                      },
                                                      {-1, 0, 0},
                                                      {1, 1, 1}},
                                           BoundsCase{"SphereScaledByItsLargestAxis",
                                                      [] {
                                                          GameObject* go = GameObject::Create("Ball");
                                                          // A sphere stays round under uneven scale: the
                                                          // default radius 0.5 times the largest axis, 3,
                                                          // gives 1.5 in every direction.
                                                          go->transform().localScale = {1, 3, -2};
                                                          return go->AddComponent<SphereCollider>();
                                                      },
                                                      {0, 0, 0},
                                                      {1.5f, 1.5f, 1.5f}}),
                         CaseName());

// The function is called with 2.5 to lengthen the car and then with 1 to restore it, so it must
// set an absolute length and not multiply the current one.
struct ResizeCase {
    const char* name;
    std::function<void(GameObject& car, float lengthFactor)> stretch;
};

class ResizeTest : public ::testing::TestWithParam<ResizeCase>, public PhysicsScene {};

// The car reaches z 2, the gate starts at z 4: stretched 2.5 times it reaches z 5.
TEST_P(ResizeTest, TakesEffectAtTheNextPass) {
    // The braces give position, half extents, body kind and whether it is a trigger. A half length
    // of 2 is what makes the car end at z 2.
    GameObject* car = Box("Car", {{0, 0, 0}, {1, 0.75f, 2}, Body::Kinematic});
    Box("Gate", {{0, 0, 5}, {2, 2, 1}, Body::None, true});
    Watch(engine.FindObject("Gate"));
    // The first pass has the car at its normal length and must log nothing; the expected calls
    // start at pass 2.
    Step();
    GetParam().stretch(*car, 2.5f);
    Step();
    GetParam().stretch(*car, 1);
    Step();
    EXPECT_THAT(CallsOf("Gate"),
                ElementsAre(Call{2, "Gate", "TriggerEnter", "Car"}, Call{3, "Gate", "TriggerExit", "Car"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ResizeTest,
    ::testing::Values(ResizeCase{"Size",
                                 [](GameObject& car, float f) {
                                     // The size is the full length, twice the half extents given
                                     // to Box, so a factor of 1 gives back exactly the car built
                                     // above.
                                     car.GetComponent<BoxCollider>()->size = {2, 1.5f, 4 * f};
                                 }},
                      ResizeCase{"Scale",
                                 [](GameObject& car, float f) {
                                     // Leaves the collider's own size alone, so the world has to
                                     // notice a change that is made only in the transform.
                                     car.transform().localScale = {1, 1, f};
                                 }}),
    CaseName());

TEST_F(ColliderTest, SphereTouchesABoxAtItsRadius) {
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>()->radius = 1;
    ball->AddComponent<Rigidbody>()->isKinematic = true;
    Box("Gate", {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, Body::None, true});
    Watch(ball);
    // The radius 1 and the half extent 0.5 meet at x 1.5. At 1.55 there is a gap of 0.05, at 1.45
    // an overlap of 0.05, so only the middle pass touches.
    for (float x : {1.55f, 1.45f, 1.55f}) {
        ball->transform().SetPosition({x, 0, 0});
        Step();
    }
    EXPECT_THAT(CallsOf("Ball"),
                ElementsAre(Call{2, "Ball", "TriggerEnter", "Gate"}, Call{3, "Ball", "TriggerExit", "Gate"}));
}

// Each case feeds one kind of bad data for several passes: one "physics" line, a safe value, and the
// world goes on.
struct BadDataCase {
    // A row's function gets the scene as a parameter because it is written outside the fixture and
    // has no other way to reach its helpers.
    const char* name;
    std::function<void(PhysicsScene&)> run;
};

class BadDataTest : public ::testing::TestWithParam<BadDataCase>, public PhysicsScene {};

TEST_P(BadDataTest, LogsOneLineAndCarriesOn) {
    // Must exist before the case runs, or the line it logs would be missed.
    LogCapture logs;
    GetParam().run(*this);
    // The bad value is met on several passes or calls, so exactly one line also means that the
    // warning is not repeated each time.
    EXPECT_EQ(logs.Count("physics"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BadDataTest,
    ::testing::Values(
        BadDataCase{"ZeroSizeGetsAMillimetre",
                    [](PhysicsScene& p) {
                        // The gate has no thickness along x, yet it must still be found inside the
                        // car on all three passes: one enter and two stays make three calls.
                        p.Box("Car", {{0, 0, 0}, {1, 0.75f, 2}, Body::Kinematic});
                        p.Box("Gate", {{0, 0, 0}, {0, 2, 1}, Body::None, true});
                        p.Watch(p.engine.FindObject("Gate"));
                        p.Step(3);
                        EXPECT_EQ(p.CallsOf("Gate").size(), 3u);
                    }},
        BadDataCase{"NonFinitePoseKeepsTheLastGoodOne",
                    [](PhysicsScene& p) {
                        GameObject* car = p.Box("Car", {{0, 0, 0}, {1, 0.75f, 2}, Body::Kinematic});
                        p.Box("Gate", {{0, 0, 0}, {2, 2, 1}, Body::None, true});
                        p.Watch(p.engine.FindObject("Gate"));
                        // This pass gives the car a good pose at the origin, which is the one that
                        // has to be kept when the next is not finite.
                        p.Step();
                        car->transform().SetPosition({kNaN, 0, 0});
                        // Passes 2 to 4 see the NaN. The car counts as still standing in the gate,
                        // so they log stays and no exit.
                        p.Step(3);
                        // A finite pose is taken up again at once: at z 50 the car is out of the
                        // gate, and pass 5 logs the exit.
                        car->transform().SetPosition({0, 0, 50});
                        p.Step();
                        EXPECT_THAT(p.CallsOf("Gate"), ElementsAre(Call{1, "Gate", "TriggerEnter", "Car"},
                                                                   Call{2, "Gate", "TriggerStay", "Car"},
                                                                   Call{3, "Gate", "TriggerStay", "Car"},
                                                                   Call{4, "Gate", "TriggerStay", "Car"},
                                                                   Call{5, "Gate", "TriggerExit", "Car"}));
                    }},
        BadDataCase{"LayerOutOfRangeCountsAsZero",
                    [](PhysicsScene& p) {
                        // Layer 40 has no bit in the mask, so the wall is treated as being on
                        // layer 0. Its near face is at z 9.5, well inside the ray's reach of 100.
                        p.Box("Wall", {{0, 0, 10}, {5, 5, 0.5f}})->layer = 40;
                        RaycastHit hit;
                        for (int i = 0; i < 3; ++i) {
                            // Mask 1 holds only the bit of layer 0 and must hit; mask 2 holds only
                            // that of layer 1 and must miss.
                            EXPECT_TRUE(p.world->Raycast({}, {0, 0, 1}, hit, 100, 1u));
                            EXPECT_FALSE(p.world->Raycast({}, {0, 0, 1}, hit, 100, 2u));
                        }
                    }},
        BadDataCase{"NonFiniteVelocityStops",
                    [](PhysicsScene& p) {
                        GameObject* go = p.Box("Body", {{1, 2, 3}, {0.5f, 0.5f, 0.5f}, Body::Dynamic});
                        // Only x is bad, but the whole velocity is expected to read zero
                        // afterwards, and the body must not have moved.
                        go->GetComponent<Rigidbody>()->velocity = {kNaN, 0, 0};
                        p.Step(3);
                        ExpectNear(go->transform().position(), {1, 2, 3});
                        ExpectNear(go->GetComponent<Rigidbody>()->velocity, {0, 0, 0});
                    }},
        BadDataCase{"MassNotPositiveCountsAsOne",
                    [](PhysicsScene& p) {
                        GameObject* a = p.Box("A", {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, Body::Dynamic});
                        GameObject* b = p.Box("B", {{0.7f, 0, 0}, {0.5f, 0.5f, 0.5f}, Body::Dynamic});
                        // With -2 taken as 1 the masses are equal. The boxes overlap by 0.5 + 0.5
                        // - 0.7 = 0.3, so each moves 0.15: A to -0.15 and B from 0.7 to 0.85.
                        b->GetComponent<Rigidbody>()->mass = -2;
                        p.Step();
                        ExpectNear(a->transform().position(), {-0.15f, 0, 0});
                        ExpectNear(b->transform().position(), {0.85f, 0, 0});
                        // Puts both boxes back into the overlap, so that the second pass has to
                        // use the bad mass again and still adds no second line.
                        b->transform().SetPosition({0.7f, 0, 0});
                        a->transform().SetPosition({0, 0, 0});
                        p.Step();
                    }},
        BadDataCase{"NonFiniteStepMovesNothing",
                    [](PhysicsScene& p) {
                        GameObject* go = p.Box("Body", {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, Body::Dynamic});
                        go->GetComponent<Rigidbody>()->velocity = {1, 0, 0};
                        // Calls the world directly to choose the step length. The velocity of 1
                        // would show as movement if either step were used, and the two bad steps
                        // together may log only one line.
                        p.world->OnFixedStep(kNaN);
                        p.world->OnFixedStep(-1);
                        ExpectNear(go->transform().position(), {0, 0, 0});
                    }}),
    CaseName());

}  // namespace
}  // namespace engine::physics_test
