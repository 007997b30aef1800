// The physics world under a floating origin: moving the whole scene between two passes starts and
// ends no touch, keeps the push-out where it was, and rays see the moved world.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/ShiftOrigin.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::physics_test {
namespace {

using ShiftOriginTest = PhysicsTest;

TEST_F(ShiftOriginTest, AShiftBetweenPassesStartsAndEndsNoTouch) {
    // Near 2 km, where a shift back by 1600 m is exact: a car whose nose just touches a gate's face,
    // a trigger it sits well inside, and a crate resting on a floor under gravity (a solid contact
    // pushed out every pass).
    GameObject* car = Box("Car", {{0.5f, 0, 2047.5f}, {1, 0.75f, 2}, Body::Kinematic});
    Box("Gate", {{0.5f, 0, 2050.0f}, {2, 2, 0.5f}, Body::None, true});  // near face at 2049.5
    Box("Zone", {{0, 0, 2047}, {4, 4, 4}, Body::None, true});
    GameObject* crate = Box("Crate", {{5, 0, 2060}, {0.5f, 0.5f, 0.5f}, Body::Dynamic});
    crate->GetComponent<Rigidbody>()->useGravity = true;
    Box("Floor", {{5, -1, 2060}, {3, 0.5f, 3}});
    car->layer = 3;  // the one layer the ray below sees
    Watch(car);
    Watch(crate);
    Step(3);
    const float crateY = crate->transform().position().y;
    ASSERT_THAT(CallsOf("Car"), ::testing::Contains(Call{1, "Car", "TriggerEnter", "Gate"}));
    ASSERT_THAT(CallsOf("Crate"), ::testing::Contains(Call{1, "Crate", "CollisionEnter", "Floor"}));
    calls.clear();

    ShiftOrigin({0, 0, -1600});
    Step();
    EXPECT_THAT(calls, ::testing::UnorderedElementsAre(Call{4, "Car", "TriggerStay", "Gate"},
                                                       Call{4, "Car", "TriggerStay", "Zone"},
                                                       Call{4, "Crate", "CollisionStay", "Floor"}));
    EXPECT_EQ(car->transform().position(), Vector3(0.5f, 0, 447.5f));
    EXPECT_NEAR(crate->transform().position().y, crateY, 1e-6f) << "the push-out settles where it did";

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, 0, 440}, Vector3::forward(), hit, 20, 1u << 3));
    EXPECT_EQ(hit.collider->gameObject().name, "Car");
    EXPECT_FLOAT_EQ(hit.distance, 5.5f);
}

}  // namespace
}  // namespace engine::physics_test
