#pragma once
// The static facade the screens call at the moments that matter to the host: play, pause, game
// over, exit, the rewarded video, the store, sharing and the leaderboard. It records the coarse
// game state for the promotion display (GameR::gameState changes only here) and hands each
// continuation to the advert facade, which runs it once the advert step is over.
//
// The store, share and leaderboard operations go through U3dCall to the host (platform::HostBridge)
// and the game service (SocialAndroid); each leaves the player a visible answer in the window.

#include <functional>
#include <string>

#include "game/core/GameR.h"

class GameManager {
public:
    using Action = std::function<void()>;

    static void SetPackage(const std::string& pn) { GameR::packageName = pn; }
    static void SetGameState(GameStateRyx gs) { GameR::gameState = gs; }

    // Natural breaks; each records its state and logs "Ryx++<operation> (<what happened>)" under "game".
    static void GameStart();
    static void LoadGame(Action action);
    static void GamePause(Action action);
    static void GameOver(Action action);
    static void ExitMenu(Action action);  // no advert: runs `action` at once
    static void ExitGame(Action action);
    static void GetFreeCoint();  // a rewarded video; its reward arrives through GameInterface

    // Host bridge, through U3dCall.
    static void RateGame();
    static void ShareOther();
    static void OpenDownload(const std::string& pName);
    static void ShowLeaderboardsRequested(int maxlevel, int type);
    static void ShowAchievementsRequested(int maxlevel);
};
