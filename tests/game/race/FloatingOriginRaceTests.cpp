// The content's race scene across a floating-origin shift: everything placed from the car's z (the
// distance count, the spawner row, the hide trigger, view 2's mount, the camera carrier, the police
// car, the traffic, the road) keeps its place relative to the car in the step of the shift.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "game/vehicle/InputSystem.h"
#include "game/world/CarAI.h"
#include "game/world/FloatingOrigin.h"
#include "game/world/PoliceCar.h"
#include "game/world/PoolW.h"
#include "game/world/SpawnParent.h"
#include "tests/game/race/ContentRaceFixture.h"

namespace {

// Where everything that follows the car stands, measured from the car after a step.
struct AroundCar {
    float carZ = 0;
    float distanceMinusTravel = 0;  // the run's distance in metres less the car's z from the start
    float row = 0, hide = 0, mount = 0, police = 0;
    engine::Vector3 carrier;             // the camera carrier, from the car
    std::map<const CarAI*, float> cars;  // each active traffic car's z from the car

    static AroundCar Now(const engine::Transform& hideTrigger) {
        AroundCar a;
        GameMgr& gm = *GameMgr::Instance;
        const engine::Vector3 car = gm.lineCarControl->transform().position();
        a.carZ = car.z;
        a.distanceMinusTravel = gm.distance * 1000 - (car.z - GamePlay::Instance->transform().position().z);
        a.row = gm.spawnParent->transform().position().z - car.z;
        a.hide = hideTrigger.position().z - car.z;
        a.mount = GamePlay::Instance->CameraFollow3->position().z - car.z;
        a.police = GamePlay::Instance->policeCar->transform().position().z - car.z;
        a.carrier = gm.lineCarControl->cameraContnier->position() - car;
        for (CarAI* ai : PoolW::Instance->caraiActive) a.cars[ai] = ai->transform().position().z - car.z;
        return a;
    }
};

class FloatingOriginRaceTest : public ContentRaceTest {};

TEST_F(FloatingOriginRaceTest, EverythingPlacedFromTheCarKeepsItsPlaceAcrossAShift) {
    EnterMap(0, Map::Type::No);
    auto* origin = engine->FindObject("FloatingOrigin")->GetComponent<FloatingOrigin>();
    const engine::Transform& hide = engine->FindObject("HideTrigger")->transform();
    Seconds(3.1f);
    InputSystem::Instance->Accel(true);
    // Past 80 km/h the police joins, 20 m behind, and chases from there.
    AroundCar before = AroundCar::Now(hide);
    bool policeWasOn = false;
    int steps = 0;
    while (origin->shifts < 2 && steps++ < 30000) {
        Steps(1);
        const AroundCar now = AroundCar::Now(hide);
        // Each is placed afresh from the car every step, or moves by less than two metres a step
        // relative to it (the car's own step, or traffic's); a shift must not show in any of them.
        ASSERT_TRUE(RoadCovers(now.carZ - 10, now.carZ + 200)) << "step " << steps;
        ASSERT_NEAR(now.distanceMinusTravel, before.distanceMinusTravel, 2) << "step " << steps;
        ASSERT_NEAR(now.row, 100, 2) << "step " << steps;
        ASSERT_NEAR(now.hide, -30, 2) << "step " << steps;
        ASSERT_NEAR(now.mount, -8.05f, 2) << "step " << steps;
        ASSERT_LT(engine::Vector3::Distance(now.carrier, before.carrier), 0.5f) << "step " << steps;
        const bool policeOn = GamePlay::Instance->policeCar->gameObject().activeSelf();
        if (policeOn && policeWasOn) {
            ASSERT_NEAR(now.police, before.police, 2) << "step " << steps;
        }
        policeWasOn = policeOn;
        for (const auto& [ai, z] : now.cars) {
            if (auto was = before.cars.find(ai); was != before.cars.end()) {
                ASSERT_NEAR(z, was->second, 2) << "step " << steps;
            }
        }
        before = now;
    }
    ASSERT_EQ(origin->shifts, 2);
    EXPECT_LT(CarZ(), origin->shiftAfterMeters);
    EXPECT_NEAR(GameMgr::Instance->distance, 2 * 1.6f + CarZ() / 1000, 0.01f);
    EXPECT_TRUE(GamePlay::Instance->policeCar->gameObject().activeSelf()) << "the police never joined";
}

}  // namespace
