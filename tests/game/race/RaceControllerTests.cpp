// The race controller: set-up of a run, the per-step update, the Timer mode's clock, camera views
// and body tilt, boost, the ends of a run, the police activation and the countdown.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "game/core/GameR.h"
#include "game/services/GameManager.h"
#include "game/ui/TextFormat.h"
#include "tests/game/race/RaceFixture.h"

using engine::Vector3;

namespace {

// Cases either let fixed steps run the race or call the controller directly with a chosen time
// step, which keeps other moving parts out of the arithmetic. One step is 0.02 seconds, so fifty
// make a second.
class RaceControllerTest : public RaceFixture {
protected:
    // Runs `seconds` of fixed steps.
    void RunSeconds(float seconds) { Steps(static_cast<int>(std::lround(seconds / 0.02f))); }

    // The current car's reference figures. The race works on its own copies in LineCarControl,
    // which boost and refuelling change, so comparing the two shows whether they were restored.
    static const Car& Stats() { return *CarManager::Instance->currentCar; }
    // The tank gauge, filled to a tenth of the fuel and capped at 1: 4 units would show 0.4, and
    // 10 or more show full.
    static engine::Image* Gauge() { return GameView::Instance->imgFull; }
};

// ---- Set-up ------------------------------------------------------------------------------------

TEST_F(RaceControllerTest, NewRunStartsFreshWhateverTheLastOneEndedWith) {
    // The controller already exists before a race is entered, so values of an earlier run can be
    // planted. Each differs from its starting value, which makes a forgotten reset visible.
    GameMgr& gm = *GameMgr::Instance;
    gm.score = 99, gm.coins = 7, gm.miss = 3, gm.time = 5, gm.timer = 0.3f, gm.distance = 4;
    gm.highSpeedAll = 9, gm.highSpeedOnce = 2, gm.start = true, gm.over = true, gm.useFull = true;
    GameMgr::bp = BackPanel::Gift;
    EnterRace();

    EXPECT_EQ(gm.time, 60);
    EXPECT_FLOAT_EQ(gm.timer, 1);
    EXPECT_EQ(gm.score, 0);
    EXPECT_EQ(gm.coins, 0);
    EXPECT_EQ(gm.miss, 0);
    EXPECT_EQ(gm.distance, 0);
    EXPECT_EQ(gm.highSpeedAll, 0);
    EXPECT_EQ(gm.highSpeedOnce, 0);
    // The run is not started yet at this point; that happens when the countdown ends.
    EXPECT_FALSE(gm.start);
    EXPECT_FALSE(gm.over);
    EXPECT_FALSE(gm.useFull);
    EXPECT_EQ(GameMgr::bp, BackPanel::Cars);
}

TEST_F(RaceControllerTest, SetUpHandsTheCurrentCarToTheRace) {
    EnterRace();
    LineCarControl* car = PlayerCar();
    EXPECT_EQ(car->transform().position(), kOrigin);
    EXPECT_EQ(car->MaxSpeed, Stats().MaxSpeed());
    EXPECT_EQ(car->Brake, Stats().Brake());
    EXPECT_EQ(car->Acc, Stats().Acc());
    EXPECT_EQ(car->Fuel, Stats().Fuel());
    // The template leaves the car kinematic, a trigger and boosting: the set-up undoes all three.
    EXPECT_FALSE(car->rigi->isKinematic);
    EXPECT_FALSE(car->collider->isTrigger);
    EXPECT_FALSE(car->useFull);
    EXPECT_EQ(InputSystem::Instance->lineCarControl, car);
    EXPECT_EQ(GameMgr::Instance->spawnParent, GamePlay::Instance->spawnParent);
    EXPECT_EQ(GamePlay::Instance->spawnParent->play, &car->gameObject());
    EXPECT_EQ(GameMgr::Instance->spawnParentTemp, kOrigin);
    // The offset for the scene's camera mount. Height is absolute, 7 above the start, while 8.05
    // is the distance kept behind the car and so is not added to the start's z.
    EXPECT_EQ(GamePlay::Instance->follow, Vector3(kOrigin.x, kOrigin.y + 7, 8.05f));
    EXPECT_EQ(GameMgr::Instance->follow3, GamePlay::Instance->follow);
    EXPECT_FLOAT_EQ(Gauge()->fillAmount(), std::fmin(1.0f, car->Fuel * 0.1f));
    // The pool holds two inactive copies of the one traffic template.
    EXPECT_EQ(PoolW::Instance->caraiNoActive.size(), 2u);
    // Nothing is on the road yet: both copies wait in the inactive list until they are asked for.
    EXPECT_TRUE(PoolW::Instance->caraiActive.empty());
    // The engine sound obeys the mute switch.
    bool registered = false;
    // Searched by pointer, since the list may hold other sources too.
    for (auto& source : SetManager::Instance->audioList)
        registered |= source.get() == car->lineCarAudio->source;
    EXPECT_TRUE(registered);
}

TEST_F(RaceControllerTest, LeavingTheRaceLeavesTheControllerNoReferenceIntoIt) {
    EnterRace();
    GameMgr& gm = *GameMgr::Instance;
    // A run does not supply this object here, so one is created to give the reference something to
    // lose.
    gm.triggerScoreCar = engine::GameObject::Create("NearMiss");
    Steps(1);
    // All four must be set beforehand, or finding them empty after the load would prove nothing.
    ASSERT_TRUE(gm.lineCarControl && gm.spawnParent && gm.triggerScoreCar && gm.tran);
    ASSERT_TRUE(engine->LoadSceneNow(0));
    EXPECT_FALSE(gm.lineCarControl);
    EXPECT_FALSE(gm.spawnParent);
    EXPECT_FALSE(gm.triggerScoreCar);
    EXPECT_FALSE(gm.tran);
    // The list keeps its four slots; it is the weak references in them that go empty once the
    // mounts are gone with the scene.
    ASSERT_EQ(gm.cameraParent.size(), 4u);
    for (const engine::Weak<engine::Transform>& mount : gm.cameraParent) EXPECT_FALSE(mount);
}

TEST_F(RaceControllerTest, OnlyThisCarsMirrorIsRegisteredAndFollowsTheSetting) {
    // Two races run in a row. A list of one after the second shows that the first car's mirror was
    // dropped and not merely joined by the new one.
    for (bool use : {false, true}) {
        SetManager::Instance->UseMirrors(use);
        EnterRace();
        ASSERT_EQ(SetManager::Instance->mirrorList.size(), 1u);
        EXPECT_EQ(SetManager::Instance->mirrorList[0].get(), PlayerCar()->backCamera);
        EXPECT_EQ(PlayerCar()->backCamera->activeSelf(), use);
    }
}

TEST_F(RaceControllerTest, TheTimeDisplayIsShownOnlyInTheTimerMode) {
    for (Map::Type mode : {Map::Type::One, Map::Type::Two, Map::Type::Timer, Map::Type::No}) {
        EnterRace(mode);
        EXPECT_EQ(GameInfoView::Instance->imgTime->gameObject().activeSelf(), mode == Map::Type::Timer)
            << static_cast<int>(mode);
    }
}

TEST_F(RaceControllerTest, TheRaceIsTheGameplayStateForTheHostHoweverItWasReached) {
    const struct {
        GameStateRyx before;
        const char* how;
    } cases[] = {{GameStateRyx::MENU, "the first race of the process"},
                 {GameStateRyx::GAMEOVER, "a restart from the results"},
                 {GameStateRyx::PAUSE, "a restart from the pause screen"},
                 {GameStateRyx::GAMEPLAY, "a map screen that already said so"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        GameManager::SetGameState(c.before);
        // Cleared after the state is forced, so log lines from that call are not counted.
        logged.clear();
        EnterRace();
        EXPECT_EQ(GameR::gameState, GameStateRyx::GAMEPLAY);
        // The state only: no advert step (that is the map screen's LoadGame, on the way in).
        int adverts = 0;
        // rfind with position 0 can match nowhere but at the start, which makes it a prefix test.
        for (const engine::LogLine& line : logged) adverts += line.message.rfind("Ryx++LoadGame", 0) == 0;
        EXPECT_EQ(adverts, 0);
        // The state must also survive the running race, not just its set-up.
        Steps(10);
        EXPECT_EQ(GameR::gameState, GameStateRyx::GAMEPLAY);
    }
}

// ---- Camera views and body tilt ----------------------------------------------------------------

TEST_F(RaceControllerTest, RaceStartsInTheStoredViewExceptOnAMotorbike) {
    // Car 1 is the motorbike: it starts in view 0 whatever is stored, so 3 and 2 both give 0. Car
    // 0 takes the stored view as it is.
    const struct {
        int carId, stored, view;
    } cases[] = {{0, 0, 0}, {0, 2, 2}, {0, 3, 3}, {1, 3, 0}, {1, 2, 0}};
    for (const auto& c : cases) {
        SetManager::Instance->CameraType(c.stored);
        EnterRace(Map::Type::One, c.carId);
        EXPECT_EQ(GameMgr::Instance->currentCameraParentIndex, c.view) << c.carId << " " << c.stored;
        EXPECT_EQ(GameMgr::Instance->tran, GameMgr::Instance->cameraParent[static_cast<size_t>(c.view)]);
    }
}

TEST_F(RaceControllerTest, AStoredCameraTypeThatIsNoViewStartsInView0) {
    // Views run from 0 to 3, so 7 falls back to view 0 and leaves exactly one warning.
    SetManager::Instance->CameraType(7);
    EnterRace();
    EXPECT_EQ(GameMgr::Instance->currentCameraParentIndex, 0);
    EXPECT_EQ(GameMgr::Instance->tran, PlayerCar()->cameraFollow1);
    EXPECT_EQ(Count(engine::LogLevel::Warning, "game"), 1);
}

TEST_F(RaceControllerTest, TheFourMountsAreTheCarsThreeAndTheScenesOwn) {
    EnterRace();
    const LineCarControl* car = PlayerCar();
    // The order is the view index. View 2 is the scene's mount and view 3 the car's third one, so
    // swapping the last two entries would change what the camera button and the stored setting
    // mean.
    const std::vector<engine::Weak<engine::Transform>> expected = {
        car->cameraFollow1, car->cameraFollow2, GamePlay::Instance->CameraFollow3, car->cameraFollow3};
    EXPECT_EQ(GameMgr::Instance->cameraParent, expected);
}

TEST_F(RaceControllerTest, CameraButtonGoesToTheNextViewAndWrapsFrom3To0) {
    EnterRace();
    GameMgr& gm = *GameMgr::Instance;
    // The race starts in view 0, so the first press gives 1; the fourth wraps to 0 and the fifth
    // shows that counting goes on from there.
    for (int expected : {1, 2, 3, 0, 1}) {
        gm.SetCameraParent();
        EXPECT_EQ(gm.currentCameraParentIndex, expected);
        EXPECT_EQ(gm.tran, gm.cameraParent[static_cast<size_t>(expected)]);
    }
}

TEST_F(RaceControllerTest, EachViewTiltsTheBodyItsOwnWay) {
    // The motorbike differs in z alone, -5 against 1.5. Index 4 has a tilt although there is no
    // fourth mount, while 3, 5 and -1 leave the body as it was.
    const struct {
        int index;
        bool moto;
        float y, x, z;  // 7 = untouched
    } cases[] = {{0, false, 3, 0, 1.5f}, {0, true, 3, 0, -5}, {1, false, 4, 2, 4}, {2, false, 5, 2, 4},
                 {3, false, 7, 7, 7},    {4, false, 4, 2, 4}, {5, false, 7, 7, 7}, {-1, false, 7, 7, 7}};
    for (const auto& c : cases) {
        EnterRace(Map::Type::One, c.moto ? 1 : 0);
        LineCarControl* car = PlayerCar();
        // 7 is a marker that no view sets, so finding it afterwards means the value was not
        // written.
        car->bodyRotationY = car->bodyRotationX = car->bodyRotationZ = 7;
        GameMgr::Instance->SetCarBodyRotate(c.index);
        EXPECT_EQ(car->bodyRotationY, c.y) << c.index;
        EXPECT_EQ(car->bodyRotationX, c.x) << c.index;
        EXPECT_EQ(car->bodyRotationZ, c.z) << c.index;
    }
}

TEST_F(RaceControllerTest, View3KeepsThePreviousViewsTilt) {
    EnterRace();
    GameMgr& gm = *GameMgr::Instance;
    // The overload with an index jumps to that view, while the one without steps to the next. View
    // 2 sets the tilt 5, 2, 4 that must still be there after view 3.
    gm.SetCameraParent(2);
    gm.SetCameraParent(3);
    EXPECT_EQ(gm.tran, PlayerCar()->cameraFollow3);
    EXPECT_EQ(PlayerCar()->bodyRotationY, 5);
    EXPECT_EQ(PlayerCar()->bodyRotationX, 2);
    EXPECT_EQ(PlayerCar()->bodyRotationZ, 4);
    // The pause screen's choice moves the mount but leaves the view index to the caller.
    EXPECT_EQ(gm.currentCameraParentIndex, 0);
}

TEST_F(RaceControllerTest, AViewOutsideTheMountsIsRefused) {
    EnterRace();
    // The mount in use before the call; a refused view must leave it alone instead of clearing it.
    engine::Transform* before = GameMgr::Instance->tran.get();
    // With four mounts the last valid index is 3, so 4 is the first one outside.
    GameMgr::Instance->SetCameraParent(4);
    EXPECT_EQ(GameMgr::Instance->tran, before);
    EXPECT_EQ(Count(engine::LogLevel::Warning, "game"), 1);
}

TEST_F(RaceControllerTest, TheCameraCarrierMovesToTheMountThenGlidesIntoIt) {
    EnterRace();
    engine::Transform& carrier = *PlayerCar()->cameraContnier;
    GameMgr& gm = *GameMgr::Instance;
    const Vector3 world = carrier.position();
    // The first call after a change of view just hangs the carrier under the new mount. Its world
    // position is kept, so the picture does not jump.
    gm.ChangeCameraPosition(0.02f);
    EXPECT_EQ(carrier.parent(), gm.tran);
    EXPECT_NEAR(Vector3::Distance(carrier.position(), world), 0, 1e-4f);

    // From here the local position is the distance still to go, as the mount is now the parent.
    const Vector3 offset = carrier.localPosition;
    gm.ChangeCameraPosition(0.02f);
    // A step of 0.02 closes a fifth of the gap: an offset of 5 units would become 4, then 3.2.
    EXPECT_NEAR(Vector3::Distance(carrier.localPosition, offset * 0.8f), 0, 1e-5f);

    // Far more calls than needed. Losing a fifth each time, a gap of 5 units drops below 0.001
    // after 39 calls.
    for (int i = 0; i < 200; ++i) gm.ChangeCameraPosition(0.02f);
    const Vector3 settled = carrier.localPosition;
    EXPECT_LE(settled.magnitude(), 0.001f);
    EXPECT_LT(engine::Quaternion::Angle(carrier.rotation(), gm.tran->rotation()), 0.5f);
    gm.ChangeCameraPosition(0.02f);
    // Exact equality on purpose: once settled, the carrier must stand still and not keep creeping.
    EXPECT_EQ(carrier.localPosition, settled);

    // A new view starts the sequence over, so the next call moves the carrier to the mount of view
    // 1.
    gm.SetCameraParent();
    gm.ChangeCameraPosition(0.02f);
    EXPECT_EQ(carrier.parent(), gm.cameraParent[1]);
}

// ---- The per-step update -----------------------------------------------------------------------

TEST_F(RaceControllerTest, GameUpdateCarriesTheRaceAlongWithTheCar) {
    EnterRace();
    engine::GameObject* nearMiss = engine::GameObject::Create("NearMiss");
    GameMgr& gm = *GameMgr::Instance;
    gm.triggerScoreCar = nearMiss;
    // The car is placed by hand and the update called directly, so the expected positions follow
    // from z = 510 alone.
    PlayerCar()->transform().SetPosition({3, 0.5f, 510});
    PlayerCar()->m_GearNum = 2;

    gm.GameUpdate(0.02f);
    EXPECT_EQ(nearMiss->transform().position(), Vector3(3, 0.5f, 510));
    // The spawn parent runs 100 ahead of the car, 510 + 100 = 610. Its x and y stay at the start
    // even though the car is at x = 3.
    EXPECT_EQ(gm.spawnParent->transform().position(), Vector3(kOrigin.x, kOrigin.y, 610));
    // Distance is measured from the start along z and turned from metres into kilometres.
    EXPECT_FLOAT_EQ(gm.distance, (510 - kOrigin.z) * 0.001f);
    // The scene's mount trails the car by 8.05, here at z = 501.95, and ignores the car's sideways
    // position.
    EXPECT_EQ(GamePlay::Instance->CameraFollow3->position(), Vector3(kOrigin.x, kOrigin.y + 7, 510 - 8.05f));
    // Gears are counted from zero inside the car, so gear 2 is shown as 3.
    EXPECT_EQ(GameInfoView::Instance->txtCurrentGear->text, "3");
    EXPECT_EQ(GameInfoView::Instance->txtCurrentSpeed->text, TextFormat::FormatSpeed(gm.currentSpeed));
}

TEST_F(RaceControllerTest, HighSpeedTimersCountFrom80AndTheStreakResetsBelow) {
    EnterRace();
    GameMgr& gm = *GameMgr::Instance;
    engine::GameObject& badge = GameInfoView::Instance->imgHighSpeed->gameObject();
    // The car's speed is in metres per second and the limit in km/h, hence the division by 3.6.
    // 80.5 lies just above the limit of 80.
    PlayerCar()->speed = 80.5f / 3.6f;
    // Ten steps of 0.02 add up to the 0.2 seconds expected of both timers.
    for (int i = 0; i < 10; ++i) gm.GameUpdate(0.02f);
    EXPECT_GE(gm.currentSpeed, 80);
    EXPECT_NEAR(gm.highSpeedAll, 0.2f, 1e-6f);
    EXPECT_NEAR(gm.highSpeedOnce, 0.2f, 1e-6f);
    EXPECT_TRUE(badge.activeSelf());
    EXPECT_EQ(GameInfoView::Instance->txtHighSpeed->text, "0.2");

    PlayerCar()->speed = 79.9f / 3.6f;
    gm.GameUpdate(0.02f);
    // Dropping under 80 ends the streak at once, while the total of the run keeps its 0.2.
    EXPECT_EQ(gm.highSpeedOnce, 0);
    EXPECT_NEAR(gm.highSpeedAll, 0.2f, 1e-6f);
    EXPECT_FALSE(badge.activeSelf());
}

TEST_F(RaceControllerTest, TheTankRefillsWhileTheButtonIsUpUpToTheCarsFuel) {
    EnterRace();
    GameMgr& gm = *GameMgr::Instance;
    LineCarControl* car = PlayerCar();
    // Slightly below full, so the first loop ends short of the limit and the second has to run
    // into it.
    car->Fuel = Stats().Fuel() - 0.05f;
    for (int i = 0; i < 10; ++i) gm.GameUpdate(0.02f);
    // Refilling gives 0.1 units a second: ten steps are 0.2 seconds and add 0.02, which cuts the
    // shortfall from 0.05 to 0.03.
    EXPECT_NEAR(car->Fuel, Stats().Fuel() - 0.03f, 1e-5f);
    EXPECT_FLOAT_EQ(Gauge()->fillAmount(), std::fmin(1.0f, car->Fuel * 0.1f));
    // One more second would add 0.1 where 0.03 is missing, so the tank has to stop exactly at the
    // car's own figure.
    for (int i = 0; i < 50; ++i) gm.GameUpdate(0.02f);
    EXPECT_EQ(car->Fuel, Stats().Fuel());
}

TEST_F(RaceControllerTest, UpdateScoreShowsTheScore) {
    EnterRace();
    GameMgr::Instance->score = 15;
    GameMgr::Instance->UpdateScore();
    EXPECT_EQ(GameInfoView::Instance->txtScore->text, "15");
}

// ---- Boost -------------------------------------------------------------------------------------

class BoostTest : public RaceControllerTest {
protected:
    // There are two flags of the same name. The controller's says that the button is held, the
    // car's that the boost is really running; with an empty tank the first is true and the second
    // false.
    void Boost(bool b) {
        GameMgr::Instance->useFull = b;  // as the HUD's button does
        GameMgr::Instance->CarFull(b);
    }
};

TEST_F(BoostTest, WithAnEmptyTankTheBoostIsRefusedAndTheTankStaysEmptyWhileHeld) {
    EnterRace();
    LineCarControl* car = PlayerCar();
    car->Fuel = 0;
    Boost(true);
    EXPECT_FALSE(car->useFull);
    EXPECT_FALSE(car->fullAudioSource->isPlaying());
    EXPECT_FALSE(car->flame->activeSelf());
    EXPECT_EQ(car->MaxSpeed, Stats().MaxSpeed());
    // Half a second with the button held. Refilling at 0.1 a second would have put 0.05 into the
    // tank by now, so the zero shows that holding blocks it.
    Steps(25);
    EXPECT_EQ(car->Fuel, 0);
    // The refused boost never added its 20 to the top speed, so the release must not take 20 away.
    Boost(false);
    EXPECT_EQ(car->MaxSpeed, Stats().MaxSpeed());
}

TEST_F(BoostTest, BoostBurnsTwoUnitsASecondAndReleaseGivesTheTopSpeedBack) {
    EnterRace();
    LineCarControl* car = PlayerCar();
    const float tank = car->Fuel;
    Boost(true);
    EXPECT_TRUE(car->useFull);
    EXPECT_TRUE(car->fullAudioSource->isPlaying());
    EXPECT_TRUE(car->flame->activeSelf());
    EXPECT_EQ(car->MaxSpeed, Stats().MaxSpeed() + 20);
    // Five steps are 0.1 seconds, which at two units a second burns 0.2.
    Steps(5);
    EXPECT_NEAR(car->Fuel, tank - 0.2f, 1e-5f);
    Boost(false);
    EXPECT_FALSE(car->useFull);
    EXPECT_FALSE(car->fullAudioSource->isPlaying());
    EXPECT_FALSE(car->flame->activeSelf());
    EXPECT_EQ(car->MaxSpeed, Stats().MaxSpeed());
}

TEST_F(BoostTest, ATankRunDryDuringTheBoostReturnsTheTopSpeedOnlyOnce) {
    EnterRace();
    LineCarControl* car = PlayerCar();
    // Each step burns 0.04, so 0.1 units last into the third step and the ten steps below run well
    // past the empty tank.
    car->Fuel = 0.1f;
    Boost(true);
    Steps(10);
    EXPECT_FALSE(car->useFull);
    // Not exactly zero, since the last burning step may overshoot: 0.1 less three times 0.04 is
    // -0.02.
    EXPECT_LE(car->Fuel, 0);
    EXPECT_EQ(car->MaxSpeed, Stats().MaxSpeed());
    // The top speed was given back when the tank ran dry. The button is released afterwards, and a
    // second subtraction of 20 would leave the car slower than its own figure.
    Boost(false);
    EXPECT_EQ(car->MaxSpeed, Stats().MaxSpeed());
}

// ---- Horn and brake lights ---------------------------------------------------------------------

TEST_F(RaceControllerTest, HornTogglesTheHeadLightsAndSounds) {
    EnterRace();
    engine::GameObject* lights = PlayerCar()->fontLight;
    ASSERT_NE(lights, nullptr);
    EXPECT_FALSE(lights->activeSelf());
    GameMgr::Instance->CarHorn();
    EXPECT_TRUE(lights->activeSelf());
    // The horn plays through the source shared with the button clicks, so its clip replaces the
    // last one there.
    engine::AudioSource* oneShot = SoundManager::Instance->btnAudioSource;
    ASSERT_NE(oneShot->clip, nullptr);
    EXPECT_EQ(oneShot->clip->name, "Car_Horn2");
    EXPECT_TRUE(oneShot->isPlaying());
    // The same call switches the lights off again; each use of the horn flips them.
    GameMgr::Instance->CarHorn();
    EXPECT_FALSE(lights->activeSelf());
}

TEST_F(RaceControllerTest, RearLightFollowsTheBrake) {
    EnterRace();
    GameMgr::Instance->SetCarRearLight(true);
    EXPECT_TRUE(PlayerCar()->rearLight->activeSelf());
    GameMgr::Instance->SetCarRearLight(false);
    EXPECT_FALSE(PlayerCar()->rearLight->activeSelf());
}

// ---- The Timer mode's clock --------------------------------------------------------------------

TEST_F(RaceControllerTest, TimerModeEndsAfterSixtySecondsOnTheResultsPage) {
    EnterRace(Map::Type::Timer);
    GameMgr& gm = *GameMgr::Instance;
    gm.score = 25;
    gm.coins = 14;
    const int wallet = PlayerManager::Instance->Coins();
    int steps = 0;
    // A finished run freezes time, which ends the loop. The limit of 4000 keeps a clock that never
    // ends from hanging the test.
    while (engine::Time::timeScale() > 0 && steps < 4000) {
        Steps(1);
        ++steps;
    }
    // Sixty seconds at fifty steps each. The count begins right after the race is entered, so the
    // clock also runs during the three-second countdown.
    EXPECT_EQ(steps, 3000);
    EXPECT_EQ(gm.time, 0);
    EXPECT_EQ(GameInfoView::Instance->txtTime->text, "0");
    // The flag stands for a crash, and running out of time does not set it.
    EXPECT_FALSE(gm.over);
    // Score2 is the record of the Timer mode.
    EXPECT_EQ(PlayerManager::Instance->Score2(), 25);
    EXPECT_EQ(PlayerManager::Instance->Coins(), wallet + 14);
    OverView& results = *OverView::Instance;
    EXPECT_TRUE(results.IsShown());
    EXPECT_TRUE(results.imgOver->gameObject().activeSelf());
    EXPECT_FALSE(results.imgBroken->gameObject().activeSelf());
    EXPECT_EQ(results.txtScore->text, "25");
    EXPECT_EQ(results.txtCoins->text, "14");
    EXPECT_EQ(results.txtHightScore->text, "25");
    EXPECT_TRUE(GameView::Instance->IsShown());  // the HUD stays under the results page
    EXPECT_TRUE(GameInfoView::Instance->IsShown());
}

TEST_F(RaceControllerTest, OneSecondInATimePickupAddsFiveSeconds) {
    EnterRace(Map::Type::Timer);
    GameMgr& gm = *GameMgr::Instance;
    // The timer falls from 1 to 0.5, and the shown seconds have not changed yet.
    Steps(25);  // half-way through the first second
    EXPECT_EQ(gm.time, 60);
    gm.addTime = true;
    // One more second crosses a single whole-second mark. The pickup's five seconds take the place
    // of the usual countdown by one there, so 60 becomes 65 and not 64.
    Steps(50);
    EXPECT_EQ(gm.time, 65);
    EXPECT_EQ(GameInfoView::Instance->txtTime->text, "65");
    EXPECT_NEAR(gm.timer, 0.5f, 1e-4f);
    gm.addTime = false;
    // Thirty steps are 0.6 seconds, just over the half second left on the timer, so exactly one
    // normal tick takes 65 to 64.
    Steps(30);
    EXPECT_EQ(gm.time, 64);
}

TEST_F(RaceControllerTest, OtherModesNeverRunTheClock) {
    for (Map::Type mode : {Map::Type::One, Map::Type::Two, Map::Type::No}) {
        EnterRace(mode);
        // One second longer than the Timer mode would last, so a running clock would have ended
        // the race.
        RunSeconds(61);
        EXPECT_EQ(GameMgr::Instance->time, 60) << static_cast<int>(mode);
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_FALSE(OverView::Instance->IsShown());
    }
}

TEST_F(RaceControllerTest, AfterACrashTheClockCannotEndTheRunAgain) {
    EnterRace(Map::Type::Timer);
    GameMgr& gm = *GameMgr::Instance;
    // With one second left, a clock that went on after the crash would reach zero within the three
    // seconds below, paying the coins again and bringing up the other page.
    gm.time = 1;
    gm.coins = 14;
    const int wallet = PlayerManager::Instance->Coins();
    // The flag is raised before the call, here and in the other crash cases, so the crash is
    // handled with the run already marked as over.
    gm.over = true;
    gm.CarCollisionOver();
    RunSeconds(3);  // the crash page's two seconds, then frozen
    EXPECT_EQ(gm.time, 1);
    EXPECT_EQ(PlayerManager::Instance->Coins(), wallet + 14);
    EXPECT_TRUE(OverView::Instance->imgCrashed->gameObject().activeSelf());
    EXPECT_FALSE(OverView::Instance->imgOver->gameObject().activeSelf());
}

// ---- A crash ends the run ----------------------------------------------------------------------

TEST_F(RaceControllerTest, ACrashStoresTheModesBestScorePaysAndFillsTheResults) {
    // A record changes when it is beaten: 40 leaves the 100 of mode One alone but replaces the 10
    // of mode Two. Mode No neither pays nor keeps a record.
    const struct {
        Map::Type mode;
        int bestBefore, bestAfter;
        bool pays;
    } cases[] = {{Map::Type::One, 100, 100, true},
                 {Map::Type::Two, 10, 40, true},
                 {Map::Type::Timer, 0, 40, true},
                 {Map::Type::No, 0, 0, false}};
    PlayerManager& player = *PlayerManager::Instance;
    player.Score0(100);
    player.Score1(10);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        EnterRace(c.mode);
        GameMgr& gm = *GameMgr::Instance;
        gm.score = 40, gm.coins = 30, gm.miss = 2, gm.distance = 0.25f, gm.highSpeedAll = 7.75f;
        gm.CarHorn();  // head lights on, so the crash has something to switch off
        const int wallet = player.Coins();
        // All three records are noted before the crash, because they carry over from row to row
        // and the crash may change the current mode's alone.
        const int scores[] = {player.Score0(), player.Score1(), player.Score2()};
        // Takes a traffic car out of the pool and onto the road, so the crash has a car to give
        // back.
        CarAI* hit = PoolW::Instance->GetAICar();

        gm.over = true;
        gm.CarCollisionOver(&hit->gameObject());

        EXPECT_FALSE(PlayerCar()->fontLight->activeSelf());
        EXPECT_FALSE(hit->gameObject().activeSelf());
        EXPECT_TRUE(PoolW::Instance->caraiActive.empty());
        EXPECT_EQ(player.Coins(), wallet + (c.pays ? 30 : 0));
        const int modeIndex = static_cast<int>(c.mode);
        for (int m = 0; m < 3; ++m) {
            const int now = m == 0 ? player.Score0() : m == 1 ? player.Score1() : player.Score2();
            EXPECT_EQ(now, m == modeIndex ? c.bestAfter : scores[m]) << "record " << m;
        }
        OverView& results = *OverView::Instance;
        EXPECT_EQ(results.txtScore->text, c.pays ? "40" : "");
        EXPECT_EQ(results.txtCoins->text, c.pays ? "30" : "");
        EXPECT_EQ(results.txtHightScore->text, c.pays ? std::to_string(c.bestAfter) : "");
        // 0.25 and 7.75 lie exactly halfway between two decimals, and the tie goes to the even
        // digit: down to 0.2 and up to 7.8.
        EXPECT_EQ(results.txtDistance->text, c.pays ? "0.2" : "");
        EXPECT_EQ(results.txtMiss->text, c.pays ? "2" : "");
        EXPECT_EQ(results.txtHighSpeed->text, c.pays ? "7.8" : "");
        // Every mode shows the crash page once the advert step is over (at once in this build).
        EXPECT_EQ(GameR::gameState, GameStateRyx::GAMEOVER);
        EXPECT_TRUE(results.IsShown());
        EXPECT_TRUE(results.imgCrashed->gameObject().activeSelf());
        // A crash hides the HUD, unlike the end by the clock, which leaves it up under the
        // results.
        EXPECT_FALSE(GameView::Instance->IsShown());
        EXPECT_FALSE(GameInfoView::Instance->IsShown());
    }
}

TEST_F(RaceControllerTest, AContinuedRunPaysOnlyWhatItEarnedSinceItsLastPayout) {
    // 28 coins by the first crash, 14 more after the continue; the second end comes by a crash or,
    // in the Timer mode, by the clock.
    const struct {
        Map::Type mode;
        bool secondByClock;
    } cases[] = {{Map::Type::One, false}, {Map::Type::Timer, false}, {Map::Type::Timer, true}};
    PlayerManager& player = *PlayerManager::Instance;
    for (const auto& c : cases) {
        // The number combines mode and ending, so the two Timer rows can be told apart in a
        // failure message.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.secondByClock);
        EnterRace(c.mode);
        GameMgr& gm = *GameMgr::Instance;
        const int wallet = player.Coins();
        gm.coins = 28;
        gm.over = true;
        gm.CarCollisionOver();
        EXPECT_EQ(player.Coins(), wallet + 28);

        gm.CotinueGame();
        // Added to the 28 and not set afresh, because the run keeps its coins over the continue
        // and ends with 42.
        gm.coins += 14;
        if (c.secondByClock) {
            gm.time = 1;
            // 55 steps, just past the one second left on the clock.
            RunSeconds(1.1f);
            ASSERT_TRUE(OverView::Instance->imgOver->gameObject().activeSelf())
                << "the clock did not end the run";
        } else {
            gm.over = true;
            gm.CarCollisionOver();
        }
        // The second payout is 42 - 28 = 14. Paying the whole total again would bring the wallet
        // to 70 more than at the start.
        EXPECT_EQ(player.Coins(), wallet + 42);
        EXPECT_EQ(OverView::Instance->txtCoins->text, "42");  // the results show the whole run's coins
    }
}

TEST_F(RaceControllerTest, AWallCrashWithoutATrafficCarReturnsNothingToThePool) {
    EnterRace();
    // A car that is on the road but has no part in the crash, so it must still be there
    // afterwards.
    CarAI* onRoad = PoolW::Instance->GetAICar();
    GameMgr::Instance->over = true;
    // Called without an object, as in a crash into something other than traffic.
    GameMgr::Instance->CarCollisionOver();
    EXPECT_TRUE(onRoad->gameObject().activeSelf());
    EXPECT_EQ(PoolW::Instance->caraiActive.size(), 1u);
    EXPECT_TRUE(OverView::Instance->IsShown());
}

// ---- Police ------------------------------------------------------------------------------------

TEST_F(RaceControllerTest, ACreatedPoliceCarWaitsInactiveForTheRace) {
    EnterRace();
    PoliceCar* police = GamePlay::Instance->policeCar;
    ASSERT_NE(police, nullptr);
    EXPECT_FALSE(police->gameObject().activeSelf());
    // The references are already in place while the car is inactive, so switching it on is all
    // that is left to do when it joins.
    EXPECT_EQ(police->player, PlayerCar());
    EXPECT_EQ(police->road, GamePlay::Instance->roads);
    EXPECT_EQ(police->roadWays, GamePlay::Instance->roadWay);
}

TEST_F(RaceControllerTest, PoliceJoinsTwentyBehindAt80AndIsNotPlacedAgainWhileActive) {
    EnterRace();
    PoliceCar* police = GamePlay::Instance->policeCar;
    PlayerCar()->speed = 20;  // 72 km/h
    Steps(5);
    EXPECT_FALSE(police->gameObject().activeSelf());

    // 72 and 90 km/h lie on either side of the limit of 80, and the change shows after a single
    // step.
    PlayerCar()->speed = 25;  // 90 km/h
    const float before = PlayerCar()->transform().position().z;
    Steps(1);
    const float after = PlayerCar()->transform().position().z;
    ASSERT_TRUE(police->gameObject().activeSelf());
    const Vector3 at = police->transform().position();
    EXPECT_EQ(at.x, kOrigin.x);
    EXPECT_EQ(at.y, kOrigin.y);
    // Placed from the car's z of this step, read before or after the car's own move (their order
    // within a step is not fixed).
    EXPECT_TRUE(std::fabs(at.z - (before - 20)) < 1e-4f || std::fabs(at.z - (after - 20)) < 1e-4f)
        << at.z << " " << before << " " << after;
    // It starts at least as fast as the player, or it would fall behind from its place twenty
    // metres back.
    EXPECT_GE(police->speed, 25);

    // Moved far ahead to show a second placement, which would drop it behind the car again. The
    // margin of 100 leaves room for both cars' own movement in the step.
    police->transform().SetPosition({kOrigin.x, 0, PlayerCar()->transform().position().z + 500});
    Steps(1);
    EXPECT_GT(police->transform().position().z, PlayerCar()->transform().position().z + 400);
}

TEST_F(RaceControllerTest, APoliceCarPlacedInTheSceneChasesFromTheStart) {
    // Has to be set before the race is entered, as the scene is built then.
    scenePolice = true;
    EnterRace();
    PoliceCar* police = GamePlay::Instance->policeCar;
    EXPECT_EQ(police->gameObject().name, "ScenePolice");
    EXPECT_TRUE(police->gameObject().activeSelf());
    EXPECT_EQ(police->player, PlayerCar());
    // A car created from the resource would carry this name, so finding none shows that the
    // scene's own car was used instead.
    EXPECT_EQ(engine->FindObject("PoliceCar(Clone)"), nullptr);
}

TEST_F(RaceControllerTest, WithoutAPoliceResourceTheRaceRunsWithoutPolice) {
    // Replaces the loader with one that returns nothing, so the load itself fails while the
    // resource name stays known.
    engine::Resources::Register("PoliceCar", [] { return std::shared_ptr<engine::Asset>(); });
    EnterRace();
    EXPECT_EQ(GamePlay::Instance->policeCar, nullptr);
    EXPECT_EQ(Count(engine::LogLevel::Warning, "game"), 1);
    // 90 km/h is above the joining speed, so the steps run through the moment at which a police
    // car would have been switched on.
    PlayerCar()->speed = 25;
    Steps(5);
    EXPECT_EQ(GamePlay::Instance->policeCar, nullptr);
}

// ---- Countdown ---------------------------------------------------------------------------------

TEST_F(RaceControllerTest, CountdownShowsEachObjectForOneSecondThenStartsTheRun) {
    engine::Time::SetTimeScale(0);  // as a frozen pause or results screen leaves it
    EnterRace();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // One digit for each object, 1 when shown: "010" means that g2 alone is visible.
    auto shown = [this] {
        std::string s;
        for (const char* g : {"g1", "g2", "g3"}) s += engine->FindObject(g)->activeSelf() ? '1' : '0';
        return s;
    };
    // Checked a few steps either side of each whole second.
    EXPECT_EQ(shown(), "100");
    // 48 steps, which stops just short of the first whole second. The following calls bring the
    // total to 53, 98, 103, 148 and 155 steps, that is 1.06, 1.96, 2.06, 2.96 and 3.1 seconds.
    RunSeconds(0.96f);
    EXPECT_EQ(shown(), "100");
    RunSeconds(0.1f);
    EXPECT_EQ(shown(), "010");
    RunSeconds(0.9f);
    EXPECT_EQ(shown(), "010");
    RunSeconds(0.1f);
    EXPECT_EQ(shown(), "001");
    RunSeconds(0.9f);
    // At 2.96 seconds the last object is still up, and the run must not start before it is gone.
    EXPECT_FALSE(GameMgr::Instance->start);
    RunSeconds(0.14f);
    EXPECT_TRUE(GameMgr::Instance->start);
    EXPECT_FALSE(engine->FindObject("Countdown")->activeSelf());
}

}  // namespace
