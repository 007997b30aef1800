#include "game/services/GameManager.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/services/AdsManager.h"

namespace {

void NotAvailable(const std::string& operation) {
    engine::Log::Info("services", operation + ": the host service is not available in this build");
}

}  // namespace

void GameManager::GameStart() {
    SetGameState(GameStateRyx::MENU);
    engine::Log::Info("game", "Ryx++GameStart");
}

void GameManager::LoadGame(Action action) {
    SetGameState(GameStateRyx::GAMEPLAY);
    engine::Log::Info("game", "Ryx++LoadGame");
    AdsManager::ShowFullAds(std::move(action));
    AdsManager::HideBanner();
}

void GameManager::GamePause(Action action) {
    SetGameState(GameStateRyx::PAUSE);
    engine::Log::Info("game", "Ryx++GamePause");
    AdsManager::ShowFullAds(std::move(action));
}

void GameManager::GameOver(Action action) {
    SetGameState(GameStateRyx::GAMEOVER);
    engine::Log::Info("game", "Ryx++GameOver");
    AdsManager::ShowFullAds(std::move(action));
}

void GameManager::ExitMenu(Action action) {
    SetGameState(GameStateRyx::MENU);
    engine::Log::Info("game", "Ryx++ExitMenu");
    if (action) action();
}

void GameManager::ExitGame(Action action) {
    SetGameState(GameStateRyx::EXIT);
    engine::Log::Info("game", "Ryx++ExitGame");
    AdsManager::ShowFullAds(std::move(action));
}

void GameManager::GetFreeCoint() {
    engine::Log::Info("game", "Ryx++GetFreeCoint");
    AdsManager::GetFreeCoins();
}

void GameManager::RateGame() {
    NotAvailable("RateGame");
}
void GameManager::ShareOther() {
    NotAvailable("ShareOther");
}
void GameManager::OpenDownload(const std::string& pName) {
    NotAvailable("OpenDownload " + pName);
}

void GameManager::ShowLeaderboardsRequested(int maxlevel, int type) {
    NotAvailable("ShowLeaderboardsRequested " + std::to_string(maxlevel) + " " + std::to_string(type));
}

void GameManager::ShowAchievementsRequested(int maxlevel) {
    NotAvailable("ShowAchievementsRequested " + std::to_string(maxlevel));
}
