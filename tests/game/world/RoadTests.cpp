// The road loop: the leapfrog order, the direction flag, which segments are hidden, and the road
// trigger that only the player's car moves, once per lap.

#include <gtest/gtest.h>

#include <vector>

#include "game/world/TriggerNextRoad.h"
#include "tests/game/world/WorldFixture.h"

namespace {

// Drives a ring of road segments that is extended by moving its rearmost segment one loop length
// ahead. SetNextRoad moves the segment at currentRoad and then advances that index, wrapping at
// the end of the list. The first tests call it directly to check positions, direction and hiding;
// the last two let a car set it off through trigger volumes. MakeRoad must run first in each test,
// as the helpers read the road it stores.
class RoadTest : public WorldFixture {
protected:
    // `count` segments 100 units apart along z, starting at 0, each with a little x and y to drop.
    RoadSetting* MakeRoad(int count, float distance, bool backwards = false) {
        engine::BuildScope scope;
        road = MakeLanes();
        // For an unbroken road the distance must be the number of segments times their spacing.
        // With three segments, 3 x 100 = 300 puts segment 0 right behind segment 2 at 200.
        road->distance = distance;
        road->b = backwards;
        for (int i = 0; i < count; ++i) {
            engine::GameObject* segment = engine::GameObject::Create("Road" + std::to_string(i));
            segment->transform().localPosition = {0.5f, -0.1f, 100.0f * static_cast<float>(i)};
            road->roads.push_back(segment);
        }
        return road;
    }

    float Z(int i) const { return road->roads[static_cast<size_t>(i)]->transform().localPosition.z; }
    bool Shown(int i) const { return road->roads[static_cast<size_t>(i)]->activeSelf(); }

    RoadSetting* road = nullptr;
};

TEST_F(RoadTest, EachPassMovesTheOldestSegmentAWholeLoopAheadInTurn) {
    MakeRoad(3, 300);
    EXPECT_EQ(RoadSetting::Instance, road);
    // Each row holds the three z values after one more pass. The fourth pass comes back to segment
    // 0 and takes it from 300 to 600.
    const float expected[][3] = {{300, 100, 200}, {300, 400, 200}, {300, 400, 500}, {600, 400, 500}};
    for (const auto& after : expected) {
        road->SetNextRoad();
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Z(i), after[i]) << "segment " << i;
    }
    // Four passes over three segments leave the index at 4 % 3 = 1, the segment to be moved next.
    EXPECT_EQ(road->currentRoad, 1);
    const engine::Vector3 moved = road->roads[0]->transform().localPosition;
    EXPECT_FLOAT_EQ(moved.x, 0);  // x and y of a moved segment are 0
    EXPECT_FLOAT_EQ(moved.y, 0);
}

TEST_F(RoadTest, WithTheDirectionFlagSegmentsMoveTowardMinusZ) {
    MakeRoad(2, 200, true);
    road->SetNextRoad();
    road->SetNextRoad();
    // The distance is subtracted here: 0 - 200 = -200, and segment 1 goes from 100 to -100.
    EXPECT_FLOAT_EQ(Z(0), -200);
    EXPECT_FLOAT_EQ(Z(1), -100);
}

TEST_F(RoadTest, FourSegmentsAreNeverHiddenFiveOrMoreHideTheTwoMovedLast) {
    // Four and five lie on either side of the hiding limit.
    for (int count : {4, 5, 7}) {
        SCOPED_TRACE(count);
        MakeRoad(count, 100.0f * static_cast<float>(count));
        // Two full rounds also show that hidden segments come back and that the index wraps.
        for (int pass = 0; pass < 2 * count; ++pass) {
            const int moved = pass % count;
            // Adding count before the remainder keeps the index from going negative. On the first
            // pass with five segments, moved is 0 and before is 4, so the last segment is hidden
            // although it has not moved yet.
            const int before = (moved + count - 1) % count;
            road->SetNextRoad();
            for (int i = 0; i < count; ++i) {
                const bool hidden = count > 4 && (i == moved || i == before);
                EXPECT_EQ(Shown(i), !hidden) << "pass " << pass << ", segment " << i;
            }
        }
        // The segments are not children of the road object and have to be destroyed one by one.
        // The road's list can still be read in the next line because destruction takes effect
        // later, with the step.
        engine::Destroy(&road->gameObject());
        for (engine::GameObject* segment : road->roads) engine::Destroy(segment);
        Steps(1);
    }
}

TEST_F(RoadTest, AnEmptyLoopLogsAndMovesNothing) {
    MakeRoad(0, 100);
    road->SetNextRoad();
    EXPECT_EQ(road->currentRoad, 0);
    EXPECT_EQ(Count(engine::LogLevel::Warning), 1);
}

TEST_F(RoadTest, OnlyThePlayerDrivingThroughARoadTriggerMovesASegment) {
    MakeRoad(3, 300);
    Box("RoadTrigger", {0, 0, 10}, {20, 4, 2}, "Untagged", BodyKind::None, true)
        ->AddComponent<TriggerNextRoad>();
    // This car stands in the trigger from the start, so only its tag can keep the loop from
    // moving.
    engine::GameObject* traffic = Box("Traffic", {0, 0, 10}, {2, 1.5f, 4}, "AI", BodyKind::Kinematic);
    Steps(2);
    EXPECT_EQ(road->currentRoad, 0);
    engine::Destroy(traffic);

    // The car reaches from -2 to 2, short of the trigger at 9 to 11. At z = 9 it reaches from 7 to
    // 11 and overlaps.
    engine::GameObject* player = Box("Player", {0, 0, 0}, {2, 1.5f, 4}, "Player", BodyKind::Kinematic);
    Steps(1);
    EXPECT_EQ(road->currentRoad, 0);
    player->transform().SetPosition({0, 0, 9});
    Steps(3);  // entering once moves once, however long the car stays inside
    EXPECT_EQ(road->currentRoad, 1);
    EXPECT_FLOAT_EQ(Z(0), 300);
}

TEST_F(RoadTest, ARoadTriggerMovesTheLoopOncePerLapHoweverOftenTheCarCrossesIt) {
    // Three segments at 0, 100 and 200, each with its trigger at its centre; the loop is 300 long.
    MakeRoad(3, 300);
    // As a child of its segment, a trigger travels with it when the segment is moved ahead.
    for (engine::GameObject* segment : road->roads)
        Box("NextRoad", {0, 0, 0}, {20, 4, 1}, "Untagged", BodyKind::None, true, kQuietLayer,
            &segment->transform())
            ->AddComponent<TriggerNextRoad>();
    // The car starts behind the loop and is then put straight at 100, so it never touches segment
    // 0's trigger at 0 on the way.
    engine::GameObject* player = Box("Player", {0, 0, -50}, {2, 1.5f, 4}, "Player", BodyKind::Kinematic);
    Steps(1);

    // The car is 4 long and a trigger 1, so they overlap within 2.5 of each other. Stepping back 6
    // is therefore a real exit, and returning is a new entry.
    const struct {
        float carZ;
        int next;  // currentRoad once the car stands there
        const char* why;
    } path[] = {
        {100, 1, "segment 1's trigger moves segment 0 to 300"},
        {94, 1, "out behind it"},
        {100, 1, "back in: spent"},
        {94, 1, "out again"},
        {100, 1, "and in again: still spent"},
        {200, 2, "segment 2's trigger moves segment 1 to 400, re-arming segment 1's trigger"},
        {194, 2, "out behind it"},
        {200, 2, "back in: spent"},
        {300, 0, "segment 0 came round: its trigger counts again and moves segment 2 to 500"},
        {400, 1, "segment 1, moved and re-armed, counts again"},
    };
    for (const auto& row : path) {
        player->transform().SetPosition({0, 0, row.carZ});
        Steps(1);
        EXPECT_EQ(road->currentRoad, row.next) << "car at " << row.carZ << ": " << row.why;
    }
    // Four entries counted: segment 0 moved twice, 0 to 300 to 600, and the other two once each.
    EXPECT_FLOAT_EQ(Z(0), 600);
    EXPECT_FLOAT_EQ(Z(1), 400);
    EXPECT_FLOAT_EQ(Z(2), 500);
}

}  // namespace
