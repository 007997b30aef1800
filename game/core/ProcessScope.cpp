#include "game/core/ProcessScope.h"

#include "game/core/GameContext.h"
#include "game/core/GameMgr.h"
#include "game/core/GameR.h"
#include "game/core/LoadLevelUnDestroy.h"
#include "game/services/GameInterface.h"
#include "game/ui/MessageWindow.h"

std::vector<std::shared_ptr<void>>& ProcessScope::Owned() {
    static std::vector<std::shared_ptr<void>> owned;
    return owned;
}

std::vector<std::function<void()>>& ProcessScope::Resetters() {
    static std::vector<std::function<void()>> resetters;
    return resetters;
}

void ProcessScope::Reset() {
    auto& owned = Owned();
    while (!owned.empty()) owned.pop_back();  // last created first; each destructor clears its Instance
    auto resetters = std::move(Resetters());
    Resetters().clear();
    for (auto& reset : resetters) reset();

    GameR::packageName = "test";
    GameR::gameState = GameStateRyx::MENU;
    GameMgr::bp = BackPanel::Normal;
    GameContext::gameContext = nullptr;
    LoadLevelUnDestroy::Instance = nullptr;
    MessageWindow::Instance = nullptr;
    GameInterface::gameInterface.reset();
}
