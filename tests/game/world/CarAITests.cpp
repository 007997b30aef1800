// The traffic driver: placement, the police flag, the two-way facing and side keeping, the ray
// flags, lane changes, the body volumes, the contact with the player and the lights.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/game/world/WorldFixture.h"

namespace {

// Checks how traffic cars choose speed, style and lane, and how they react to what is around them.
// Cars come from MakeTraffic, on lanes laid out by MakeLanes. BeforeGetObject redraws a car's
// placement values and RandomWay picks a lane, so those tests call them directly many times and
// look at the set of results. The ray, volume and contact tests instead place boxes near a car,
// run steps of 0.02 s and compare the change in speed, lights or velocity.
class CarAITest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        MakeLanes();
    }

    static float Yaw(const engine::Transform& t) { return t.eulerAngles().y; }
};

TEST_F(CarAITest, PlacementDrawsSpeedWaitAndStyleAfreshAndKeepsALaneChangeUnderWay) {
    CarAI* car = MakeTraffic({0, 0, 0});
    std::set<AIType> styles;
    std::set<float> waits;
    car->change = true;
    car->temp = 2;
    // Forty draws make it very unlikely that one of the two styles or four waits fails to turn up.
    // Setting timer to 5 beforehand shows that placement really resets it.
    for (int i = 0; i < 40; ++i) {
        car->timer = 5;
        car->BeforeGetObject();
        EXPECT_GE(car->speed, 8);
        EXPECT_LE(car->speed, 18);
        waits.insert(car->restimer);
        EXPECT_FLOAT_EQ(car->timer, 0);
        styles.insert(car->type);
    }
    EXPECT_EQ(styles.size(), 2u);
    EXPECT_EQ(waits, (std::set<float>{6, 7, 8, 9}));
    EXPECT_TRUE(car->change);
    EXPECT_FLOAT_EQ(car->temp, 2);

    // aiSpeed is the lower bound and the draw adds up to 10, so 30 gives 30 to 40.
    Gm().aiSpeed = 30;
    car->BeforeGetObject();
    EXPECT_GE(car->speed, 30);
    EXPECT_LE(car->speed, 40);
}

TEST_F(CarAITest, WithThePoliceFlagNoCarEverChangesLane) {
    Gm().police = true;
    CarAI* car = MakeTraffic({kLanes[1], 0, 0});
    car->way = Way::Two;
    for (int i = 0; i < 30; ++i) {
        car->BeforeGetObject();
        EXPECT_EQ(car->type, AIType::Vertical);
    }
    // 1500 steps are 30 s, over three times the longest wait of 9 s, so a car able to change lane
    // would have had the chance.
    Steps(1500);
    EXPECT_FLOAT_EQ(car->transform().position().x, kLanes[1]);
    EXPECT_FALSE(car->change);
}

TEST_F(CarAITest, InTheTwoWayModeTheNearLanesFaceThePlayerAndOtherModesKeepTheSpawnersTurn) {
    const struct {
        Map::Type mode;
        Way way;
        float yaw;
    } rows[] = {{Map::Type::Two, Way::One, 180}, {Map::Type::Two, Way::Two, 180},
                {Map::Type::Two, Way::Three, 0}, {Map::Type::Two, Way::Foure, 0},
                {Map::Type::One, Way::One, 10},  {Map::Type::Timer, Way::Three, 10}};
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.way));
        SetMode(row.mode);
        CarAI* car = MakeTraffic({0, 0, 0});
        // The odd turn of 10 degrees tells the cases apart: the two-way mode must overwrite it
        // with 180 or 0, the other modes must leave it alone.
        car->transform().SetEulerAngles({0, 10, 0});
        car->way = row.way;
        car->BeforeGetObject();
        EXPECT_NEAR(Yaw(car->transform()), row.yaw, 0.01);
        engine::Destroy(&car->gameObject());
    }
}

TEST_F(CarAITest, InTheTwoWayModeLaneChangesKeepEachCarOnItsSide) {
    SetMode(Map::Type::Two);
    CarAI* car = MakeTraffic({0, 0, 0});
    const struct {
        Way from;
        std::set<Way> reachable;
    } rows[] = {{Way::One, {Way::One, Way::Two}},
                {Way::Two, {Way::One, Way::Two}},
                {Way::Three, {Way::Three, Way::Foure}},
                {Way::Foure, {Way::Three, Way::Foure}}};
    for (const auto& row : rows) {
        std::set<Way> seen;
        for (int i = 0; i < 30; ++i) {
            // RandomWay changes the car's lane, so the start is put back before every draw;
            // otherwise later draws would begin from the previous result.
            car->way = row.from;
            car->RandomWay();
            seen.insert(car->way);
            EXPECT_FLOAT_EQ(car->temp, kLanes[static_cast<size_t>(car->way)]);
        }
        EXPECT_EQ(seen, row.reachable);
    }

    SetMode(Map::Type::One);
    std::set<Way> seen;
    for (int i = 0; i < 60; ++i) {
        car->way = Way::One;
        car->RandomWay();
        seen.insert(car->way);
    }
    EXPECT_EQ(seen.size(), 4u);  // any lane, several at once
}

struct RayRow {
    const char* name;
    bool ahead;
    bool behind;
    float perSecond;
};

TEST_F(CarAITest, RaysAlongTheRoadSlowABlockedCarWithoutLimitAndSpeedUpAFollowedOne) {
    const RayRow rows[] = {{"blocked", true, false, -4},
                           {"followed", false, true, 4},
                           {"blocked and followed", true, true, 0},
                           {"free", false, false, 0}};
    for (const RayRow& row : rows) {
        SCOPED_TRACE(row.name);
        CarAI* car = MakeTraffic({0, 0, 0}, 1);
        // A Vertical car keeps its lane, so it cannot slide out of line with the two boxes.
        car->type = AIType::Vertical;
        engine::GameObject* front =
            row.ahead ? Box("Front", {0, 0, 5}, {2, 2, 2}, "Untagged", BodyKind::None, false, kBodyLayer)
                      : nullptr;
        engine::GameObject* back =
            row.behind ? Box("Back", {0, 0, -5}, {2, 2, 2}, "Untagged", BodyKind::None, false, kBodyLayer)
                       : nullptr;
        // The obstacles keep their distance whichever way the car drifts.
        Probe* keep = MakeProbe([car, front, back] {
            const float z = car->transform().position().z;
            if (front) front->transform().SetPosition({0, 0, z + 5});
            if (back) back->transform().SetPosition({0, 0, z - 5});
        });
        Steps(150);
        // The change sets in about 0.2 s after the start, so 3 s give 2.8 s of effect: a blocked
        // car ends at 1 - 4 * 2.8 = -10.2. Speed is not stopped at zero, so the car ends up
        // rolling backward.
        EXPECT_NEAR(car->speed, 1 + row.perSecond * (3 - 0.2f), 0.1f);
        EXPECT_EQ(car->minSpeed, row.ahead);
        EXPECT_EQ(car->addSpeed, row.behind);
        // The probe holds bare pointers to the car and the boxes, so it is destroyed together with
        // them. The step afterwards clears the spot for the next row.
        for (engine::GameObject* go : {&car->gameObject(), front, back, &keep->gameObject()})
            if (go) engine::Destroy(go);
        Steps(1);
    }
}

TEST_F(CarAITest, ALaneChangeToTheLaneTheCarIsInEndsInTheSameStepWithANewThreeOrFourSecondWait) {
    MakeLanes({1, 1, 1, 1});  // every lane is where the car already is
    CarAI* car = MakeTraffic({1, 0, 0});
    car->type = AIType::Chanage;
    car->restimer = 1;
    std::set<float> waits;
    for (int i = 0; i < 12; ++i) {
        // This leaves 0.01 s of the wait, less than one 0.02 s step, so the next step both starts
        // the change and ends it.
        car->timer = car->restimer - 0.01f;
        Steps(1);
        EXPECT_FALSE(car->change);
        EXPECT_FLOAT_EQ(car->timer, 0);
        waits.insert(car->restimer);
    }
    EXPECT_EQ(waits, (std::set<float>{3, 4}));
}

TEST_F(CarAITest, ALaneChangeSlidesAQuarterUnitPerSecondOnWorldXWhicheverWayTheCarFaces) {
    for (float yaw : {0.0f, 180.0f}) {
        SCOPED_TRACE(yaw);
        CarAI* car = MakeTraffic({-6, 0, 0}, 10);
        car->transform().SetEulerAngles({0, yaw, 0});
        car->type = AIType::Chanage;
        car->change = true;  // a change toward lane Two under way
        car->temp = -2;
        // The huge wait keeps the car's own timer from choosing another lane during the slide,
        // which takes about 15 s.
        car->restimer = 10000;
        Steps(50);
        EXPECT_NEAR(car->transform().position().x, -5.75f, 1e-3);
        EXPECT_NEAR(car->transform().position().z, yaw == 0 ? 10 : -10, 1e-2);
        EXPECT_TRUE(car->change);
        while (car->change) Steps(1);
        // A change may end up to 0.2 short of its target: with -2 as the aim, the car can stop at
        // -2.2 after sliding 3.8 units.
        EXPECT_GE(car->transform().position().x, -2.2f - 1e-3);
        EXPECT_TRUE(car->restimer == 3 || car->restimer == 4);
        engine::Destroy(&car->gameObject());
    }
}

struct VolumeRow {
    const char* name;
    const char* tag;
    float z;  // where the visitor sits: +4 in the front volume, -4 in the rear ones
    float perSecond;
};

TEST_F(CarAITest, TheFrontVolumeBrakesForTrafficAndThePlayerTheRearOneSpeedsUpForTraffic) {
    const VolumeRow rows[] = {{"player ahead", "Player", 4, -4},
                              {"traffic ahead", "AI", 4, -4},
                              {"something else ahead", "Untagged", 4, 0},
                              {"traffic behind", "AI", -4, 4},
                              {"player behind", "Player", -4, 0}};
    for (const VolumeRow& row : rows) {
        SCOPED_TRACE(row.name);
        CarAI* car = MakeTraffic({0, 0, 0}, 0, {.volumes = true});
        car->SetEnabled(false);  // stays put; its volumes still change its speed
        engine::GameObject* visitor = Box("Visitor", {0, 0, row.z}, {1, 1, 1}, row.tag, BodyKind::Kinematic);
        Steps(1);  // enters
        // Speed is read after the entering step, so the comparison covers exactly 50 steps, or 1
        // s, and perSecond can be added as it stands.
        const float start = car->speed;
        Steps(50);
        EXPECT_NEAR(car->speed, start + row.perSecond, 1e-3);
        engine::Destroy(&car->gameObject());
        engine::Destroy(visitor);
        Steps(1);
    }
}

TEST_F(CarAITest, TheBrakeLightIsLitExactlyWhileThePlayerIsInTheRearVolume) {
    CarAI* car = MakeTraffic({0, 0, 0}, 0, {.volumes = true});
    // At x = 8 the player is off to the side, outside the volume; moving it to x = 0 at the same z
    // puts it inside.
    engine::GameObject* player = Box("Player", {8, 0, -4}, {1, 1, 1}, "Player", BodyKind::Kinematic);
    Steps(1);
    EXPECT_FALSE(car->lightRed->activeSelf());
    player->transform().SetPosition({0, 0, -4});
    Steps(1);
    EXPECT_TRUE(car->lightRed->activeSelf());
    Steps(10);
    EXPECT_TRUE(car->lightRed->activeSelf());
    player->transform().SetPosition({8, 0, -4});
    Steps(1);
    EXPECT_FALSE(car->lightRed->activeSelf());

    engine::GameObject* other = Box("Other", {0, 0, -4}, {1, 1, 1}, "AI", BodyKind::Kinematic);
    Steps(1);
    EXPECT_FALSE(car->lightRed->activeSelf());
    engine::Destroy(other);
}

TEST_F(CarAITest, TouchingThePlayerSetsTheVelocityWhichDoesNotMoveTheKinematicBody) {
    CarAI* car = MakeTraffic({0, 0, 0}, 0);
    // The wall touches at the same spot first, so the later velocity can be put down to the Player
    // tag and not to contact as such.
    engine::GameObject* wall = Box("Wall", {1.4f, 0, 0}, {1, 1, 1}, "Wall", BodyKind::Kinematic);
    Steps(1);
    EXPECT_EQ(car->rig->velocity, engine::Vector3(0, 0, 0));
    engine::Destroy(wall);
    Box("Player", {1.4f, 0, 0}, {1, 1, 1}, "Player", BodyKind::Kinematic);
    Steps(1);
    EXPECT_EQ(car->rig->velocity, engine::Vector3(0, 0, 15));
    Steps(50);
    EXPECT_EQ(car->transform().position(), engine::Vector3(0, 0, 0));
}

TEST_F(CarAITest, TheYellowLightIsLitForFourTenthsOfASecondThenHidden) {
    CarAI* car = MakeTraffic({0, 0, 0}, 0);
    car->YellowLight();
    EXPECT_TRUE(car->lightYellow->activeSelf());
    // Twenty steps are 0.4 s, through which the light has to stay on. A 0.1 s wait can run one
    // frame over, so four waits take up to 24 steps, and the five extra steps below cover that.
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        EXPECT_TRUE(car->lightYellow->activeSelf()) << "step " << i;
    }
    Steps(5);  // each 0.1 s wait ends on the first frame at or past it
    EXPECT_FALSE(car->lightYellow->activeSelf());
    car->RedLight(true);
    EXPECT_TRUE(car->lightRed->activeSelf());
    car->RedLight(false);
    EXPECT_FALSE(car->lightRed->activeSelf());
}

}  // namespace
