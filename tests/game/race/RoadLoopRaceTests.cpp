// The road loop of the content's race scene under a car that does not simply drive through: pushed
// back and forth across a road trigger, the road under and ahead of it must stay where it is.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/vehicle/InputSystem.h"
#include "game/world/TriggerNextRoad.h"
#include "tests/game/race/ContentRaceFixture.h"

namespace {

using engine::Vector3;

class RoadLoopRaceTest : public ContentRaceTest {
protected:
    static constexpr float kBehind = 10;  // metres of road the check wants behind the car's centre
    static constexpr float kAhead = 200;  // and ahead of it

    // The world z of the road trigger of segment `index`.
    static float TriggerZ(int index) {
        engine::GameObject* segment = RoadSetting::Instance->roads[static_cast<size_t>(index)];
        return segment->GetComponentInChildren<TriggerNextRoad>(true)->transform().position().z;
    }

    // Steps `seconds`, failing at the first step that leaves the car without road under or ahead.
    void ExpectRoadThroughout(float seconds) {
        const int steps = static_cast<int>(seconds / 0.02f);
        for (int i = 0; i < steps; ++i) {
            Steps(1);
            ASSERT_TRUE(RoadCovers(CarZ() - kBehind, CarZ() + kAhead))
                << "step " << i << ": no road around the car at z " << CarZ() << " after "
                << RoadSetting::Instance->currentRoad << " as the next segment";
        }
    }
};

TEST_F(RoadLoopRaceTest, ACarMovedBackAndForthAcrossARoadTriggerMovesTheLoopOnce) {
    EnterMap(0, Map::Type::No);
    Seconds(3.1f);
    InputSystem::Instance->Accel(true);
    // The car starts inside segment 1's trigger; drive through segment 2's.
    const float trigger = TriggerZ(2);
    while (CarZ() < trigger + 5) Steps(1);
    ASSERT_EQ(RoadSetting::Instance->currentRoad, 2);

    // After the car's own move in each step: alternately well clear behind the trigger and inside it.
    int step = 0;
    testsupport::Probe* shove = LastInStep([&] {
        Vector3 p = Car().transform().position();
        p.z = step++ % 2 == 0 ? trigger - 4 : trigger;
        Car().transform().SetPosition(p);
    });
    ExpectRoadThroughout(2);
    EXPECT_EQ(RoadSetting::Instance->currentRoad, 2) << "twenty entries into one trigger moved the loop on";

    // Driving on, the next triggers move the loop as before.
    engine::Destroy(&shove->gameObject());
    ExpectRoadThroughout(12);
    EXPECT_NE(RoadSetting::Instance->currentRoad, 2);
}

}  // namespace
