/*
 * Casts rays into a small fixed scene and compares the collider, distance, point and normal that
 * come back with values worked out by hand from the shapes' sizes. The table-driven cases ask the
 * world directly, with a fresh scene for each case. The timing cases put a behaviour into the
 * scene instead, let one fixed step run it, and then read what its own casts saw. The expected
 * distances rest on the positions set in the scene's constructor, so moving an object there
 * changes the numbers further down.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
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

constexpr std::uint32_t kAll = Physics::kAllLayers;
// The three targets get a layer each, so a mask can leave one out without losing the others. The
// numbers are bit positions, not masks: the ball alone is 1u << 3, which is 8.
constexpr int kWallLayer = 2;
constexpr int kBallLayer = 3;
constexpr int kSensorLayer = 5;
// Clears one layer's bit. To leave out two layers, join two results with &; joined with | they
// would leave out neither, because each puts back the bit the other cleared.
constexpr std::uint32_t Without(int layer) {
    return kAll & ~(1u << layer);
}

// Along +z from the origin: the car (origin inside its hull) with its bumper at z 2.25..2.75, a
// trigger sensor from z 5.5, a wall from z 9.5 to 10.5, a ball of radius 1 at z 30. Along +x: a box
// at x 10 turned by 30 degrees about +y.
class RaycastScene : public PhysicsScene {
public:
    RaycastScene() {
        car = Box("Car", {{0, 0, 0}, {1, 0.75f, 2}, Body::Kinematic});
        // The bumper has no Rigidbody of its own, so a hit on it names "Bumper" as the collider's
        // object but "Car", which holds the body, as the hit's gameObject().
        Box("Bumper", {{0, 0, 2.5f}, {1, 0.5f, 0.25f}}, &car->transform());
        Box("Sensor", {{0, 0, 6}, {1, 1, 0.5f}, Body::None, true})->layer = kSensorLayer;
        // The wall reaches 5 to either side, while the car, the sensor and the ball reach only 1.
        // A ray along z at x = 3 can therefore meet the wall alone, which the timing cases rely
        // on.
        Box("Wall", {{0, 0, 10}, {5, 5, 0.5f}})->layer = kWallLayer;
        GameObject* ball = GameObject::Create("Ball");
        ball->transform().SetPosition({0, 0, 30});
        ball->AddComponent<SphereCollider>()->radius = 1;
        ball->layer = kBallLayer;
        Box("Side", {{10, 0, 0}, {1, 1, 1}})->transform().SetRotation(Quaternion::Euler(0, 30, 0));
    }
    GameObject* car = nullptr;
};

struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    std::uint32_t mask;
    // Hands the car's transform to the cast as the tree to skip. That covers the bumper as well as
    // the hull, since the bumper is a child of the car.
    bool ignoreCar;
    const char* expectCollider;  // null: no hit
    const char* expectObject;    // RaycastHit::gameObject()
    // Measured along the normalised direction. From z 20 towards the ball's near side at z 29 it
    // is 9 even when the direction given is {0, 0, 7}.
    float expectDistance;
    Vector3 expectNormal;
};

class RaycastTest : public ::testing::TestWithParam<RayCase>, public RaycastScene {};

TEST_P(RaycastTest, FindsTheNearestEligibleSurface) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    const bool got = world->Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask,
                                    c.ignoreCar ? &car->transform() : nullptr);
    // The hit starts out empty, so a null collider after a miss shows that the cast wrote nothing
    // into it.
    if (!c.expectCollider) {
        EXPECT_FALSE(got) << (hit.collider ? hit.collider->gameObject().name : "");
        EXPECT_EQ(hit.collider, nullptr) << "a failed cast leaves the hit alone";
        return;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.collider->gameObject().name, c.expectCollider);
    EXPECT_EQ(hit.gameObject()->name, c.expectObject);
    EXPECT_NEAR(hit.distance, c.expectDistance, 1e-4f);
    const Vector3 unit = c.direction.normalized();
    EXPECT_NEAR(hit.point.x, c.origin.x + unit.x * c.expectDistance, 1e-4f);
    EXPECT_NEAR(hit.point.y, c.origin.y + unit.y * c.expectDistance, 1e-4f);
    EXPECT_NEAR(hit.point.z, c.origin.z + unit.z * c.expectDistance, 1e-4f);
    EXPECT_NEAR(hit.normal.x, c.expectNormal.x, 1e-4f);
    EXPECT_NEAR(hit.normal.y, c.expectNormal.y, 1e-4f);
    EXPECT_NEAR(hit.normal.z, c.expectNormal.z, 1e-4f);
}

const Vector3 kFwd{0, 0, 1};
const Vector3 kFacing{0, 0, -1};
// The side box's face lies 1 from its centre, but the ray meets it at 30 degrees, so the centre is
// 1 / cos 30 = 1.155 beyond the hit and the distance is 8.845. The ray strikes tan 30 = 0.577 off
// the middle of the face, inside its half width of 1, so no edge is involved.
const float kCos30 = std::cos(30 * Mathf::Deg2Rad);
const Vector3 kSideFace = Quaternion::Euler(0, 30, 0) * Vector3{-1, 0, 0};

// The limits come in pairs: the wall's face at 9.5 is missed with a reach of 9.4 and hit with
// exactly 9.5, so the maximum distance is inclusive. A box that holds the origin, or has it on its
// surface, is passed over: from z 10 inside the wall the ball is hit at 29 - 10 = 19, and from its
// face at 9.5 the distance is 19.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(
        RayCase{"OwnBumperWithoutIgnoreTree", {}, kFwd, 100, kAll, false, "Bumper", "Car", 2.25f, kFacing},
        RayCase{"IgnoreTreeSkipsTheCaster",
                {},
                kFwd,
                100,
                Without(kSensorLayer),
                true,
                "Wall",
                "Wall",
                9.5f,
                kFacing},
        RayCase{
            "MaskWithTheTriggerLayerHitsIt", {}, kFwd, 100, kAll, true, "Sensor", "Sensor", 5.5f, kFacing},
        RayCase{"MaskSkipsLayers",
                {},
                kFwd,
                100,
                Without(kSensorLayer) & Without(kWallLayer),
                true,
                "Ball",
                "Ball",
                29,
                kFacing},
        RayCase{"MaskOfOneLayer", {}, kFwd, 100, 1u << kBallLayer, false, "Ball", "Ball", 29, kFacing},
        RayCase{"EmptyMask", {}, kFwd, 100, 0, true, nullptr, nullptr, 0, {}},
        RayCase{"TooShort", {}, kFwd, 9.4f, Without(kSensorLayer), true, nullptr, nullptr, 0, {}},
        RayCase{"JustLongEnough", {}, kFwd, 9.5f, Without(kSensorLayer), true, "Wall", "Wall", 9.5f, kFacing},
        RayCase{"OriginInsideSeesBeyond", {0, 0, 10}, kFwd, 100, kAll, false, "Ball", "Ball", 19, kFacing},
        RayCase{"OriginOnTheSurfaceSeesBeyond",
                {0, 0, 9.5f},
                kFwd,
                100,
                kAll,
                false,
                "Ball",
                "Ball",
                19.5f,
                kFacing},
        RayCase{
            "DirectionNeedNotBeUnit", {0, 0, 20}, {0, 0, 7}, 100, kAll, false, "Ball", "Ball", 9, kFacing},
        RayCase{"TurnedBoxGivesItsFaceNormal",
                {},
                {1, 0, 0},
                100,
                kAll,
                true,
                "Side",
                "Side",
                10 - 1 / kCos30,
                kSideFace},
        RayCase{"NothingBehind", {0, 0, -5}, {0, 0, -1}, 100, kAll, false, nullptr, nullptr, 0, {}},
        RayCase{"InfiniteReach",
                {0, 0, 20},
                kFwd,
                std::numeric_limits<float>::infinity(),
                kAll,
                false,
                "Ball",
                "Ball",
                9,
                kFacing}),
    CaseName());

// Moves the wall, then casts, from FixedUpdate: the ray must see the wall where it is now.
class MoveAndCast : public Behaviour {
public:
    GameObject* wall = nullptr;
    // Stays at -1 if the cast misses, which cannot be mistaken for a real distance.
    float seen = -1;
    void FixedUpdate() override {
        wall->transform().SetPosition({0, 0, 5});
        RaycastHit hit;
        // The moved wall has its near face at z 4.5, so the distance from z -10 is 14.5. A cast
        // that still used the old pose would give 19.5.
        if (Physics::Raycast({3, 0, -10}, {0, 0, 1}, hit, 100)) seen = hit.distance;
    }
};

TEST(RaycastTiming, SeesMovesMadeEarlierInTheSameFixedUpdate) {
    RaycastScene scene;
    auto* caster = GameObject::Create("Caster")->AddComponent<MoveAndCast>();
    caster->wall = scene.engine.FindObject("Wall");
    scene.Step();
    EXPECT_NEAR(caster->seen, 14.5f, 1e-4f);
}

// A pair of rays, cast after a move in the same FixedUpdate, answers as two single casts do; a bad
// first ray leaves the second one reading the poses itself.
class MoveAndCastPair : public Behaviour {
public:
    GameObject* wall = nullptr;
    Vector3 first, second;
    std::pair<bool, bool> paired, single;
    RaycastHit pairedHits[2], singleHits[2];
    void FixedUpdate() override {
        wall->transform().SetPosition({0, 0, 5});
        const Vector3 origin{3, 0, -10};
        // The pair goes first, straight after the move. If the single casts ran before it, they
        // could already have brought the poses up to date and hidden a pair that fails to do so
        // itself.
        paired = Physics::RaycastPair(origin, first, pairedHits[0], second, pairedHits[1], 100);
        single = {Physics::Raycast(origin, first, singleHits[0], 100),
                  Physics::Raycast(origin, second, singleHits[1], 100)};
    }
};

TEST(RaycastPair, AnswersAsTwoSingleCastsAfterAMove) {
    // Only the +z ray can meet the wall. The cases put it first, put it second after a zero
    // direction that cannot be cast, and put it second after a valid ray that misses.
    const Vector3 kCases[][2] = {{{0, 0, 1}, {0, 0, -1}}, {{0, 0, 0}, {0, 0, 1}}, {{0, 0, -1}, {0, 0, 1}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "first " << c[0].z << ", second " << c[1].z);
        // A new scene for each case puts the wall back at z 10, so the caster's move is a real one
        // each time.
        RaycastScene scene;
        auto* caster = GameObject::Create("Caster")->AddComponent<MoveAndCastPair>();
        caster->wall = scene.engine.FindObject("Wall");
        caster->first = c[0];
        caster->second = c[1];
        scene.Step();
        EXPECT_EQ(caster->paired, caster->single);
        // Without this, a pair and two single casts that all missed would agree and the test would
        // pass without proving anything.
        EXPECT_TRUE(caster->paired.first || caster->paired.second) << "the moved wall is in one ray's way";
        for (int i = 0; i < 2; ++i) {
            // Compared exactly, not within a tolerance: the pair must give the very same result as
            // the single cast.
            EXPECT_EQ(caster->pairedHits[i].collider, caster->singleHits[i].collider);
            EXPECT_EQ(caster->pairedHits[i].distance, caster->singleHits[i].distance);
        }
    }
}

struct BadRay {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
};

class BadRayTest : public ::testing::TestWithParam<BadRay>, public RaycastScene {};

TEST_P(BadRayTest, HitsNothingAndLogsOnce) {
    const BadRay& c = GetParam();
    LogCapture logs;
    RaycastHit hit;
    EXPECT_FALSE(world->Raycast(c.origin, c.direction, hit, c.maxDistance));
    // The same bad ray is cast twice on purpose: both casts must fail, but together they may log
    // only one message, so a bad ray cast on each step does not flood the log.
    EXPECT_FALSE(world->Raycast(c.origin, c.direction, hit, c.maxDistance));
    EXPECT_EQ(logs.Count("physics"), 1);
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_TRUE(world->Raycast({0, 0, 20}, {0, 0, 1}, hit, 100)) << "the world goes on";
}

// Comparisons with NaN are false, so a plain test such as maxDistance < 0 would let it through;
// the NaN rows guard against that.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Inputs, BadRayTest,
                         ::testing::Values(BadRay{"ZeroDirection", {}, {0, 0, 0}, 10},
                                           BadRay{"NaNDirection", {}, {kNaN, 0, 1}, 10},
                                           BadRay{"NaNOrigin", {kNaN, 0, 0}, {0, 0, 1}, 10},
                                           BadRay{"NegativeDistance", {}, {0, 0, 1}, -1},
                                           BadRay{"NaNDistance", {}, {0, 0, 1}, kNaN}),
                         CaseName());

// The static call has no world to ask here, although a collider stands in the ray's path. It must
// answer false instead of failing.
TEST(RaycastWithoutWorld, IsFalse) {
    Engine engine;
    GameObject::Create("Wall")->AddComponent<BoxCollider>();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, 100));
}

}  // namespace
}  // namespace engine::physics_test
