// The results screen: the crash page and its freeze, the garage offers, the results page and its
// buttons, the time-out page, and a run continued by the reward hook.

#include <gtest/gtest.h>

#include <cmath>

#include "game/core/GameR.h"
#include "game/services/GameInterface.h"
#include "game/services/SocialAndroid.h"
#include "platform/host/HostBridge.h"
#include "platform/social/GameService.h"
#include "tests/game/race/RaceFixture.h"

using engine::UiDriver;

namespace {

// Ends a race by a crash or a time-out, then presses the screen's buttons by name and reads back
// pages, time scale and run figures. Most cases go through EnterRace, then Crash, then btnCancel
// (crash page to garage offers), then btnClose (offers to results), and that order matters because
// each button belongs to the page the previous one opened. The state under test sits in
// process-wide objects: GameMgr::Instance for the run, the static GameMgr::bp for the garage
// screen to open, and OverView::Instance for the pages. Scene loads asked for by a button show
// only after a further engine frame.
class ResultsTest : public RaceFixture {
protected:
    // A crash into nothing in particular, as the car's contact rule reports it.
    void Crash() {
        // Only the flag and the report are made here. The car's body stays non-kinematic and its
        // collider solid, so the car can go on sliding; a case that needs them changed does it by
        // hand.
        GameMgr::Instance->over = true;
        GameMgr::Instance->CarCollisionOver();
    }
    // A step is 0.02 s, so 1.9 s becomes 95 steps and 0.2 s becomes 10. Rounding instead of
    // truncating keeps a quotient that float division leaves just under a whole number from losing
    // a step.
    void RunSeconds(float seconds) { Steps(static_cast<int>(std::lround(seconds / 0.02f))); }
    // Looked up on each call, so it follows the instance through scene loads. It needs a loaded
    // race, as the pointer is dereferenced unchecked.
    static OverView& Screen() { return *OverView::Instance; }
    // A page also counts as hidden when a parent of it is switched off, for example when the whole
    // screen is hidden.
    static bool PageShown(engine::Image* page) { return page->gameObject().activeInHierarchy(); }
};

TEST_F(ResultsTest, TheCrashPageLetsTheSceneRunTwoSecondsThenFreezes) {
    EnterRace();
    Crash();
    EXPECT_TRUE(PageShown(Screen().imgCrashed));
    EXPECT_FALSE(GameView::Instance->IsShown());
    EXPECT_FALSE(GameInfoView::Instance->IsShown());
    const float z = PlayerCar()->transform().position().z;
    // 95 steps stop just short of the two seconds; the 10 steps further down bring the total to
    // 105, or 2.1 s, just past them.
    RunSeconds(1.9f);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_GT(PlayerCar()->transform().position().z, z);  // the car slides on behind the page
    RunSeconds(0.2f);
    EXPECT_EQ(engine::Time::timeScale(), 0);
}

TEST_F(ResultsTest, CancelThenCloseWalksToTheResultsWithTheGarageScreenSet) {
    EnterRace();
    Crash();
    // Starts from a value other than the expected one, so the later check for Cars passes only if
    // the walk through the pages sets it.
    GameMgr::bp = BackPanel::Normal;
    ASSERT_TRUE(UiDriver::Click("btnCancel"));
    EXPECT_FALSE(PageShown(Screen().imgCrashed));
    EXPECT_TRUE(PageShown(Screen().imgCarUp));
    ASSERT_TRUE(UiDriver::Click("btnClose"));
    EXPECT_FALSE(PageShown(Screen().imgCarUp));
    EXPECT_TRUE(PageShown(Screen().imgOver));
    EXPECT_EQ(GameMgr::bp, BackPanel::Cars);
    // One press runs all listeners of a button, so a listener added again while the pages open
    // would repeat its work; the count catches that.
    EXPECT_EQ(Screen().btnClose->onClick.listenerCount(), 2);
}

TEST_F(ResultsTest, GarageOffersSetTheGarageScreenAndLeaveForTheGarage) {
    const struct {
        const char* button;
        BackPanel panel;
    } cases[] = {{"btnGarageGift", BackPanel::Gift},
                 {"btnGarageNextCar", BackPanel::NextCar},
                 {"btnGarageUpCar", BackPanel::CarUP}};
    for (const auto& c : cases) {
        // Each row needs a new race, because the row before it ended in the garage scene.
        EnterRace();
        Crash();
        ASSERT_TRUE(UiDriver::Click("btnCancel"));
        ASSERT_TRUE(UiDriver::Click(c.button));
        // Read before the frame that loads the garage: the choice must already be stored when the
        // scene changes, and being static it outlives the race scene.
        EXPECT_EQ(GameMgr::bp, c.panel) << c.button;
        engine->Frame(0.02f);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Garage") << c.button;
    }
}

TEST_F(ResultsTest, MenuLoadsTheFirstSceneOfTheBuild) {
    EnterRace();
    Crash();
    ASSERT_TRUE(UiDriver::Click("btnCancel"));
    ASSERT_TRUE(UiDriver::Click("btnClose"));
    ASSERT_TRUE(UiDriver::Click("btnMenu"));
    engine->Frame(0.02f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 0);
    // The value was set by btnClose on the way here and must survive the load of the menu.
    EXPECT_EQ(GameMgr::bp, BackPanel::Cars);
}

TEST_F(ResultsTest, RestartReloadsTheRaceWithAFreshRun) {
    EnterRace();
    GameMgr& gm = *GameMgr::Instance;
    // Values that differ from a new run's, so that each zero below proves a reset.
    gm.score = 40, gm.coins = 20, gm.miss = 4, gm.distance = 1.5f, gm.highSpeedAll = 3;
    Crash();
    RunSeconds(2.1f);
    // Makes sure time really is frozen, otherwise the time scale of 1 after the restart would
    // prove nothing.
    ASSERT_EQ(engine::Time::timeScale(), 0);
    ASSERT_TRUE(UiDriver::Click("btnCancel"));
    ASSERT_TRUE(UiDriver::Click("btnClose"));
    ASSERT_TRUE(UiDriver::Click("overRestart"));
    // These checks run before any frame, so the press itself must unfreeze time and reset the
    // figures without waiting for the reload.
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(gm.over);
    EXPECT_EQ(gm.score, 0);
    EXPECT_EQ(gm.coins, 0);
    EXPECT_EQ(gm.distance, 0);
    EXPECT_EQ(gm.highSpeedAll, 0);
    EXPECT_EQ(gm.time, 60);
    EXPECT_FALSE(PlayerCar()->rigi->isKinematic);
    engine->Frame(0.02f);  // the reload
    engine->Frame(0.02f);  // its set-up
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, kRaceScene);
    // Unlike the other figures, the misses are checked only after the reload. gm was taken before
    // it, so the GameMgr object has to outlive the scene.
    EXPECT_EQ(gm.miss, 0);
    EXPECT_FALSE(OverView::Instance->IsShown());
    EXPECT_TRUE(GameView::Instance->IsShown());
}

TEST_F(ResultsTest, TimeOutOpensTheResultsPageFrozenAtOnceWithoutTheCrashPicture) {
    EnterRace(Map::Type::Timer);
    Screen().Show2();
    // No step runs between Show2 and this check, so the freeze cannot come from the crash page's
    // two-second delay.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(PageShown(Screen().imgOver));
    // Asks for the picture's own switch, because its place on the page is visible here and the
    // picture itself must be off.
    EXPECT_FALSE(Screen().imgBroken->gameObject().activeSelf());
    EXPECT_FALSE(PageShown(Screen().imgCrashed));
    EXPECT_TRUE(GameView::Instance->IsShown());
}

TEST_F(ResultsTest, ResultFiguresRoundToOneDecimalTiesToEven) {
    EnterRace();
    const struct {
        // 0.25 and 0.75 are exact in binary, so they are true ties: 0.25 goes down to the even 0.2
        // and 0.75 up to the even 0.8. Whole numbers lose their decimal, so 2.0 shows as "2".
        float value;
        const char* shown;
    } cases[] = {{0.25f, "0.2"}, {0.75f, "0.8"}, {2.0f, "2"}, {2.46f, "2.5"}, {0, "0"}};
    for (const auto& c : cases) {
        // The arguments are score, coins, high score, distance, misses and high speed; the four
        // whole numbers all differ, so a swapped pair would show in the texts below.
        Screen().UpdateOverInfo(1, 2, 3, c.value, 7, c.value);
        EXPECT_EQ(Screen().txtDistance->text, c.shown) << c.value;
        EXPECT_EQ(Screen().txtHighSpeed->text, c.shown) << c.value;
    }
    EXPECT_EQ(Screen().txtScore->text, "1");
    EXPECT_EQ(Screen().txtCoins->text, "2");
    EXPECT_EQ(Screen().txtHightScore->text, "3");
    EXPECT_EQ(Screen().txtMiss->text, "7");
}

TEST_F(ResultsTest, ScoreIsTheModesRecordAndMinusOneWithoutRecords) {
    PlayerManager& player = *PlayerManager::Instance;
    player.Score0(11);
    player.Score1(22);
    player.Score2(33);
    const struct {
        Map::Type mode;
        int score;
    } cases[] = {{Map::Type::One, 11}, {Map::Type::Two, 22}, {Map::Type::Timer, 33}, {Map::Type::No, -1}};
    for (const auto& c : cases) {
        // Changes the type of the current map in place; no race is needed, since Score is static
        // and reads the stored records.
        MapManager::Instance->currentMap->type = c.mode;
        EXPECT_EQ(OverView::Score(), c.score);
    }
}

TEST_F(ResultsTest, ResultsPageButtonsCallOutAndStay) {
    EnterRace(Map::Type::No);
    Crash();
    ASSERT_TRUE(UiDriver::Click("btnCancel"));
    ASSERT_TRUE(UiDriver::Click("btnClose"));
    // The service answers the sign-in itself: its dialog would cover the buttons this case presses.
    ASSERT_TRUE(platform::GameService::Instance);
    platform::GameService::Instance->settings.answer = platform::SignInAnswer::Refuse;
    // The order of the presses fixes the order of the recorded requests checked below.
    for (const char* button : {"overRank", "overLevel", "btnRate", "btnShare", "overGame1", "overGame2"}) {
        ASSERT_TRUE(UiDriver::Click(button)) << button;
        // The share sheet answers in its own window, drawn while time is frozen; the player closes it.
        if (platform::HostBridge::shareSheetOpen()) {
            ASSERT_TRUE(UiDriver::Click(platform::HostBridge::kShareClose));
        }
    }
    ASSERT_TRUE(SocialAndroid::socialAndroid);
    // The map type No has no record, so the score handed over for the ranking is -1.
    EXPECT_EQ(SocialAndroid::socialAndroid->tmpscore, -1);
    EXPECT_EQ(SocialAndroid::socialAndroid->showType, 1);  // the later request (GOALS) is the one waiting
    const auto& asked = platform::HostBridge::requests;
    // Six presses leave four requests: the rank and level buttons go to the game service, the
    // other four to the host.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].target, "market://details?id=com.korvane.cardrive");
    EXPECT_EQ(asked[1].kind, "share");
    EXPECT_EQ(asked[2].target, "market://details?id=com.korvane.siblingone");
    EXPECT_EQ(asked[3].target, "market://details?id=com.korvane.siblingtwo");
    EXPECT_TRUE(Screen().IsShown());
    const auto& lastSound = SoundManager::Instance->btnAudioSource->clip;
    EXPECT_TRUE(!lastSound || lastSound->name != "click");  // none of them clicks
}

TEST_F(ResultsTest, FreeAsksForARewardedVideo) {
    EnterRace();
    Crash();
    ASSERT_TRUE(UiDriver::Click("btnFree"));
    EXPECT_TRUE(HasLog("game", "Ryx++GetFreeCoint (host: a rewarded video for free coins)"));
    EXPECT_TRUE(HasLog("ads", "GetFreeCoins: no rewarded video is ready"));
    EXPECT_TRUE(Screen().IsShown());
}

TEST_F(ResultsTest, ARewardInTheRaceContinuesTheRunWithoutCoins) {
    EnterRace();
    GameMgr& gm = *GameMgr::Instance;
    gm.score = 35, gm.coins = 28, gm.miss = 5;
    Steps(20);
    // Taken before the crash. The equality checked later means that the 105 steps behind the crash
    // page take nothing off the clock.
    const int timeLeft = gm.time;
    Crash();
    PlayerCar()->rigi->isKinematic = true;  // as the car's contact rule leaves it
    PlayerCar()->collider->isTrigger = true;
    RunSeconds(2.1f);
    ASSERT_EQ(engine::Time::timeScale(), 0);
    // The crash must have moved the body away from its rest position, or finding it at zero after
    // the reward would prove nothing.
    ASSERT_NE(PlayerCar()->Body->localPosition, engine::Vector3::zero());
    const int wallet = PlayerManager::Instance->Coins();

    GameInterface::gameInterface->AddCoins(5000);

    // The 5000 coins are not paid out: during a crashed race the reward buys the continuation
    // instead.
    EXPECT_EQ(PlayerManager::Instance->Coins(), wallet);
    EXPECT_FALSE(Screen().IsShown());
    EXPECT_TRUE(GameView::Instance->IsShown());
    EXPECT_TRUE(GameInfoView::Instance->IsShown());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(gm.over);
    EXPECT_EQ(PlayerCar()->Body->localPosition, engine::Vector3::zero());
    EXPECT_FALSE(PlayerCar()->rigi->isKinematic);
    EXPECT_FALSE(PlayerCar()->collider->isTrigger);
    EXPECT_TRUE(PlayerCar()->lineCarAudio->source->isPlaying());
    // The run keeps its figures; when it ends it pays only the coins earned after the continue.
    EXPECT_EQ(gm.score, 35);
    EXPECT_EQ(gm.coins, 28);
    EXPECT_EQ(gm.miss, 5);
    EXPECT_EQ(gm.time, timeLeft);
    // Movement of the body left over from the crash would push it away from zero again within
    // these steps.
    Steps(10);
    EXPECT_EQ(PlayerCar()->Body->localPosition, engine::Vector3::zero());
}

TEST_F(ResultsTest, ARunContinuedBeforeTheCrashPageFreezesIsNeverFrozen) {
    EnterRace();
    Crash();
    RunSeconds(0.5f);
    GameInterface::gameInterface->AddCoins(5000);
    // The run continues after 0.5 s, and three more seconds pass the two-second mark, so a freeze
    // still pending from the crash would show here.
    RunSeconds(3);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
