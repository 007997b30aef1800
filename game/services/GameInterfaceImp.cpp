#include "game/services/GameInterfaceImp.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/progress/PlayerManager.h"
#include "game/ui/MessageWindow.h"

void GameInterfaceImp::AddCoins(int coins) {
    if (engine::SceneManager::GetActiveScene().name != "Garage") {
        // Continuing a crashed run belongs to the race controller, which is not part of this build yet.
        engine::Log::Warning("services", "a reward outside the garage has no run to continue");
        return;
    }
    if (PlayerManager::Instance) PlayerManager::Instance->AddCoins(coins);
    if (MessageWindow::Instance) MessageWindow::Instance->ShowMessage("Got " + std::to_string(coins) + " Coins.");
}
