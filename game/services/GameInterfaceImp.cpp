/*
 * Routes a reward by the active scene's name: coins in "Garage", a continued run anywhere else,
 * where the amount is ignored.
 */
#include "game/services/GameInterfaceImp.h"

#include <string>

#include "engine/core/Scene.h"
#include "game/core/GameMgr.h"
#include "game/progress/PlayerManager.h"
#include "game/ui/CarsView.h"
#include "game/ui/MapView.h"
#include "game/ui/MessageWindow.h"
#include "game/ui/OverView.h"

void GameInterfaceImp::AddCoins(int coins) {
    if (engine::SceneManager::GetActiveScene().name != "Garage") {
        // A race pays no coins: the reward continues the crashed run.
        if (auto* over = OverView::Instance) over->HidePanel();
        GameMgr::Get().CotinueGame();
        return;
    }
    // The balance changes before the views refresh, so a view that reads it shows the new total;
    // absent views are skipped.
    PlayerManager::Get().AddCoins(coins);
    if (auto* garage = CarsView::Instance) garage->UpdateCoin();
    if (auto* maps = MapView::Instance) maps->UpdateCoins();
    if (auto* window = MessageWindow::Instance)
        window->ShowMessage("Got " + std::to_string(coins) + " Coins.");
}
