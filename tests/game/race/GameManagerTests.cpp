// The host facade: the game state each natural break records, its log lines, the continuations
// (run at once: no advert network is in this process), and the bridges this build lacks.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameR.h"
#include "game/services/AdmobAds.h"
#include "game/services/AdsManager.h"
#include "game/services/GameManager.h"
#include "game/ui/MessageWindow.h"
#include "platform/ads/AdHost.h"
#include "tests/game/GameFixture.h"

namespace {

class GameManagerTest : public GameFixture {};

TEST_F(GameManagerTest, EachBreakRecordsItsStateLogsAndRunsItsContinuationOnce) {
    using Break = std::function<void(GameManager::Action)>;
    const struct {
        Break call;
        GameStateRyx state;
        const char* line;
    } cases[] = {
        {GameManager::LoadGame, GameStateRyx::GAMEPLAY, "Ryx++LoadGame (host: a race is starting)"},
        {GameManager::GamePause, GameStateRyx::PAUSE, "Ryx++GamePause (host: the race is paused)"},
        {GameManager::GameOver, GameStateRyx::GAMEOVER, "Ryx++GameOver (host: a crash ended the run)"},
        {GameManager::ExitMenu, GameStateRyx::MENU, "Ryx++ExitMenu (host: back to the menu)"},
        {GameManager::ExitGame, GameStateRyx::EXIT, "Ryx++ExitGame (host: the game is closing)"}};
    for (const auto& c : cases) {
        GameManager::SetGameState(GameStateRyx::NONE);
        int runs = 0;
        c.call([&] { ++runs; });
        EXPECT_EQ(GameR::gameState, c.state) << c.line;
        EXPECT_EQ(runs, 1) << c.line;
        EXPECT_TRUE(HasLog("game", c.line));
    }
}

TEST_F(GameManagerTest, ExitMenuRunsItsContinuationBeforeItReturns) {
    GameStateRyx seen = GameStateRyx::NONE;
    GameManager::ExitMenu([&] { seen = GameR::gameState; });
    EXPECT_EQ(seen, GameStateRyx::MENU);
}

TEST_F(GameManagerTest, GameStartRecordsTheMenu) {
    GameManager::SetGameState(GameStateRyx::GAMEOVER);
    GameManager::GameStart();
    EXPECT_EQ(GameR::gameState, GameStateRyx::MENU);
    EXPECT_TRUE(HasLog("game", "Ryx++GameStart (host: the main menu is showing)"));
}

TEST_F(GameManagerTest, LoadGameAlsoHidesTheBanner) {
    StartGame();
    platform::ads::AdHost::settings.fillRate = 1;
    platform::ads::AdHost::settings.loadDelaySeconds = 0;
    AdmobAds::showBanner();
    Frames(2);
    ASSERT_TRUE(AdmobAds::_bannerView->visible());
    GameManager::LoadGame([] {});
    EXPECT_FALSE(AdmobAds::_bannerView->visible());
}

TEST_F(GameManagerTest, AnEmptyContinuationIsSkipped) {
    GameManager::GameOver(nullptr);
    GameManager::ExitMenu(nullptr);
    EXPECT_EQ(GameR::gameState, GameStateRyx::MENU);
}

TEST_F(GameManagerTest, FreeCoinsAsksTheAdvertFacadeWhichHasNoVideo) {
    GameManager::GetFreeCoint();
    EXPECT_TRUE(HasLog("game", "Ryx++GetFreeCoint (host: a rewarded video for free coins)"));
    EXPECT_TRUE(HasLog("ads", "GetFreeCoins: no rewarded video is ready"));
}

TEST_F(GameManagerTest, HostBridgesSayTheyAreNotAvailable) {
    const GameStateRyx before = GameR::gameState;
    GameManager::RateGame();
    GameManager::ShareOther();
    GameManager::OpenDownload("com.korvane.siblingone");
    GameManager::ShowLeaderboardsRequested(120, 1);
    GameManager::ShowAchievementsRequested(71);
    const char* suffix = ": the host service is not available in this build";
    for (std::string op : {"RateGame", "ShareOther", "OpenDownload com.korvane.siblingone",
                           "ShowLeaderboardsRequested 120 1", "ShowAchievementsRequested 71"})
        EXPECT_TRUE(HasLog("services", op + suffix)) << op;
    EXPECT_EQ(GameR::gameState, before);
}

TEST_F(GameManagerTest, APlayerIsToldWhenAHostBridgeIsMissing) {
    engine::GameObject* popup = nullptr;
    engine::Text* text = nullptr;
    MessageWindow* window = nullptr;
    {
        engine::BuildScope scope;  // wired before it wakes, as a scene builds it
        popup = engine::GameObject::Create("MessageWindow");
        text = engine::GameObject::Create("Text", &popup->transform())->AddComponent<engine::Text>();
        window = popup->AddComponent<MessageWindow>();
        window->txt = text;
    }
    window->Init();
    GameManager::RateGame();
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(text->text, GameManager::kNotAvailable);
}

}  // namespace
