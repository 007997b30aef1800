// The player's car: the input table, the speed limits, boost, the revs model and needles, the
// forward and sideways motion per view, the crash slide, contacts with traffic and walls, and its
// set-up in a race and in the garage.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "tests/game/world/WorldFixture.h"

namespace {

// Puts a player's car into a small world, sets its input fields directly, steps the simulation at
// 50 steps to the second and reads back speed, pose, sounds and flags. Drive fills `car` and
// `input`, and the later steps act on both. Tests that loop over rows destroy the objects at the
// end of each row and step on, so the next row starts without them. The race's state, such as the
// over flag, the mode and the camera view, outlives a row, so rows that depend on it set it again.
class CarControlTest : public WorldFixture {
protected:
    // A car on the road with its driver input; `speed` held there by an analog throttle of 0.5.
    LineCarControl* Drive(float speed, PlayerOptions o = {}) {
        // The speed is written after the car is made and before its first step. A throttle of
        // exactly 0.5 neither accelerates nor coasts, so the car holds this speed until a test
        // changes the input.
        car = MakePlayer({0, 0, 0}, o);
        input = MakeInput(car);
        car->speed = speed;
        input->motorInput = 0.5f;
        return car;
    }

    int OneShotsNear(const engine::Vector3& p, float radius) const {
        // A one-shot sound lives as an object of its own, so sounds are counted by name and
        // distance. Objects already being destroyed are left out.
        int n = 0;
        for (auto& go : engine->objects())
            if (go->name == engine::AudioSource::kOneShotName && !go->destroying() &&
                engine::Vector3::Distance(go->transform().position(), p) < radius)
                ++n;
        return n;
    }

    std::string LastEffect() const {
        // Gives an empty string when there is no SoundManager or no clip yet, so tests can compare
        // without checking for null.
        SoundManager* sound = SoundManager::Instance;
        return sound && sound->btnAudioSource->clip ? sound->btnAudioSource->clip->name : "";
    }

    LineCarControl* car = nullptr;
    InputSystem* input = nullptr;
};

// ---- Input table and speed limits ---------------------------------------------------------------

struct InputRow {
    const char* name;
    int brake;
    float accel;
    float speedPerSecond;  // change of speed over one second
    float pitchSign;       // sign of bodyRotationX afterwards (starts positive)
    float slideSign;       // sign of camerZ afterwards (starts positive)
    bool soundMoves;       // the engine-sound offset eases toward `soundAim`
    float soundAim;
};

TEST_F(CarControlTest, EachInputCombinationActsAsTheTableSays) {
    // Rates are per second at the default options. Brake wins over throttle for the speed (-6 both
    // times), but with both held the body pitch and the slide keep their signs. A half throttle
    // and a brake value of 2 match no case and leave everything as it was.
    const InputRow rows[] = {
        {"throttle", 0, 1, 2.5f, -1, 1, true, 0.3f},
        {"brake", 1, 0, -6, -1, -1, true, 0},
        {"coast", 0, 0, -2, -1, -1, true, 0},
        {"brake and throttle", 1, 1, -6, 1, 1, true, 0},
        {"analog throttle", 0, 0.5f, 0, 1, 1, false, 0},
        {"brake value 2", 2, 0, 0, 1, 1, false, 0},
    };
    for (const InputRow& row : rows) {
        SCOPED_TRACE(row.name);
        Drive(20);
        // The starting values are positive so that a flip shows: under throttle bodyRotationX goes
        // from 2 to -2, while camerZ stays at 1.
        car->bodyRotationX = 2;
        car->camerZ = 1;
        car->pitch = 0.3f;
        // 0.1 lies between the two aims, 0 and 0.3, so easing up, easing down and staying put give
        // three different results.
        car->lineCarAudio->p = 0.1f;
        input->motorInput = row.accel;
        input->handBrake = row.brake;
        Steps(50);
        EXPECT_NEAR(car->speed, 20 + row.speedPerSecond, 1e-3);
        EXPECT_FLOAT_EQ(car->bodyRotationX, 2 * row.pitchSign);
        EXPECT_FLOAT_EQ(car->camerZ, row.slideSign);
        EXPECT_NEAR(car->lineCarAudio->p, row.soundMoves ? row.soundAim : 0.1f, 1e-3);
        // Destroyed objects leave with the next step; without it this row's car would still be
        // there when the next one is made.
        engine::Destroy(&car->gameObject());
        engine::Destroy(&input->gameObject());
        Steps(1);
    }
}

TEST_F(CarControlTest, ThrottleFromTheMinimumClimbsAtAccUntilTopSpeedAndHolds) {
    Drive(LineCarControl::kMinSpeed, {.maxSpeedKmh = 100, .acc = 2.5f});
    input->motorInput = 1;
    // 200 steps are 4 seconds, and 4 x 2.5 adds 10.
    Steps(200);
    EXPECT_NEAR(car->speed, LineCarControl::kMinSpeed + 10, 1e-3);
    // Another 8 seconds would add 20 more, past the limit, so the speed must stop at 100 x 0.27778
    // = 27.778 units per second.
    Steps(400);
    EXPECT_FLOAT_EQ(car->speed, 100 * 0.27778f);
    EXPECT_NEAR(car->CurrentSpeed(), 100, 0.01);
}

TEST_F(CarControlTest, ReleasedAtTopSpeedTheCarFallsTwoPerSecondToTheFloorAndStays) {
    Drive(140 * 0.27778f);
    input->motorInput = 0;
    Steps(50);
    EXPECT_NEAR(car->speed, 140 * 0.27778f - 2, 1e-3);
    // 30 seconds at 2 per second would take off 60, more than the 38.9 the car started with, so
    // the floor has to hold it.
    Steps(1500);
    EXPECT_FLOAT_EQ(car->speed, LineCarControl::kMinSpeed);
}

TEST_F(CarControlTest, NoInputEverStopsTheCar) {
    // Starts on the floor with a strong brake held for 2 seconds, so any step that skipped the
    // lower limit would show.
    Drive(LineCarControl::kMinSpeed, {.brake = 50});
    input->motorInput = 0;
    input->handBrake = 1;
    Steps(100);
    EXPECT_FLOAT_EQ(car->speed, LineCarControl::kMinSpeed);
}

// ---- Boost --------------------------------------------------------------------------------------

TEST_F(CarControlTest, BoostBurnsThreeFuelUnitsInAboutOneAndAHalfSecondsWithTheRaceController) {
    // The race controller's step runs first and drains the same fuel again.
    MakeProbe([] { GameMgr::Instance->GameUpdate(engine::Time::deltaTime()); });
    // The probe is made before the car, so its step comes first, as in a race.
    Drive(20, {.maxSpeedKmh = 140});
    input->motorInput = 1;
    Steps(1);
    // Set after the first step, since the car's own set-up fills the tank. Two drains of one unit
    // per second each empty 3 units in 1.5 seconds, or 75 steps.
    car->Fuel = 3;  // a full tank of 3 units, whatever the catalogue car holds
    ASSERT_NE(car->fullAudioSource->clip, nullptr);
    EXPECT_EQ(car->fullAudioSource->clip->name, "dq");

    Gm().useFull = true;
    Gm().CarFull(true);
    // Boost lifts the limit by 20, from 140 to 160.
    EXPECT_FLOAT_EQ(car->MaxSpeed, 160);
    EXPECT_TRUE(car->flame->activeSelf());
    const float before = car->speed;
    Steps(50);
    EXPECT_NEAR(car->speed, before + 10, 1e-3);  // +10 per second, throttle or not
    // 50 + 23 = 73 steps, just short of the 75 that empty the tank; the four steps after that go
    // past it.
    Steps(23);
    EXPECT_TRUE(car->useFull);
    EXPECT_EQ(car->full, 1);
    Steps(4);
    EXPECT_FALSE(car->useFull);
    EXPECT_EQ(car->full, 0);
    EXPECT_FLOAT_EQ(car->MaxSpeed, 140);
    EXPECT_FALSE(car->flame->activeSelf());
    EXPECT_FALSE(car->fullAudioSource->isPlaying());

    // The boost has already ended by itself and given back its 20. Switching it off again must not
    // subtract a second time, which would leave 120.
    Gm().useFull = false;
    Gm().CarFull(false);
    EXPECT_FLOAT_EQ(car->MaxSpeed, 140);  // taken back once, not twice
}

// ---- Revs model ---------------------------------------------------------------------------------

TEST_F(CarControlTest, GearsChangeAtEachFifthOfTopSpeedUpAndDown) {
    Drive(LineCarControl::kMinSpeed, {.maxSpeedKmh = 140, .acc = 5});
    input->motorInput = 1;
    std::vector<std::pair<int, float>> shifts;  // (new gear, km/h at the change)
    int gear = 0;
    // Compares the gear on every step, so each change is stored with the speed at that moment. The
    // lambda holds references to locals, so it must not run after this test returns.
    MakeProbe([&] {
        if (car->m_GearNum != gear) shifts.emplace_back(car->m_GearNum, car->CurrentSpeed());
        gear = car->m_GearNum;
    });
    // 12 seconds at 5 per second is more than enough to reach 38.9 units per second, so every gear
    // is passed.
    Steps(600);
    ASSERT_EQ(shifts.size(), 4u);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(shifts[static_cast<size_t>(n - 1)].first, n);
        EXPECT_GT(shifts[static_cast<size_t>(n - 1)].second, 28.0f * static_cast<float>(n));
        // A fifth of 140 is 28 km/h, so changes fall at 28, 56, 84 and 112. One step adds 0.1
        // units per second, or 0.36 km/h, so a change seen within a step of its mark stays inside
        // the 0.5 margin.
        EXPECT_LT(shifts[static_cast<size_t>(n - 1)].second, 28.0f * static_cast<float>(n) + 0.5f);
    }
    EXPECT_EQ(car->m_GearNum, 4);  // top speed stays in gear 5 (index 4)

    input->motorInput = 0;
    while (car->CurrentSpeed() > 100) Steps(1);
    // Stopping near 100 km/h crosses the mark at 112 but not the one at 84, so exactly one change
    // down is added. Coasting loses about 0.14 km/h a step, hence the narrow range below 112.
    ASSERT_EQ(shifts.size(), 5u);
    EXPECT_EQ(shifts[4].first, 3);
    EXPECT_LT(shifts[4].second, 112);
    EXPECT_GT(shifts[4].second, 111.5f);
}

TEST_F(CarControlTest, RevsAndNeedlesSettleWithinTheGearBand) {
    Drive(70 / 3.6f, {.maxSpeedKmh = 140, .needles = true});
    EXPECT_NEAR(car->speedPointerAngleZ, 10, 1e-3);
    // The gear factor and the needles ease toward their targets, so they get 10 seconds to settle.
    Steps(500);

    EXPECT_EQ(car->m_GearNum, 2);
    // 70 km/h lies halfway through the third band, 56 to 84: (70 - 56) / 28 = 0.5.
    EXPECT_NEAR(car->m_GearFactor, 0.5f, 1e-3);
    // Gear index 2 of 5 starts at 0.4, which the curve lifts to 0.64; halfway from there to 1
    // gives revs of 0.82.
    EXPECT_NEAR(car->Revs, 0.5f + 0.5f * LineCarControl::CurveFactor(0.4f), 1e-3);
    EXPECT_NEAR(car->speedPointer->localEulerAngles().z, 10 + 90, 0.01);
    // Halfway from 62.5 to -70 is -3.75. The needle is compared by rotation below, as a negative
    // angle may read back as its equivalent near 356.
    EXPECT_NEAR(car->gearPoniterAngleZ, 62.5f + (-70 - 62.5f) * 0.5f, 0.05);
    EXPECT_LT(engine::Quaternion::Angle(car->gearPointer->localRotation,
                                        engine::Quaternion::Euler(0, 0, car->gearPoniterAngleZ)),
              0.05f);
}

TEST(CarShapingTest, CurveFactorAndUnclampedLerp) {
    EXPECT_FLOAT_EQ(LineCarControl::CurveFactor(0), 0);
    // The three values fit 1 - (1 - x)^2: for 0.4 that is 1 - 0.36 = 0.64.
    EXPECT_FLOAT_EQ(LineCarControl::CurveFactor(0.4f), 0.64f);
    EXPECT_FLOAT_EQ(LineCarControl::CurveFactor(1), 1);
    EXPECT_FLOAT_EQ(LineCarControl::ULerp(2, 4, 0.5f), 3);
    // A factor above 1 runs on past the end value instead of stopping at 10.
    EXPECT_FLOAT_EQ(LineCarControl::ULerp(0, 10, 1.5f), 15);
}

// ---- Motion -------------------------------------------------------------------------------------

struct MotionRow {
    const char* name;
    bool moto;
    int view;
    float forwardPerUnitSpeed;  // units forward per unit of speed per second at full right lock
    float sidePerUnitSpeed;
    bool wheelsTurn;
};

TEST_F(CarControlTest, FullLockMovesForwardAndSidewaysAsEachViewAndModelSays) {
    // At speed 20, view 0 covers about 25.8 units forward in a second and view 1 covers 20. The
    // view leaves the sideways motion alone; the motorbike moves about 15.4 units sideways against
    // the car's 9.
    const MotionRow rows[] = {
        {"car, view 0", false, 0, 1.28802f, 0.45128f, false},
        {"car, view 1", false, 1, 1, 0.45128f, true},
        {"motorbike, view 0", true, 0, 1.28802f, 0.77209f, false},
    };
    for (const MotionRow& row : rows) {
        SCOPED_TRACE(row.name);
        Gm().currentCameraParentIndex = row.view;
        Drive(20, {.moto = row.moto, .frontVolume = false});
        engine::Transform* wheel = nullptr;
        {
            engine::BuildScope scope;
            wheel = &engine::GameObject::Create("Wheel", &car->transform())->transform();
        }
        car->wheelMesh = {wheel};
        input->steerInput = 1;
        Steps(50);
        const engine::Vector3 p = car->transform().position();
        EXPECT_NEAR(p.z, 20 * row.forwardPerUnitSpeed, 0.01);
        EXPECT_NEAR(p.x, 20 * row.sidePerUnitSpeed, 0.01);
        const float turned = engine::Quaternion::Angle(wheel->localRotation, engine::Quaternion::identity());
        // One degree separates a wheel that is being turned from rounding error; the cause of the
        // turn does not matter here.
        EXPECT_EQ(turned > 1.0f, row.wheelsTurn) << turned;
        engine::Destroy(&car->gameObject());
        engine::Destroy(&input->gameObject());
        Steps(1);
    }
}

TEST_F(CarControlTest, AfterACrashTheBodySlidesBackWhileTheCarDrivesStraightOnToTwo) {
    Drive(20);
    // Full lock is held on purpose: it would normally carry the car sideways, and after the crash
    // x must stay at 0.
    input->steerInput = 1;
    Gm().over = true;
    Steps(50);
    EXPECT_NEAR(car->overZ, 20, 1e-3);
    EXPECT_NEAR(car->Body->localPosition.z, -20, 1e-3);
    EXPECT_NEAR(car->transform().position().x, 0, 1e-4);  // no sideways drift
    // Each step keeps nine tenths of the gap to 2, so from 20 the speed is about 2.09 after 50
    // steps.
    EXPECT_NEAR(car->speed, 2 + 18 * std::pow(0.9f, 50.0f), 1e-3);
}

TEST_F(CarControlTest, BeforeTheRunStartsHeldThrottleDoesNotAccelerate) {
    car = MakePlayer({0, 0, 0});
    input = MakeInput(car, false);
    car->speed = 15;
    // The pedal is pressed once and stays down. Before the start it counts as coasting, 15 - 2 =
    // 13; after it the same press accelerates, 13 + 2.5 = 15.5.
    input->Accel(true);
    Steps(50);
    EXPECT_NEAR(car->speed, 13, 1e-3);  // coasting
    Gm().start = true;
    Steps(50);
    EXPECT_NEAR(car->speed, 15.5f, 1e-3);
}

// ---- Contacts -----------------------------------------------------------------------------------

struct TrafficContactRow {
    const char* name;
    float trafficSpeed;  // at the moment of contact; the player holds 15
    bool inFrontVolume;
    Map::Type mode;
    bool crash;
};

TEST_F(CarControlTest, TouchingTrafficEndsTheRunOnlyWhenFasterByMoreThanTenInsideTheFrontVolume) {
    // The player holds 15, so 5 gives a difference of exactly 10, which is not yet a crash, and
    // 4.9 gives 10.1, which is. The last two rows keep 10.1 and take away one other condition
    // each.
    const TrafficContactRow rows[] = {
        {"difference 10", 5, true, Map::Type::One, false},
        {"difference 10.1", 4.9f, true, Map::Type::One, true},
        {"difference 10.1 outside the front volume", 4.9f, false, Map::Type::One, false},
        {"difference 10.1 in the mode No", 4.9f, true, Map::Type::No, false},
    };
    engine::GameObject::Create("Sound")->AddComponent<SoundManager>();
    for (const TrafficContactRow& row : rows) {
        SCOPED_TRACE(row.name);
        SetMode(row.mode);
        Gm().over = false;
        Drive(15);
        if (!row.inFrontVolume)
            FrontOf(car)->gameObject().GetComponent<engine::Collider>()->SetEnabled(false);
        // Inside the front volume, 1.5 units clear of the car; it enters at equal speed (no crash there).
        CarAI* ai = MakeTraffic({0, 0, 5.5f}, 15);
        // Disabled so that it stays where it was put; its speed field then serves purely as the
        // number the contact compares.
        ai->SetEnabled(false);
        Steps(1);
        ASSERT_EQ(FrontOf(car)->Check(&ai->gameObject()), row.inFrontVolume);
        ASSERT_FALSE(Gm().over);
        // Lowered only after the traffic is inside the front volume, so the difference is judged
        // at the touch. Ten steps at 15 units per second cover 3 units, enough for the 1.5 unit
        // gap.
        ai->speed = row.trafficSpeed;
        Steps(10);  // the car closes the gap at 15 units per second

        EXPECT_EQ(Gm().over, row.crash);
        EXPECT_EQ(car->rigi->isKinematic, row.crash);
        EXPECT_EQ(car->collider->isTrigger, row.crash);
        EXPECT_EQ(car->lineCarAudio->source->isPlaying(), !row.crash);
        if (row.crash) {
            EXPECT_EQ(LastEffect(), "Collsion");
        } else {
            // Which of the two horns sounds is not fixed, so either is accepted; the next test
            // checks that both occur.
            EXPECT_TRUE(LastEffect() == "medium_horn_0" || LastEffect() == "medium_horn_1") << LastEffect();
        }
        EXPECT_GE(OneShotsNear(car->transform().position(), 3), 1);  // the scrape "ZQ" at the car
        engine::Destroy(&car->gameObject());
        engine::Destroy(&input->gameObject());
        engine::Destroy(&ai->gameObject());
        Steps(25);  // the sounds of this row end
    }
}

TEST_F(CarControlTest, BothHornsSoundAcrossContacts) {
    engine::GameObject::Create("Sound")->AddComponent<SoundManager>();
    std::vector<std::string> horns;
    for (int i = 0; i < 12; ++i) {
        Drive(15, {.frontVolume = false});
        // Placed 2 units nearer than in the test above, so the bodies already overlap and the
        // contact comes in the first step. Equal speeds keep it from being a crash.
        CarAI* ai = MakeTraffic({0, 0, 3.5f}, 15);
        ai->SetEnabled(false);
        Steps(1);
        horns.push_back(LastEffect());
        engine::Destroy(&car->gameObject());
        engine::Destroy(&input->gameObject());
        engine::Destroy(&ai->gameObject());
        Steps(1);
    }
    EXPECT_NE(std::find(horns.begin(), horns.end(), "medium_horn_0"), horns.end());
    EXPECT_NE(std::find(horns.begin(), horns.end(), "medium_horn_1"), horns.end());
}

struct WallRow {
    const char* name;
    bool moto;
    float speed;
    Map::Type mode;
    bool crash;
};

TEST_F(CarControlTest, AMotorbikeHittingAWallAboveTwentyEndsTheRunOtherwiseItScrapes) {
    // The limit is strict: 20 scrapes and 20.5 crashes. Unlike traffic, a wall ends a motorbike's
    // run in the mode No as well, and a car scrapes even at 30.
    const WallRow rows[] = {
        {"motorbike at 20", true, 20, Map::Type::One, false},
        {"motorbike at 20.5", true, 20.5f, Map::Type::One, true},
        {"motorbike at 25 in the mode No", true, 25, Map::Type::No, true},
        {"car at 30", false, 30, Map::Type::One, false},
    };
    engine::GameObject::Create("Sound")->AddComponent<SoundManager>();
    for (const WallRow& row : rows) {
        SCOPED_TRACE(row.name);
        SetMode(row.mode);
        Gm().over = false;
        Drive(row.speed, {.moto = row.moto, .frontVolume = false});
        engine::GameObject* wall = Box("Wall", {1.4f, 0, 0}, {1, 3, 40}, "Wall");
        Steps(1);
        EXPECT_EQ(Gm().over, row.crash);
        EXPECT_EQ(car->collider->isTrigger, row.crash);
        EXPECT_EQ(car->rigi->isKinematic, row.crash);
        if (row.crash) {
            EXPECT_EQ(LastEffect(), "Collsion");
        } else {
            EXPECT_EQ(OneShotsNear(car->transform().position(), 3), 1);
        }
        engine::Destroy(&car->gameObject());
        engine::Destroy(&input->gameObject());
        engine::Destroy(wall);
        Steps(30);  // the scrape sounds end
    }
}

TEST_F(CarControlTest, ScrapingAlongAWallSlowsFivePerSecondOnTopOfTheInput) {
    // At half throttle the scraping alone acts, 20 - 5 = 15; with the pedal released coasting adds
    // its 2, giving 13.
    const struct {
        float accel;
        float after;  // speed after one second against the wall, from 20
    } rows[] = {{0.5f, 15}, {0, 13}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.accel);
        Drive(20, {.frontVolume = false});
        input->motorInput = row.accel;
        input->steerInput = 1;  // into the wall, so it stays in touch
        // 200 long, so it reaches 100 units ahead. The car can cover more than 20 in this second
        // and would run off the end of the 40 unit wall used above.
        engine::GameObject* wall = Box("Wall", {1.4f, 0, 0}, {1, 3, 200}, "Wall");
        Steps(1);  // the contact begins; the scraping is counted from the next step
        // Taken after the contact step, which may already have changed the speed, so the loss is
        // compared with this value and not with 20.
        const float start = car->speed;
        Steps(50);
        EXPECT_NEAR(car->speed, start + (row.after - 20), 1e-3);
        engine::Destroy(&car->gameObject());
        engine::Destroy(&input->gameObject());
        engine::Destroy(wall);
        Steps(1);
    }
}

// ---- Set-up -------------------------------------------------------------------------------------

TEST_F(CarControlTest, InARaceTheLightsAreFoundAndHiddenAndTheEngineSoundIsSwitchedOn) {
    engine::GameObject* root = nullptr;
    {
        engine::BuildScope scope;
        root = engine::GameObject::Create("Car");
        auto* c = root->AddComponent<LineCarControl>();
        c->Body = &engine::GameObject::Create("Body", &root->transform())->transform();
        // Moved off the origin so that the check below can see the car's set-up put it back to
        // zero.
        c->Body->localPosition = {0, 1, 2};
        // Two objects share the name "Light": the one under Body must become fontLight, the one
        // directly under the car must become light.
        engine::GameObject::Create("Light", c->Body);
        engine::GameObject::Create("Light", &root->transform());
        auto* audio = root->AddComponent<LineCarAudio>();
        // The engine sound and its source start switched off, so finding them enabled afterwards
        // shows that the car did it.
        audio->SetEnabled(false);
        audio->source = root->AddComponent<engine::AudioSource>();
        audio->source->SetEnabled(false);
        car = c;
    }
    Steps(1);
    ASSERT_NE(car->fontLight, nullptr);
    ASSERT_NE(car->light, nullptr);
    EXPECT_EQ(car->fontLight, &car->transform().Find("Body/Light")->gameObject());
    EXPECT_FALSE(car->fontLight->activeSelf());
    EXPECT_FALSE(car->light->activeSelf());
    EXPECT_TRUE(car->lineCarAudio->enabled());
    EXPECT_TRUE(car->lineCarAudio->source->enabled());
    EXPECT_EQ(car->Xspeed, 25);
    EXPECT_EQ(car->Body->localPosition, engine::Vector3(0, 0, 0));
    EXPECT_NE(car->fullAudioSource, nullptr);
    // One source was added above for the engine; the car adds the second for the boost sound.
    EXPECT_EQ(root->GetComponents<engine::AudioSource>().size(), 2u);
}

TEST_F(CarControlTest, InTheGarageTheRaceOnlyPartsAreHidden) {
    // Registered under the name "Garage" because the car's set-up depends on the scene it wakes
    // in. The builder stores the car in the fixture, where the checks read it after the load.
    engine::SceneManager::Register("Garage", [this] {
        engine::GameObject* root = engine::GameObject::Create("Car");
        car = root->AddComponent<LineCarControl>();
        car->isMoto = true;
        car->cameraContnier = &engine::GameObject::Create("CameraContnier", &root->transform())->transform();
        car->shadow = engine::GameObject::Create("Shadow", &root->transform());
        car->hand = engine::GameObject::Create("Hand", &root->transform());
        engine::GameObject::Create("Light", &root->transform());
    });
    ASSERT_TRUE(engine->LoadSceneNow("Garage"));
    EXPECT_FALSE(car->cameraContnier->gameObject().activeSelf());
    EXPECT_FALSE(car->shadow->activeSelf());
    EXPECT_FALSE(car->hand->activeSelf());
    EXPECT_EQ(car->light, nullptr);  // not looked up in the garage
    // With light left null nothing switches this object off, so it stays visible.
    EXPECT_TRUE(car->transform().Find("Light")->gameObject().activeSelf());
    // A motorbike gets 40 here, where the car in the test above gets 25.
    EXPECT_EQ(car->Xspeed, 40);
}

}  // namespace
