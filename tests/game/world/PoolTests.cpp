// The traffic pool and the hide trigger: filling, taking, returning, foreign objects, an empty
// pool, and determinism of the picks under a seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/world/TriggerHideCar.h"
#include "tests/game/world/WorldFixture.h"

namespace {

// Checks a pool that keeps its traffic cars in two lists, one inactive and one active. Init
// refills the inactive list from the templates, GetAICar moves a random car to the active list and
// switches it on, and HideAICar moves it back and switches it off. SetUp leaves the pool unfilled,
// so a test has to call Init before it takes a car. The tests compare the lists with the cars' own
// active state, because a car whose state and list disagree could be handed out twice or lost.
class PoolTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        MakeLanes();
        pool = engine::GameObject::Create("Pool")->AddComponent<PoolW>();
        for (const char* name : {"Bus", "Van", "Taxi"}) templates.push_back(TrafficTemplate({}, name));
    }

    // Every pooled car is in exactly one list, active exactly when listed active.
    void ExpectConsistent() const {
        for (CarAI* car : pool->caraiActive)
            EXPECT_TRUE(car->gameObject().activeSelf()) << car->gameObject().name;
        for (CarAI* car : pool->caraiNoActive)
            EXPECT_FALSE(car->gameObject().activeSelf()) << car->gameObject().name;
        // Searching from the active side is enough, since a car in both lists is found from either
        // one.
        for (CarAI* car : pool->caraiActive)
            EXPECT_EQ(std::count(pool->caraiNoActive.begin(), pool->caraiNoActive.end(), car), 0);
    }

    std::vector<std::string> Names(const std::vector<CarAI*>& cars) const {
        std::vector<std::string> out;
        for (CarAI* car : cars) out.push_back(car->gameObject().name);
        return out;
    }

    PoolW* pool = nullptr;
};

TEST_F(PoolTest, InitMakesTwoInactiveCopiesOfEveryTemplateInOrder) {
    pool->Init(templates);
    EXPECT_EQ(PoolW::Instance, pool);
    EXPECT_TRUE(pool->caraiActive.empty());
    EXPECT_EQ(Names(pool->caraiNoActive),
              (std::vector<std::string>{"Bus(Clone)", "Bus(Clone)", "Van(Clone)", "Van(Clone)", "Taxi(Clone)",
                                        "Taxi(Clone)"}));
    EXPECT_NE(pool->caraiNoActive[0], pool->caraiNoActive[1]);
    ExpectConsistent();

    // One car is taken first so that both lists hold something when Init runs again. The 2
    // expected below are then the copies of the single template, with none of the earlier six left
    // over.
    pool->GetAICar();
    pool->Init({templates[0]});  // earlier lists are dropped
    EXPECT_TRUE(pool->caraiActive.empty());
    EXPECT_EQ(pool->caraiNoActive.size(), 2u);
}

TEST_F(PoolTest, ATemplateWithoutADriverOrAnEmptyEntryIsLeftOutWithAWarning) {
    // The root has the traffic tag but no CarAI, so the tag alone must not get a copy into the
    // pool.
    auto bare = std::make_shared<engine::Template>("Bare", [](engine::GameObject& root) { root.tag = "AI"; });
    pool->Init({templates[0], nullptr, bare});
    EXPECT_EQ(pool->caraiNoActive.size(), 2u);
    // The null entry warns once and the bare template once for each of its two copies, 1 + 2 = 3.
    EXPECT_EQ(Count(engine::LogLevel::Warning), 3);  // the empty entry, and each copy of the bare one
}

TEST_F(PoolTest, GetAICarActivatesARandomInactiveCarAndListsItLast) {
    pool->Init(templates);
    CarAI* first = pool->GetAICar();
    CarAI* second = pool->GetAICar();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(pool->caraiActive, (std::vector<CarAI*>{first, second}));
    // Three templates give six cars, and two are taken.
    EXPECT_EQ(pool->caraiNoActive.size(), 4u);
    ExpectConsistent();
}

TEST_F(PoolTest, ThePicksRepeatUnderTheSameSeedAndReachEveryCar) {
    // Init makes new cars on each run, so pointers from two runs can't be compared. The picks are
    // recorded as positions in the freshly filled list instead. Seeding comes first so that both
    // runs draw from the same state.
    auto picks = [this] {
        engine::Random::InitState(7);
        pool->Init(templates);
        std::vector<int> order;
        // This has to be a copy, as GetAICar takes cars out of the pool's own list while the loop
        // runs.
        std::vector<CarAI*> all = pool->caraiNoActive;
        while (CarAI* car = pool->GetAICar())
            order.push_back(static_cast<int>(std::find(all.begin(), all.end(), car) - all.begin()));
        return order;
    };
    std::vector<int> a = picks();
    std::vector<int> b = picks();
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    // Each position appears exactly once, so no car is skipped or given twice. A car missing from
    // the copied list would show up as 6.
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(PoolTest, AnEmptyPoolGivesNoCar) {
    pool->Init({templates[0]});
    ASSERT_NE(pool->GetAICar(), nullptr);
    ASSERT_NE(pool->GetAICar(), nullptr);
    EXPECT_EQ(pool->GetAICar(), nullptr);
    EXPECT_EQ(pool->caraiActive.size(), 2u);
}

TEST_F(PoolTest, HideAICarReturnsTheCarAndOnlyDeactivatesAnythingElse) {
    pool->Init(templates);
    CarAI* a = pool->GetAICar();
    CarAI* b = pool->GetAICar();
    pool->HideAICar(&a->gameObject());
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(pool->caraiActive, std::vector<CarAI*>{b});
    EXPECT_EQ(pool->caraiNoActive.back(), a);
    ExpectConsistent();

    // Both lists are saved here because the next three calls must leave them untouched, order
    // included.
    const std::vector<CarAI*> active = pool->caraiActive, inactive = pool->caraiNoActive;
    engine::GameObject* stranger = engine::GameObject::Create("Stranger");
    pool->HideAICar(stranger);
    EXPECT_FALSE(stranger->activeSelf());
    pool->HideAICar(&a->gameObject());  // already back: no second entry
    pool->HideAICar(nullptr);
    EXPECT_EQ(pool->caraiActive, active);
    EXPECT_EQ(pool->caraiNoActive, inactive);

    // A returned car can be placed again.
    while (pool->GetAICar() != a) ASSERT_FALSE(pool->caraiNoActive.empty());
    // Picks are random, so other cars may come before this one. The assertion in the loop ends the
    // test once the list runs out, where GetAICar would go on returning null.
    EXPECT_TRUE(a->gameObject().activeSelf());
}

TEST_F(PoolTest, TheHideTriggerReturnsTrafficDeactivatesPickupsAndIgnoresTheRest) {
    pool->Init(templates);
    // The volume reaches from -15 to 15 in x and from -22 to -18 in z, so the car, the pickup and
    // the player all start inside it.
    Box("Hide", {0, 0, -20}, {30, 4, 4}, "Untagged", BodyKind::None, true)->AddComponent<TriggerHideCar>();
    CarAI* car = pool->GetAICar();
    car->transform().SetPosition({0, 0, -20});
    // At speed 0 the car is still in the volume when the step looks for overlaps.
    car->speed = 0;
    engine::GameObject* pickup = Box("Pickup", {4, 0, -20}, {2, 2, 2}, "AddTime", BodyKind::Kinematic, true);
    engine::GameObject* player = Box("Player", {-4, 0, -20}, {2, 1.5f, 4}, "Player", BodyKind::Kinematic);
    Steps(1);
    EXPECT_FALSE(car->gameObject().activeSelf());
    EXPECT_TRUE(pool->caraiActive.empty());
    EXPECT_EQ(pool->caraiNoActive.back(), car);
    EXPECT_FALSE(pickup->activeSelf());
    EXPECT_TRUE(player->activeSelf());
    ExpectConsistent();
}

}  // namespace
