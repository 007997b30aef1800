// Lane spawners: the first wait, the placement, the occupied volume, the freed volume's shorter
// wait, the traffic cap and the empty pool, and the spawner row.

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Collider.h"
#include "game/world/SpawnCar.h"
#include "game/world/SpawnParent.h"
#include "tests/game/world/WorldFixture.h"

namespace {

// Runs rows of lane spawners against a real traffic pool, one attempt per step. A spawner adds up
// time until its wait is over, then takes a car from the pool, gives it its own pose and lane, and
// draws a new wait. The car now standing in the spawner's volume blocks it until the volume is
// empty again. A test normally calls FillPool and then MakeRow, whose probe makes the attempts, so
// steps taken after that count toward the wait. Steps are 0.02 s long, which is where the step
// counts in the tests come from.
class SpawnTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        MakeLanes();
        pool = engine::GameObject::Create("Pool")->AddComponent<PoolW>();
    }

    void FillPool(int templateCount) {
        // Templates are added to the fixture's list, so a second call without clearing it would
        // pool the earlier ones again.
        for (int i = 0; i < templateCount; ++i)
            templates.push_back(TrafficTemplate({}, "Traffic" + std::to_string(i)));
        pool->Init(templates);
    }

    // A row at z = 100 with one spawner per lane (`lanes` of them), each with a 3 x 2 x 6 volume;
    // every step runs a spawn attempt on the row, as the race controller does once the run is on.
    void MakeRow(int lanes = 1) {
        // The row component is added before its spawners exist but has to list them all, so the
        // scope stays open until the loop has made them.
        engine::BuildScope scope;
        engine::GameObject* parent = engine::GameObject::Create("SpawnParent");
        parent->transform().SetPosition({0, 0, 100});
        row = parent->AddComponent<SpawnParent>();
        for (int i = 0; i < lanes; ++i) {
            engine::GameObject* go =
                Box("Spawn" + std::to_string(i), {kLanes[static_cast<size_t>(i)], 0, 0}, {3, 2, 6},
                    "Untagged", BodyKind::None, true, kQuietLayer, &parent->transform());
            // The slight turn lets a test tell a car that took the spawner's rotation from one
            // that kept its own.
            go->transform().localRotation = engine::Quaternion::Euler(0, 10, 0);
            auto* spawner = go->AddComponent<SpawnCar>();
            // Lanes follow the index, so spawner 2 gets Way::Three.
            spawner->way = static_cast<Way>(i);
        }
        MakeProbe([this] { row->SpawnCar(); });
    }

    SpawnCar* Spawner(int i = 0) const { return row->spawnCars[static_cast<size_t>(i)]; }
    int Active() const { return static_cast<int>(pool->caraiActive.size()); }

    // Steps until a car is placed (or `limit` steps); the number of steps taken.
    int StepsUntilPlaced(int limit) {
        // Placement is seen as growth of the active list, so no car should be returned to the pool
        // during the wait. The -1 at the limit fails the callers' check for a positive count.
        const int before = Active();
        for (int n = 1; n <= limit; ++n) {
            Steps(1);
            if (Active() > before) return n;
        }
        return -1;
    }

    PoolW* pool = nullptr;
    SpawnParent* row = nullptr;
};

TEST_F(SpawnTest, TheFirstCarComesAfterTheTwoToThreeSecondWaitAtTheSpawnersPose) {
    FillPool(4);
    MakeRow(3);
    SpawnCar* spawner = Spawner(2);
    // A wait of 100 s is far beyond the 4 s that 200 steps cover.
    for (SpawnCar* s : row->spawnCars) s->restime = 100;  // only lane Three spawns here
    // The value lies midway between two steps, so rounding in the summed time can't change the
    // result: 125 steps give 2.50 s, too little, and 126 give 2.52 s.
    spawner->restime = 2.51f;

    const int n = StepsUntilPlaced(200);
    EXPECT_EQ(n, 126);  // the first step with more than 2.51 s waited
    ASSERT_EQ(Active(), 1);
    CarAI* car = pool->caraiActive.back();
    EXPECT_EQ(car->way, Way::Three);
    EXPECT_EQ(car->transform().position(), spawner->transform().position());
    EXPECT_LT(engine::Quaternion::Angle(car->transform().rotation(), spawner->transform().rotation()), 0.01f);
    EXPECT_GE(car->speed, 8);
    EXPECT_LE(car->speed, 18);
    // Placing the car already restarted the timer and drew the next wait.
    EXPECT_FLOAT_EQ(spawner->timer, 0);
    EXPECT_GE(spawner->restime, 2);
    EXPECT_LE(spawner->restime, 3);

    // The volume notices the new car only in the step after its placement.
    Steps(1);
    EXPECT_FALSE(spawner->can);
    ASSERT_EQ(spawner->aiList.size(), 1u);
    EXPECT_EQ(spawner->aiList[0], &car->gameObject());
}

TEST_F(SpawnTest, EverySpawnerStartsWithItsOwnTwoToThreeSecondWait) {
    FillPool(1);
    MakeRow(4);
    for (SpawnCar* s : row->spawnCars) {
        EXPECT_GE(s->restime, 2);
        EXPECT_LE(s->restime, 3);
        EXPECT_TRUE(s->can);
    }
    // Equal waits would mean that the spawners share one draw and release their cars together.
    EXPECT_NE(Spawner(0)->restime, Spawner(1)->restime);
}

TEST_F(SpawnTest, AnOccupiedVolumeBlocksUntilItsLastCarLeavesThenWaitsOneToTwoSeconds) {
    FillPool(4);
    MakeRow();
    SpawnCar* spawner = Spawner();
    ASSERT_GT(StepsUntilPlaced(200), 0);
    CarAI* blocker = pool->caraiActive.back();
    // Only the driving component is switched off. The object stays active, so it still fills the
    // volume.
    blocker->SetEnabled(false);  // parked in the volume

    Steps(500);
    EXPECT_EQ(Active(), 1);
    EXPECT_FALSE(spawner->can);
    // 500 steps are 10 s, counted from the restart at placement; the margin is for rounding.
    EXPECT_GT(spawner->timer, 9.9f);  // the timer keeps growing while blocked

    pool->HideAICar(&blocker->gameObject());  // hidden inside the volume: its exit frees it
    // No step runs between hiding the car and these checks, so the exit must be handled within
    // HideAICar itself.
    EXPECT_TRUE(spawner->can);
    EXPECT_TRUE(spawner->aiList.empty());
    EXPECT_FLOAT_EQ(spawner->timer, 0);
    EXPECT_GE(spawner->restime, 1);
    EXPECT_LE(spawner->restime, 2);
    const float wait = spawner->restime;
    const int n = StepsUntilPlaced(200);
    // The car comes on the first step past the wait, up to one step late. A wait of 1.51 s, for
    // example, ends at step 76, or 1.52 s.
    EXPECT_NEAR(static_cast<float>(n) * 0.02f, wait, 0.021f);
}

TEST_F(SpawnTest, ACarDrivingOutOfTheVolumeFreesItToo) {
    FillPool(4);
    MakeRow();
    SpawnCar* spawner = Spawner();
    ASSERT_GT(StepsUntilPlaced(200), 0);
    Steps(1);
    ASSERT_FALSE(spawner->can);
    int steps = 0;
    // The limit of 200 steps keeps a car that never leaves from hanging the test.
    while (!spawner->can && steps < 200) {
        Steps(1);
        ++steps;
    }
    EXPECT_TRUE(spawner->can);
    // The volume is 6 long around z = 100, so its front is at about 103. The car's centre must be
    // beyond that once its rear is out.
    EXPECT_GT(pool->caraiActive.back()->transform().position().z, 100 + 3);  // out through the front
}

TEST_F(SpawnTest, AtTheTrafficCapAnAttemptPlacesNothingButRestartsTheWait) {
    FillPool(4);
    MakeRow();
    // With a cap of 0 the limit is reached before any car exists.
    Gm().aiNum = 0;
    SpawnCar* spawner = Spawner();
    std::vector<float> waits;  // the wait in force before each restart
    float lastWait = spawner->restime;
    MakeProbe([&] {
        // A timer of 0 means the wait has just restarted and restime already holds the new one.
        // The wait that ran out is the value kept from the step before.
        if (spawner->timer == 0) waits.push_back(lastWait);
        lastWait = spawner->restime;
    });
    Steps(500);
    EXPECT_EQ(Active(), 0);
    // Even three waits of the full 3 s fit into the 10 s run.
    ASSERT_GE(waits.size(), 3u);
    for (float w : waits) {
        EXPECT_GE(w, 2);
        EXPECT_LE(w, 3);
    }
}

TEST_F(SpawnTest, WithThePoolEmptyTheAttemptIsSkippedAndTheWaitRestarts) {
    FillPool(1);
    MakeRow();
    // One template gives two cars, and taking both empties the pool. They are parked about 900
    // units beyond the row with driving off, so that they can't block the spawner's volume.
    for (int i = 0; i < 2; ++i) {
        CarAI* parked = pool->GetAICar();
        parked->transform().SetPosition({0, 0, 1000.0f + 10 * static_cast<float>(i)});
        parked->SetEnabled(false);
    }
    ASSERT_TRUE(pool->caraiNoActive.empty());
    SpawnCar* spawner = Spawner();
    spawner->restime = 0.51f;
    // 26 steps make 0.52 s, the first total above 0.51, so exactly one attempt falls due.
    Steps(26);
    EXPECT_EQ(Active(), 2);
    EXPECT_FLOAT_EQ(spawner->timer, 0);
    EXPECT_GE(spawner->restime, 2);
    EXPECT_LE(spawner->restime, 3);
    // Nothing was placed, so the volume must still count as free.
    EXPECT_TRUE(spawner->can);
}

TEST_F(SpawnTest, OnlyTrafficOccupiesASpawnVolume) {
    FillPool(1);
    MakeRow();
    SpawnCar* spawner = Spawner();
    engine::GameObject* player =
        Box("Player", {kLanes[0], 0, 100}, {2, 1.5f, 4}, "Player", BodyKind::Kinematic);
    // The whole test lasts three steps, far less than the shortest wait, so no traffic car can
    // enter and blur the result.
    Steps(2);
    EXPECT_TRUE(spawner->can);
    EXPECT_TRUE(spawner->aiList.empty());
    engine::Destroy(player);
    Steps(1);
    EXPECT_TRUE(spawner->can);
}

TEST_F(SpawnTest, TheSameSeedGivesTheSameTrafficStepForStep) {
    struct CarState {
        std::string name;
        engine::Vector3 position;
        float speed;
        Way way;
        AIType type;
        bool operator==(const CarState&) const = default;
    };
    auto run = [this] {
        // Seeding comes before the pool and the row are built because the spawners draw their
        // first waits as they are set up.
        engine::Random::InitState(99);
        FillPool(4);
        MakeRow(4);
        std::vector<CarState> states;
        Steps(750);  // 15 s of traffic in four lanes, lane changers included
        for (CarAI* car : pool->caraiActive)
            states.push_back(
                {car->gameObject().name, car->transform().position(), car->speed, car->way, car->type});
        // Everything from this run has to go, above all the probe that would keep driving the old
        // row during the next run. Only roots are destroyed, as children go with their parents;
        // the pool and the lanes come from SetUp and are used again.
        for (auto& go : engine->objects())
            if (!go->transform().parent() && go.get() != &pool->gameObject() && go->name != "RoadSetting")
                engine::Destroy(go.get());
        // Flushing now keeps the old objects out of the second run's first step.
        engine->FlushDestroyed();
        // Otherwise the second FillPool would end up with eight templates, and the picks would
        // differ.
        templates.clear();
        return states;
    };
    const std::vector<CarState> first = run();
    const std::vector<CarState> second = run();
    // Without a minimum, two empty runs would also compare as equal.
    EXPECT_GE(first.size(), 4u);
    EXPECT_TRUE(first == second);
}

TEST_F(SpawnTest, TheRowGathersItsSpawnersInHierarchyOrderAndTriesEachInTurn) {
    engine::GameObject* parent = nullptr;
    {
        engine::BuildScope scope;
        parent = engine::GameObject::Create("SpawnParent");
        engine::GameObject* a = engine::GameObject::Create("A", &parent->transform());
        a->AddComponent<SpawnCar>()->way = Way::One;
        engine::GameObject* group = engine::GameObject::Create("Group", &parent->transform());
        // B sits one level deeper than C but comes before it in the expected order. The search
        // therefore finishes a branch before going on to the next child; going level by level
        // would give A, C, B.
        engine::GameObject::Create("B", &group->transform())->AddComponent<SpawnCar>()->way = Way::Two;
        engine::GameObject::Create("C", &parent->transform())->AddComponent<SpawnCar>()->way = Way::Three;
        row = parent->AddComponent<SpawnParent>();
    }
    ASSERT_EQ(row->spawnCars.size(), 3u);
    EXPECT_EQ(row->spawnCars[0]->way, Way::One);
    EXPECT_EQ(row->spawnCars[1]->way, Way::Two);
    EXPECT_EQ(row->spawnCars[2]->way, Way::Three);
    Steps(1);  // the engine's step time is what SpawnCar counts
    MakeProbe([this] { row->SpawnCar(); });
    Steps(10);
    // Ten attempts of 0.02 s reach each spawner, and the total stays well below the shortest wait,
    // so no timer has restarted.
    for (SpawnCar* s : row->spawnCars) EXPECT_NEAR(s->timer, 0.2f, 1e-4);
}

}  // namespace
