// The scoring and pickup volumes: near misses, the front crash volume, the contact effect, the
// time pickup and its spawner, and the bobbing widget with its curve.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/GameInfoView.h"
#include "game/world/AddTime.h"
#include "game/world/AnimationCurve.h"
#include "game/world/CoinsJump.h"
#include "game/world/SpawnTime.h"
#include "game/world/TriggerScore.h"
#include "game/world/TriggerStar.h"
#include "tests/game/world/WorldFixture.h"

namespace {

// Builds small scenes by hand, advances them in whole 0.02 s frames through Steps, and checks what
// the volumes did to the shared GameMgr state and to the objects around them. Contacts are made by
// placing, moving, hiding or destroying bodies between steps, so each expectation follows at least
// one step. The lanes and a pool of two templates are built first, because Park draws its cars
// from that pool; the derived fixtures run this setup and then add their own volume or screen.
// GameMgr lives for a whole test, so the table loops reset its fields before each row.
class TriggerTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        MakeLanes();
        pool = engine::GameObject::Create("Pool")->AddComponent<PoolW>();
        templates.push_back(TrafficTemplate());
        templates.push_back(TrafficTemplate({}, "Other"));
        pool->Init(templates);
    }

    // A pooled traffic car at `pos`, parked (its driver off) so only the volumes act on it.
    CarAI* Park(engine::Vector3 pos, float speed, float yaw = 0) {
        // The pool may hand back a car that an earlier row used, so position, heading and speed
        // are all written again. The speed stays readable with the driver off, which is what the
        // front volume compares.
        CarAI* car = pool->GetAICar();
        car->transform().SetPosition(pos);
        car->transform().SetEulerAngles({0, yaw, 0});
        car->speed = speed;
        car->SetEnabled(false);
        return car;
    }

    PoolW* pool = nullptr;
};

// ---- Near miss ----------------------------------------------------------------------------------

class NearMissTest : public TriggerTest {
protected:
    void SetUp() override {
        TriggerTest::SetUp();
        engine::BuildScope scope;
        // The volume spans -4 to 4 on x and z. A car parked at (2, 0, 1) covers x 1 to 3 and z -1
        // to 3, so it starts wholly inside.
        engine::GameObject* go = Box("NearMiss", {0, 0, 0}, {8, 2, 8}, "Untagged", BodyKind::None, true);
        // Nothing here assigns the volume's audioSource field, so the component has to find this
        // source on its own object.
        go->AddComponent<engine::AudioSource>();
        volume = go->AddComponent<TriggerScore>();
    }
    TriggerScore* volume = nullptr;
};

TEST_F(NearMissTest, ItRegistersItselfAndLoadsItsClip) {
    // The step gives the component its start-up before its registration and clip are read.
    Steps(1);
    EXPECT_EQ(Gm().triggerScoreCar, &volume->gameObject());
    ASSERT_NE(volume->audioSource, nullptr);
    ASSERT_NE(volume->audioSource->clip, nullptr);
    EXPECT_EQ(volume->audioSource->clip->name, "CC");
}

TEST_F(NearMissTest, ACarLeavingScoresOnlyAtEightyOrMoreBeforeTheRunIsOver) {
    const struct {
        float kmh;
        bool over;
        int score;
    } rows[] = {{79.9f, false, 0}, {80, false, 5}, {150, false, 5}, {150, true, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kmh);
        // Every row shares one GameMgr, so the totals return to zero and the expectations below
        // are absolute values, not differences.
        Gm().score = Gm().coins = Gm().miss = 0;
        // There is no player car in this fixture, so the speed the volume judges is written
        // straight into GameMgr.
        Gm().currentSpeed = row.kmh;
        Gm().over = row.over;
        CarAI* car = Park({2, 0, 1}, 10);
        Steps(1);
        EXPECT_EQ(Gm().score, 0);  // entering gives nothing
        car->transform().SetPosition({2, 0, -20});
        Steps(1);
        EXPECT_EQ(Gm().score, row.score);
        // One near miss is worth 5 points, 14 coins and one count in miss. At 79.9, or with the
        // run over, all three stay at zero and no clip plays.
        EXPECT_EQ(Gm().coins, row.score == 5 ? 14 : 0);
        EXPECT_EQ(Gm().miss, row.score == 5 ? 1 : 0);
        EXPECT_EQ(volume->audioSource->isPlaying(), row.score == 5);
        // The clip lasts 0.4 s, or 20 steps, while a row takes two. Left playing, it would still
        // be heard in the last row, which expects silence.
        volume->audioSource->Stop();
        pool->HideAICar(&car->gameObject());
    }
}

TEST_F(NearMissTest, ACarHiddenInsideTheVolumeCountsOnceAndOtherTagsNever) {
    Gm().currentSpeed = 100;
    CarAI* car = Park({2, 0, 1}, 10);
    // The wall covers x -3.5 to -2.5, inside the volume, and has its own kinematic body, so only
    // its tag sets it apart from the car.
    engine::GameObject* wall = Box("Wall", {-3, 0, 0}, {1, 2, 2}, "Wall", BodyKind::Kinematic);
    Steps(1);
    // Hiding a car counts as leaving, just as driving out does. The wall is destroyed in the same
    // frame, so a score for either one would show in the total.
    pool->HideAICar(&car->gameObject());
    engine::Destroy(wall);
    // Several steps instead of one, so that a car counted again on later frames would push the
    // score past 5.
    Steps(5);
    EXPECT_EQ(Gm().score, 5);
    EXPECT_EQ(Gm().miss, 1);
}

// ---- Front crash volume -------------------------------------------------------------------------

struct FrontRow {
    const char* name;
    float playerSpeed;
    float trafficSpeed;
    // Degrees about the vertical axis. The player faces +z, so 0 is the same direction and 180 is
    // head on.
    float trafficYaw;
    Map::Type mode;
    // Value of over before the traffic enters. When it is true the volume must not crash the car a
    // second time.
    bool overBefore;
    bool crash;
};

TEST_F(TriggerTest, AnEnteringCarCrashesWhenMoreThanTenSlowerOrOncomingOutsideTheModeNo) {
    // The rows sit on both sides of each limit. 20 against 10 is exactly 10 and passes, while
    // 20.01 crashes. At 91 degrees the traffic counts as oncoming and crashes a player who is
    // slower, 8 against 18; at 89 the speed rule applies and nothing happens.
    const FrontRow rows[] = {
        {"difference exactly 10", 20, 10, 0, Map::Type::One, false, false},
        {"difference 10.01", 20.01f, 10, 0, Map::Type::One, false, true},
        {"oncoming and faster", 8, 18, 180, Map::Type::One, false, true},
        {"facing 91 degrees away", 8, 18, 91, Map::Type::Timer, false, true},
        {"facing 89 degrees away", 8, 18, 89, Map::Type::One, false, false},
        {"mode No", 30, 5, 180, Map::Type::No, false, false},
        {"run already over", 30, 5, 0, Map::Type::One, true, false},
    };
    engine::GameObject::Create("Sound")->AddComponent<SoundManager>();
    for (const FrontRow& row : rows) {
        SCOPED_TRACE(row.name);
        SetMode(row.mode);
        Gm().over = row.overBefore;
        // Seven unpaid coins make the payout visible: a crash moves them into the wallet.
        Gm().coins = 7;
        Gm().coinsPaid = 0;  // each row is a new run, none of it paid yet
        // The wallet carries over from row to row, so each row measures from its own starting
        // balance.
        const int wallet = PlayerManager::Instance->Coins();
        LineCarControl* car = MakePlayer({0, 0, 0});
        car->speed = row.playerSpeed;
        // The car and its front volume find each other during this step; the fixture sets neither
        // pointer. The traffic is placed only afterwards, so its entry meets a volume that is
        // already linked.
        Steps(1);
        TriggerStarFont* front = FrontOf(car);
        ASSERT_EQ(car->tsf, front);
        ASSERT_EQ(front->lineCarControl, car);

        // The volume reaches from 2 to 6 ahead of the car and the traffic box covers z 3 to 7,
        // while the player's own box ends at 2.
        CarAI* traffic =
            Park({0, 0, 5}, row.trafficSpeed, row.trafficYaw);  // in the volume, clear of the body
        // Clears the clip left by an earlier crash, so finding "Collsion" below proves that this
        // row played it.
        SoundManager::Instance->btnAudioSource->clip.reset();
        Steps(1);
        EXPECT_EQ(Gm().over, row.crash || row.overBefore);
        EXPECT_EQ(traffic->gameObject().activeSelf(), !row.crash);  // returned to the pool by the crash
        // A crash also takes the car off the volume's list, so Check stops reporting it once it is
        // back in the pool.
        EXPECT_EQ(front->Check(&traffic->gameObject()), !row.crash);
        // The engine sound stops only through a crash in this step. With the run already over it
        // keeps playing, since the volume does nothing then.
        EXPECT_EQ(car->lineCarAudio->source->isPlaying(), !row.crash);
        const bool crashSound = SoundManager::Instance->btnAudioSource->clip &&
                                SoundManager::Instance->btnAudioSource->clip->name == "Collsion";
        EXPECT_EQ(crashSound, row.crash);
        const bool paid = row.crash && row.mode != Map::Type::No;
        EXPECT_EQ(PlayerManager::Instance->Coins(), wallet + (paid ? 7 : 0));

        pool->HideAICar(&traffic->gameObject());
        // The next row builds its player at the same spot, so this one is destroyed and a step is
        // run before the loop goes on.
        engine::Destroy(&car->gameObject());
        Steps(1);
    }
}

TEST_F(TriggerTest, TheVolumeTracksWhichCarsAreInsideAndChecksOnlyAtEntry) {
    LineCarControl* car = MakePlayer({0, 0, 0});
    // 12 against 10 is a difference of 2, so both cars can enter without a crash.
    car->speed = 12;
    Steps(1);
    TriggerStarFont* front = FrontOf(car);
    CarAI* a = Park({0, 0, 5}, 10);
    CarAI* b = Park({0.5f, 0, 4}, 10);
    Steps(1);
    EXPECT_TRUE(front->Check(&a->gameObject()));
    EXPECT_TRUE(front->Check(&b->gameObject()));
    // The player's own body is not counted among the cars inside.
    EXPECT_FALSE(front->Check(&car->gameObject()));

    // The difference is now 30, far over the limit of 10, but it is judged only when a car enters.
    car->speed = 40;  // the speeds part while both are inside: no crash through the volume
    Steps(5);
    EXPECT_FALSE(Gm().over);

    a->transform().SetPosition({0, 0, 30});
    Steps(1);
    EXPECT_FALSE(front->Check(&a->gameObject()));
    EXPECT_TRUE(front->Check(&b->gameObject()));
    // Leaving removes just the car that left: a is gone from the list and b stays.
    EXPECT_EQ(front->cars.size(), 1u);
}

// ---- Contact effect -----------------------------------------------------------------------------

TEST_F(TriggerTest, TheContactEffectShowsAtTheVolumeAndHidesWhenTheFirstScraperLeaves) {
    // The template builds an empty object, since the test looks only at its parent, position and
    // active state.
    auto spark = std::make_shared<engine::Template>("Spark", [](engine::GameObject&) {});
    TriggerStar* star = nullptr;
    {
        engine::BuildScope scope;
        engine::GameObject* go = Box("Side", {3, 0, 0}, {1, 2, 4}, "Untagged", BodyKind::None, true);
        star = go->AddComponent<TriggerStar>();
        // Set before the scope closes and the first step runs, because the component makes its
        // copy of the effect from this template during start-up.
        star->starTemplate = spark;
    }
    Steps(1);
    // The effect is created once as a hidden child of the volume; contacts then only switch it on
    // and off.
    ASSERT_NE(star->go, nullptr);
    EXPECT_EQ(star->go->transform().parent(), &star->transform());
    EXPECT_FALSE(star->go->activeSelf());

    // Placed well inside the volume, which covers x 2.5 to 3.5 and z -2 to 2, so the contact is
    // real and only the tag keeps the effect hidden.
    engine::GameObject* dust = Box("Dust", {3, 0, 1}, {0.5f, 0.5f, 0.5f}, "Untagged", BodyKind::Kinematic);
    Steps(1);
    EXPECT_FALSE(star->go->activeSelf());  // only traffic, walls and the police scrape
    engine::Destroy(dust);

    for (const char* tag : {"Wall", "Police"}) {
        SCOPED_TRACE(tag);
        engine::GameObject* scraper = Box("Scraper", {3, 0, 1}, {0.5f, 0.5f, 0.5f}, tag, BodyKind::Kinematic);
        Steps(1);
        EXPECT_TRUE(star->go->activeSelf());
        EXPECT_EQ(star->go->transform().position(), star->transform().position());
        // Destroying the scraper counts as leaving, so the effect must be hidden again before the
        // next tag is tried.
        engine::Destroy(scraper);
        Steps(1);
        EXPECT_FALSE(star->go->activeSelf());
    }

    // The two boxes cover z -1 to 3 and -3 to 1, so both overlap the volume. The volume keeps no
    // count of them: the first exit hides the effect.
    CarAI* first = Park({3, 0, 1}, 0);
    CarAI* second = Park({3, 0, -1}, 0);
    Steps(1);
    EXPECT_TRUE(star->go->activeSelf());
    first->transform().SetPosition({30, 0, 0});
    Steps(1);
    EXPECT_FALSE(star->go->activeSelf());  // hidden although the second is still inside
    EXPECT_TRUE(second->gameObject().activeSelf());
}

// ---- Time pickup --------------------------------------------------------------------------------

class TimePickupTest : public TriggerTest {
protected:
    void SetUp() override {
        TriggerTest::SetUp();
        // The scope stays open until every widget is assigned, so the screen does not start with
        // null pointers.
        engine::BuildScope scope;
        engine::GameObject* screen = engine::GameObject::Create("Info");
        info = screen->AddComponent<GameInfoView>();
        // The screen needs all its widgets wired; only the time background matters here.
        auto widget = [screen](const char* name) {
            return engine::GameObject::Create(name, &screen->transform());
        };
        info->UIRoot = widget("Root");
        // The loop walks over the addresses of the pointers, so each pass fills one member of the
        // screen with a new widget.
        for (engine::Text** text : {&info->txtCurrentSpeed, &info->txtHighSpeed, &info->txtScore,
                                    &info->txtPassScore, &info->txtCurrentGear, &info->txtTime})
            *text = widget("Text")->AddComponent<engine::Text>();
        for (engine::Image** image : {&info->imgIndic, &info->imgHighSpeed, &info->imgTime})
            *image = widget("Image")->AddComponent<engine::Image>();
        info->imgTimeBg = widget("imgTimeBg")->AddComponent<engine::Image>();
        // The player stands at z 100, which puts the limit of fifty behind at z 50. Without a
        // front volume its colliders end at z 102, short of the pickup at 120.
        car = MakePlayer({0, 0, 100}, {.frontVolume = false});
    }

    static std::shared_ptr<engine::Template> PickupTemplate() {
        // The builder runs for each instance, so every pickup gets its own trigger and its own
        // AddTime.
        return std::make_shared<engine::Template>("Pickup", [](engine::GameObject& root) {
            root.tag = "AddTime";
            root.AddComponent<engine::BoxCollider>()->isTrigger = true;
            root.AddComponent<AddTime>();
        });
    }

    GameInfoView* info = nullptr;
    LineCarControl* car = nullptr;
};

TEST_F(TimePickupTest, AnyColliderInsideTurnsTheBonusOnAndTheTimeBackgroundGreen) {
    auto pickup = PickupTemplate();
    engine::GameObject* go = engine::Instantiate(*pickup, {0, 0, 120}, engine::Quaternion::identity());
    // Untagged on purpose: the pickup reacts to any collider and does not look for the player.
    engine::GameObject* body = Box("Anything", {0, 0, 120}, {1, 1, 1}, "Untagged", BodyKind::Kinematic);
    Steps(1);
    EXPECT_TRUE(Gm().addTime);
    EXPECT_EQ(info->imgTimeBg->color, engine::Color::green());
    // The bonus lasts only while something is inside. Moving the body 80 units away clears the
    // flag and turns the background white again.
    body->transform().SetPosition({0, 0, 200});
    Steps(1);
    EXPECT_FALSE(Gm().addTime);
    EXPECT_EQ(info->imgTimeBg->color, engine::Color::white());
    EXPECT_TRUE(go->activeSelf());  // not consumed
}

TEST_F(TimePickupTest, APickupMoreThanFiftyBehindThePlayerDeactivatesItself) {
    auto pickup = PickupTemplate();
    // Measured from z 100, this one is 49.9 behind and stays, while the next is 50.1 behind and
    // goes.
    engine::GameObject* near = engine::Instantiate(*pickup, {0, 0, 50.1f}, engine::Quaternion::identity());
    engine::GameObject* far = engine::Instantiate(*pickup, {0, 0, 49.9f}, engine::Quaternion::identity());
    Steps(1);
    EXPECT_TRUE(near->activeSelf());
    EXPECT_FALSE(far->activeSelf());
}

TEST_F(TimePickupTest, OutsideTheTimerModeNoPickupIsEverPlaced) {
    auto pickup = PickupTemplate();
    SpawnTime* spawner = nullptr;
    {
        engine::BuildScope scope;
        spawner = engine::GameObject::Create("TimeSpawner")->AddComponent<SpawnTime>();
        spawner->SetEnabled(false);  // as the scene has it
        spawner->addTime = pickup;
    }
    // 600 frames are 12 s, more than two of the five-second waits, so a spawner that was running
    // would have placed something.
    Steps(600);
    EXPECT_FALSE(spawner->enabled());
    // The spawner does not even make its hidden copy outside the timer mode.
    EXPECT_EQ(spawner->go, nullptr);
    EXPECT_EQ(engine->FindObject("Pickup(Clone)"), nullptr);
}

TEST_F(TimePickupTest, InTheTimerModeOnePickupComesEveryFiveSecondsOnceTheLastIsGone) {
    // The mode is set before the spawner exists, because the spawner reads it at start-up to
    // decide whether to switch itself on.
    SetMode(Map::Type::Timer);
    auto pickup = PickupTemplate();
    SpawnTime* spawner = nullptr;
    {
        engine::BuildScope scope;
        engine::GameObject* go = engine::GameObject::Create("TimeSpawner");
        // The height and distance of a placed pickup come from the spawner's own position; only x
        // is taken from a lane.
        go->transform().SetPosition({0, 1, 300});
        spawner = go->AddComponent<SpawnTime>();
        spawner->SetEnabled(false);
        spawner->addTime = pickup;
    }
    Steps(1);
    EXPECT_TRUE(spawner->enabled());
    // The single copy is made hidden at start-up, and later placements move and show this same
    // object.
    ASSERT_NE(spawner->go, nullptr);
    EXPECT_FALSE(spawner->go->activeSelf());
    EXPECT_EQ(spawner->roadWay, kLanes);

    int frames = 1;
    // The cap ends the loop if no pickup ever appears, so the test fails instead of hanging.
    while (!spawner->go->activeSelf() && frames < 1000) {
        Steps(1);
        ++frames;
    }
    ASSERT_TRUE(spawner->go->activeSelf());
    // 250 frames of 0.02 s add up to 5 s, which is not yet more than 5, so the next one places it.
    // The tolerance of one frame absorbs rounding in the sum.
    EXPECT_NEAR(frames, 251, 1);  // the first frame with more than 5 s counted
    const engine::Vector3 placed = spawner->go->transform().position();
    EXPECT_NE(std::find(kLanes.begin(), kLanes.end(), placed.x), kLanes.end());
    EXPECT_FLOAT_EQ(placed.y, 1);
    EXPECT_FLOAT_EQ(placed.z, 300);
    EXPECT_FLOAT_EQ(spawner->timer, 0);

    Steps(400);  // 8 s: still there, so not moved; the timer keeps growing
    EXPECT_EQ(spawner->go->transform().position(), placed);
    EXPECT_GT(spawner->timer, 7.9f);
    // The timer already stands near 8 s, so the wait is over and only the active pickup was
    // holding back the next placement.
    spawner->go->SetActive(false);  // collected or hidden
    Steps(1);
    EXPECT_TRUE(spawner->go->activeSelf());  // back on the first frame after it is gone
    int copies = 0;
    // Counts over all engine objects, hidden ones included, to show that the second placement
    // reused the first copy.
    for (auto& o : engine->objects()) copies += o->name == "Pickup(Clone)";
    EXPECT_EQ(copies, 1);
}

// ---- Bobbing widget -----------------------------------------------------------------------------

TEST(AnimationCurveTest, EvaluatesBetweenKeysAndWrapsAsItsModeSays) {
    AnimationCurve empty;
    EXPECT_FLOAT_EQ(empty.Evaluate(3), 0);
    // A single key spans no time, so there is nothing to wrap over; its value holds everywhere,
    // even in Loop.
    AnimationCurve single({{0.5f, 7, 0, 0}}, AnimationCurve::WrapMode::Loop);
    EXPECT_FLOAT_EQ(single.Evaluate(-2), 7);

    // A straight ramp from 0 to 1 over a second: tangents of 1 make the Hermite segment linear.
    const std::vector<AnimationCurve::Keyframe> ramp{{0, 0, 1, 1}, {1, 1, 1, 1}};
    // Loop keeps the distance into the current second, also below zero: -0.25 becomes 0.75.
    // PingPong runs back after the end: 1.25 becomes 2 - 1.25 = 0.75, and 2.5 is half way up the
    // next rise.
    const struct {
        AnimationCurve::WrapMode mode;
        float at, value;
    } rows[] = {
        {AnimationCurve::WrapMode::Clamp, 0.25f, 0.25f}, {AnimationCurve::WrapMode::Clamp, 3, 1},
        {AnimationCurve::WrapMode::Clamp, -1, 0},        {AnimationCurve::WrapMode::Loop, 2.25f, 0.25f},
        {AnimationCurve::WrapMode::Loop, -0.25f, 0.75f}, {AnimationCurve::WrapMode::PingPong, 1.25f, 0.75f},
        {AnimationCurve::WrapMode::PingPong, 2.5f, 0.5f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.at);
        EXPECT_NEAR(AnimationCurve(ramp, row.mode).Evaluate(row.at), row.value, 1e-5);
    }

    // Flat tangents ease in and out: halfway is still halfway, a quarter is below a quarter.
    AnimationCurve ease({{0, 0, 0, 0}, {1, 1, 0, 0}}, AnimationCurve::WrapMode::Clamp);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6);
    // With flat tangents the segment is 3t² - 2t³, so a quarter gives 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6);
}

TEST_F(TriggerTest, TheBobbingWidgetRidesTheCurveAboveWhereItStartedAndLogsEveryFrame) {
    CoinsJump* jump = nullptr;
    {
        engine::BuildScope scope;
        engine::GameObject* go = engine::GameObject::Create("Coins");
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->anchoredPosition = {40, 100};
        jump = go->AddComponent<CoinsJump>();
        // Tangents of 2 match the slope of 1 over 0.5 s, so the rise is a straight line and the
        // heights below can be worked out by hand.
        jump->ac = AnimationCurve({{0, 0, 2, 2}, {0.5f, 1, 2, 2}}, AnimationCurve::WrapMode::PingPong);
    }
    // No frame has run yet, so the starting position was taken when the scope closed, after
    // anchoredPosition had been set.
    EXPECT_EQ(jump->pos, engine::Vector3(40, 100, 0));
    // Remembers where the log stood, so lines from the setup are not counted.
    const size_t before = logged.size();
    Steps(10);  // 0.2 s: 0.4 up the ramp
    // The curve value is scaled by 20 and added to the starting height: 100 + 20 * 0.4 = 108.
    EXPECT_NEAR(jump->rect->anchoredPosition.y, 100 + 20 * 0.4f, 1e-3);
    EXPECT_FLOAT_EQ(jump->rect->anchoredPosition.x, 40);
    Steps(30);  // 0.8 s: on the way back down
    // 0.8 s is 0.3 past the peak at 0.5, which mirrors to 0.2 s and so to the same height of 108.
    EXPECT_NEAR(jump->rect->anchoredPosition.y, 100 + 20 * 0.4f, 1e-3);
    int lines = 0;
    for (size_t i = before; i < logged.size(); ++i)
        lines += logged[i].tag == "game" && logged[i].message == "跳动 (the coins bounce)" &&
                 logged[i].level == engine::LogLevel::Log;
    EXPECT_EQ(lines, 40);
}

}  // namespace
