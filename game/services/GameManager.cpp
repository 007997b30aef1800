#include "game/services/GameManager.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/services/AdsManager.h"
#include "game/services/U3dCall.h"

namespace {

// The host bridge's trace lines start with the game's own "Ryx++<operation>" text (the prefix is a
// tag of the original developers, not a word), kept so a search for it still finds them; the English
// after it says what happened.
void Trace(const char* ryx, const char* english) {
    engine::Log::Info("game", std::string(ryx) + " (" + english + ")");
}

}  // namespace

void GameManager::GameStart() {
    SetGameState(GameStateRyx::MENU);
    Trace("Ryx++GameStart", "host: the main menu is showing");
}

void GameManager::LoadGame(Action action) {
    SetGameState(GameStateRyx::GAMEPLAY);
    Trace("Ryx++LoadGame", "host: a race is starting");
    AdsManager::ShowFullAds(std::move(action));
    AdsManager::HideBanner();
}

void GameManager::GamePause(Action action) {
    SetGameState(GameStateRyx::PAUSE);
    Trace("Ryx++GamePause", "host: the race is paused");
    AdsManager::ShowFullAds(std::move(action));
}

void GameManager::GameOver(Action action) {
    SetGameState(GameStateRyx::GAMEOVER);
    Trace("Ryx++GameOver", "host: a crash ended the run");
    AdsManager::ShowFullAds(std::move(action));
}

void GameManager::ExitMenu(Action action) {
    SetGameState(GameStateRyx::MENU);
    Trace("Ryx++ExitMenu", "host: back to the menu");
    if (action) action();
}

void GameManager::ExitGame(Action action) {
    SetGameState(GameStateRyx::EXIT);
    Trace("Ryx++ExitGame", "host: the game is closing");
    AdsManager::ShowFullAds(std::move(action));
}

void GameManager::GetFreeCoint() {
    Trace("Ryx++GetFreeCoint", "host: a rewarded video for free coins");
    AdsManager::GetFreeCoins();
}

void GameManager::RateGame() {
    U3dCall::RateGame();
}

void GameManager::ShareOther() {
    U3dCall::ShareOther();
}

void GameManager::OpenDownload(const std::string& pName) {
    U3dCall::OpenDownload(pName);
}

void GameManager::ShowLeaderboardsRequested(int maxlevel, int type) {
    U3dCall::ShowLeaderboardsRequested(maxlevel, type);
}

void GameManager::ShowAchievementsRequested(int maxlevel) {
    U3dCall::ShowAchievementsRequested(maxlevel);
}
