// The police pursuit: the chase after activation, pacing ahead of the player, the lane scan and
// choice, the sideways rules of each phase, and the cosmetic motion.

#include <gtest/gtest.h>

#include <vector>

#include "game/world/PoliceCar.h"
#include "tests/game/world/WorldFixture.h"

namespace {

class PoliceTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        player = MakePlayer({0, 0, 0}, {.frontVolume = false});
        // The player holds its speed and line: only the police car is under test.
        MakeProbe([this] {
            player->transform().TranslateWorld({0, 0, player->speed * engine::Time::deltaTime()});
        });
    }

    // The police car at `pos` with speed `speed`, its lane markers on a carrier at the lane table.
    PoliceCar* MakePolice(engine::Vector3 pos, float speed) {
        engine::BuildScope scope;
        using engine::GameObject;
        GameObject* road = GameObject::Create("Roads");
        std::vector<engine::Transform*> markers;
        for (float x : kLanes) {
            GameObject* marker = GameObject::Create("Way", &road->transform());
            marker->transform().localPosition = {x, 0, 0};
            markers.push_back(&marker->transform());
        }
        // Its own box sits in the ray layers: the lane rays must not see it.
        GameObject* root = Box("Police", pos, {2, 1.5f, 4}, "Police", BodyKind::Kinematic, false, kBodyLayer);
        police = root->AddComponent<PoliceCar>();
        police->road = &road->transform();
        police->roadWays = markers;
        police->player = player;
        police->speed = speed;
        police->body = GameObject::Create("Body", &root->transform());
        police->Wheel1 = GameObject::Create("Wheel1", &root->transform());
        police->Wheel2 = GameObject::Create("Wheel2", &root->transform());
        police->BlueLight = GameObject::Create("BlueLight", &root->transform());
        police->RedLight = GameObject::Create("RedLight", &root->transform());
        police->audio = root->AddComponent<engine::AudioSource>();
        police->audio->clip = std::make_shared<engine::AudioClip>("siren");
        police->audio->clip->sampleRate = 1000;
        police->audio->clip->samples.assign(400, 0.0f);
        police->audio->loop = true;
        police->angle = 10;
        police->angleSpeed = 1000;
        return police;
    }

    float Ahead() const { return police->transform().position().z - player->transform().position().z; }
    float X() const { return police->transform().position().x; }

    LineCarControl* player = nullptr;
    PoliceCar* police = nullptr;
};

TEST_F(PoliceTest, ActivatedTwentyBehindAtEightyItClosesInAcceleratingUntilTenAhead) {
    player->speed = 80 / 3.6f;
    MakePolice({0, 0, -20}, 25);
    Steps(1);
    EXPECT_TRUE(police->audio->isPlaying());  // the siren
    int steps = 1;
    float last = police->speed;
    while (police->d == 10 && steps < 1000) {
        last = police->speed;
        Steps(1);
        ++steps;
        if (police->d == 10) {
            EXPECT_NEAR(police->speed, last + 0.1f, 1e-4);  // +5 per second, no limit
        }
    }
    ASSERT_FLOAT_EQ(police->d, 0);  // pacing from here on
    EXPECT_GT(Ahead(), 10);
    EXPECT_LT(police->speed, last);
    EXPECT_GT(steps, 100);  // it took a while: it started only 2.8 units per second faster
}

TEST_F(PoliceTest, PacingSettlesNearTheDisplayedSpeedTimesPoint277MinusTwoUntilThePlayerDrawsLevel) {
    player->speed = 80 / 3.6f;
    MakePolice({0, 0, 50}, 30);
    Steps(300);
    EXPECT_GT(Ahead(), 10);
    EXPECT_NEAR(police->speed, 0.9972f * player->speed - 2, 0.05f);
    EXPECT_FLOAT_EQ(police->d, 0);

    int steps = 0;
    while (police->d == 0 && steps < 5000) {
        Steps(1);
        ++steps;
    }
    ASSERT_FLOAT_EQ(police->d, 10);  // the chase starts over once the player draws level
    EXPECT_LT(Ahead(), 0.5f);        // level within one step's travel
    EXPECT_GT(steps, 500);           // gradually: about 2 units per second
}

struct LaneRow {
    const char* name;
    std::vector<float> obstacleAt;  // per lane: distance of an obstacle ahead of the markers, 0 for none
    int chosen;
};

TEST_F(PoliceTest, TheMostOpenLaneWinsALaneWithNothingCountsAsTheFullThousandAndTiesGoLow) {
    const LaneRow rows[] = {
        {"all open", {0, 0, 0, 0}, 0},
        {"lane 0 blocked", {50, 0, 0, 0}, 1},
        {"only lane 3 open", {50, 80, 30, 0}, 3},
        {"two equally far", {50, 300, 300, 100}, 1},
        {"all equally near", {100, 100, 100, 100}, 0},
    };
    for (const LaneRow& row : rows) {
        SCOPED_TRACE(row.name);
        player->transform().SetPosition({0, 0, 5000});  // far ahead: the police car chases and scans
        player->speed = 0;
        MakePolice({0, 0, 0}, 0);
        police->speed = 0;
        std::vector<engine::GameObject*> obstacles;
        for (size_t i = 0; i < row.obstacleAt.size(); ++i)
            if (row.obstacleAt[i] > 0)
                obstacles.push_back(Box("Obstacle", {kLanes[i], 0, -2 + row.obstacleAt[i] + 0.5f}, {1, 1, 1},
                                        "AI", BodyKind::Kinematic, false, kBodyLayer));
        Steps(12);  // one scan
        EXPECT_FLOAT_EQ(police->gotoRoad, kLanes[static_cast<size_t>(row.chosen)]);
        for (size_t i = 0; i < row.obstacleAt.size(); ++i) {
            const float expected = row.obstacleAt[i] > 0 ? row.obstacleAt[i] : PoliceCar::kScanLength;
            EXPECT_NEAR(police->hit[i].distance, expected, row.obstacleAt[i] > 0 ? 1.0f : 0.0f)
                << "lane " << i;
        }
        for (engine::GameObject* o : obstacles) engine::Destroy(o);
        engine::Destroy(&police->gameObject());
        engine::Destroy(&police->road->gameObject());
        Steps(1);
    }
}

TEST_F(PoliceTest, ChasingItSlidesFiveUnitsPerSecondToTheChosenLaneAndCarriesTheMarkers) {
    player->transform().SetPosition({4, 0, 500});
    MakePolice({0, 0, 0}, 0);
    Steps(10);
    EXPECT_FLOAT_EQ(police->gotoRoad, kLanes[0]);
    EXPECT_NEAR(X(), -1, 1e-4);
    EXPECT_FLOAT_EQ(police->steer, -1);
    const engine::Vector3 carrier = police->road->position();
    EXPECT_FLOAT_EQ(carrier.x, 0);
    EXPECT_NEAR(carrier.z, police->transform().position().z - 2, 0.2f);  // placed before this step's move
    Steps(100);
    EXPECT_NEAR(X(), kLanes[0], 0.2f);
    EXPECT_FLOAT_EQ(police->steer, 0);  // within 0.2 of the lane
}

TEST_F(PoliceTest, TenOrMoreAheadItEasesIntoThePlayersLineAndCloserItKeepsToItsLane) {
    player->speed = 20;
    player->transform().SetPosition({4, 0, 0});
    MakePolice({0, 0, 50}, 20);
    Steps(1);
    EXPECT_NEAR(police->steer, 2 * 0.02f, 1e-4);  // eases toward +1
    Steps(49);
    EXPECT_NEAR(X(), 0.04f * 20 * 1.0f, 0.05f);  // 4 percent of its speed per second
    EXPECT_GT(police->steer, 0.6f);
    const engine::Vector3 carrier = police->road->position();
    Steps(10);
    EXPECT_EQ(police->road->position(), carrier);  // the markers stay while pacing

    // Pacing but under 10 ahead: back to the last chosen lane at 5 per second.
    engine::Destroy(&police->gameObject());
    Steps(1);
    MakePolice({0, 0, player->transform().position().z + 5}, 30);
    police->d = 0;                   // pacing already
    police->hit[3].distance = 1000;  // the last scan found lane 3 the most open
    Steps(10);
    EXPECT_LT(police->speed, 30);  // easing toward the pace speed, not accelerating
    EXPECT_NEAR(X(), 1, 1e-3);
    EXPECT_FLOAT_EQ(police->steer, 1);
}

TEST_F(PoliceTest, WheelsSpinBeaconsTurnAndTheBodyLeansWithTheSteering) {
    player->transform().SetPosition({0, 0, 500});
    MakePolice({0, 0, 0}, 10);
    Steps(1);
    EXPECT_GT(
        engine::Quaternion::Angle(police->Wheel1->transform().localRotation, engine::Quaternion::identity()),
        9.0f);
    EXPECT_NEAR(police->BlueLight->transform().localEulerAngles().y, 10, 1e-3);
    EXPECT_NEAR(police->RedLight->transform().localEulerAngles().y, 10, 1e-3);
    Steps(5);
    EXPECT_FLOAT_EQ(police->steer, -1);
    EXPECT_NEAR(police->body->transform().eulerAngles().y, 350, 0.01);  // -10 degrees of lean
}

TEST_F(PoliceTest, WithoutAPlayerNothingMoves) {
    MakePolice({0, 0, 0}, 10);
    police->player = nullptr;
    Steps(10);
    EXPECT_EQ(police->transform().position(), engine::Vector3(0, 0, 0));
}

}  // namespace
