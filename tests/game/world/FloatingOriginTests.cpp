// The floating origin on its own: how far a shift moves the world, when it shifts, and that a car
// put far out comes back within one step with everything around it kept in place.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/world/FloatingOrigin.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using engine::Vector3;

class FloatingOriginTest : public WorldFixture {
protected:
    FloatingOrigin* MakeOrigin(float stepMeters) {
        engine::BuildScope scope;
        auto* origin = engine::GameObject::Create("FloatingOrigin")->AddComponent<FloatingOrigin>();
        origin->stepMeters = stepMeters;
        return origin;
    }
};

TEST_F(FloatingOriginTest, AShiftIsTheSegmentLengthTimesTheLargestPowerOfTwoThatFits) {
    const struct {
        float carZ, step, shift;
    } rows[] = {
        {2048.5f, 100, 1600},                             // the maps' own segments: 100, 120 and 80 m
        {2048.5f, 120, 1920},    {2048.5f, 80, 1280},     // 2560 would overshoot the car
        {3199.9f, 100, 1600},                             // just short of the next power
        {3200.0f, 100, 3200},    {1000000, 100, 819200},  // far out: the rest goes in further shifts
        {2048.5f, 100.5f, 1608},  // a segment length with a fraction: 100.5 x 16, still exact
    };
    for (const auto& row : rows)
        EXPECT_EQ(FloatingOrigin::ShiftFor(row.carZ, row.step), row.shift) << row.carZ << " by " << row.step;
}

TEST_F(FloatingOriginTest, TheWorldMovesBackOnlyOnceTheCarIsPastTheShiftDistance) {
    FloatingOrigin* origin = MakeOrigin(100);
    LineCarControl* car = MakePlayer({2, 0, 2047});
    engine::GameObject* marker = Box("Marker", {2, 0, 2100}, {1, 1, 1});
    Steps(1);
    EXPECT_EQ(origin->shifts, 0);
    car->transform().SetPosition({2, 0, 2048.25f});
    Steps(1);
    EXPECT_EQ(origin->shifts, 1);
    EXPECT_EQ(origin->shiftedMeters, 1600);
    EXPECT_EQ(car->transform().position(), Vector3(2, 0, 448.25f));
    EXPECT_EQ(marker->transform().position(), Vector3(2, 0, 500));
}

TEST_F(FloatingOriginTest, ACarPutFarOutComesBackInOneStepWithItsSurroundings) {
    FloatingOrigin* origin = MakeOrigin(100);
    LineCarControl* car = MakePlayer({0, 0, 1000000});
    engine::GameObject* ahead = Box("Ahead", {0, 0, 1000064}, {1, 1, 1});
    Steps(1);
    const float carZ = car->transform().position().z;
    EXPECT_LE(carZ, origin->shiftAfterMeters);
    EXPECT_GT(origin->shifts, 1);
    EXPECT_EQ(origin->shiftedMeters + carZ, 1000000.0);
    EXPECT_EQ(ahead->transform().position().z - carZ, 64);
}

TEST_F(FloatingOriginTest, WithoutACarNothingMoves) {
    FloatingOrigin* origin = MakeOrigin(100);
    engine::GameObject* marker = Box("Marker", {0, 0, 5000}, {1, 1, 1});
    Steps(2);
    EXPECT_EQ(origin->shifts, 0);
    EXPECT_EQ(marker->transform().position().z, 5000);
}

TEST_F(FloatingOriginTest, ASegmentLengthOfNothingIsAWiringFault) {
    EXPECT_DEATH(MakeOrigin(0), "FloatingOrigin needs a segment length");
}

}  // namespace
