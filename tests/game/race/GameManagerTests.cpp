// The host facade: the game state each natural break records, its log lines, the continuations
// (run at once: no advert network is in this process), and the host calls behind it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameR.h"
#include "game/services/AdmobAds.h"
#include "game/services/AdsManager.h"
#include "game/services/GameManager.h"
#include "game/services/Log.h"
#include "game/services/U3dCall.h"
#include "game/ui/MessageWindow.h"
#include "platform/ads/AdHost.h"
#include "platform/host/HostBridge.h"
#include "platform/host/HostNotice.h"
#include "tests/game/GameFixture.h"

namespace {

// Calls the static GameManager functions and reads their effects back from GameR::gameState, the
// log, the requests recorded by HostBridge and the message window. The breaks take a continuation,
// which has to run before the call returns, so the tests can check captured locals straight away.
// The later tests build their own small popup or console in place of a full scene, wiring the text
// inside a BuildScope before anything is shown on it.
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
        // Cleared before each row, so the state found afterwards must come from this call and not
        // from the row before.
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
    // The state is read inside the continuation, which proves that MENU is recorded before the
    // continuation runs. If it never ran, seen would stay NONE.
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
    // A fill rate of 1 and no load delay make the banner certain to arrive within the two frames
    // stepped below.
    platform::ads::AdHost::settings.fillRate = 1;
    platform::ads::AdHost::settings.loadDelaySeconds = 0;
    AdmobAds::showBanner();
    Frames(2);
    // The banner must be seen first, or the check after LoadGame would pass for one that never
    // appeared.
    ASSERT_TRUE(AdmobAds::_bannerView->visible());
    GameManager::LoadGame([] {});
    EXPECT_FALSE(AdmobAds::_bannerView->visible());
}

TEST_F(GameManagerTest, AnEmptyContinuationIsSkipped) {
    // The state must be recorded even with nothing to continue to; the second call leaves MENU
    // behind.
    GameManager::GameOver(nullptr);
    GameManager::ExitMenu(nullptr);
    EXPECT_EQ(GameR::gameState, GameStateRyx::MENU);
}

TEST_F(GameManagerTest, FreeCoinsAsksTheAdvertFacadeWhichHasNoVideo) {
    GameManager::GetFreeCoint();
    // The two log channels trace the request: GameManager logs it under game, then the advert side
    // answers under ads that it has no video.
    EXPECT_TRUE(HasLog("game", "Ryx++GetFreeCoint (host: a rewarded video for free coins)"));
    EXPECT_TRUE(HasLog("ads", "GetFreeCoins: no rewarded video is ready"));
}

TEST_F(GameManagerTest, StoreAndShareGoToTheHostWithoutChangingTheState) {
    // Set first because RateGame builds its store link from this package name, while OpenDownload
    // uses the one it is given.
    GameManager::SetPackage("com.korvane.cardrive");
    const GameStateRyx before = GameR::gameState;
    GameManager::RateGame();
    GameManager::ShareOther();
    GameManager::OpenDownload("com.korvane.siblingone");
    const auto& asked = platform::HostBridge::requests;
    // Requests are kept in the order they were made, and the size is asserted because the lines
    // below index into the list.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].target, "market://details?id=com.korvane.cardrive");
    EXPECT_EQ(asked[1].kind, "share");
    EXPECT_EQ(asked[2].target, "market://details?id=com.korvane.siblingone");
    EXPECT_EQ(GameR::gameState, before);
}

TEST_F(GameManagerTest, APlayerIsToldWhatTheHostDid) {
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
    GameManager::ShareOther();
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(text->text, U3dCall::kShared);
    // A link's fate is the host's own notice, not the game's message.
    GameManager::RateGame();
    ASSERT_TRUE(platform::HostNotice::Current());
    EXPECT_EQ(platform::HostNotice::Current()->txt->text,
              "Recorded, not opened: play.google.com/store/apps/details?id=" + GameR::packageName);
    // RateGame leaves the window's text as the share left it, so the two kinds of message do not
    // overwrite each other.
    EXPECT_EQ(text->text, U3dCall::kShared);
}

// The on-screen console: nothing without one in the scene; with one, every line after a line feed.
TEST_F(GameManagerTest, TheConsoleShowsEveryLineWrittenToIt) {
    ::Log::BugLog("before any console");  // no console: nothing happens
    engine::Text* text = nullptr;
    engine::GameObject* console = nullptr;
    {
        engine::BuildScope scope;
        console = engine::GameObject::Create("Console");
        text = engine::GameObject::Create("Text", &console->transform())->AddComponent<engine::Text>();
        console->AddComponent<::Log>()->text = text;
    }
    ASSERT_EQ(::Log::Instance, console->GetComponent<::Log>());
    // The line written before the console existed was not kept for it: the buffer starts empty.
    EXPECT_EQ(::Log::Instance->sb, "");
    ::Log::BugLog("first");
    ::Log::BugLog("second");
    EXPECT_EQ(text->text, "\nfirst\nsecond");
    engine::Destroy(console);
    // A frame is stepped after Destroy before Instance is checked. The last BugLog then runs with
    // no console again and only has to return.
    engine->Frame(0);
    EXPECT_EQ(::Log::Instance, nullptr);
    ::Log::BugLog("after it is gone");
}

}  // namespace
