#include "game/core/GameContext.h"

#include "engine/core/Assert.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "game/core/CarManager.h"
#include "game/core/GameMgr.h"
#include "game/core/ProcessScope.h"
#include "game/core/ResManager.h"
#include "game/progress/MapManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/SetManager.h"
#include "game/services/GameInterfaceImp.h"
#include "game/services/GameManager.h"

GameContext* GameContext::gameContext = nullptr;
static engine::StaticReset resetGameContext([] { GameContext::gameContext = nullptr; });

void GameContext::Awake() {
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    // A results or pause screen may have frozen time before the start scene was loaded again; the
    // copy that stops below must still thaw it, or the reloaded start scene would stand still.
    engine::Time::SetTimeScale(1);
    if (gameContext) {
        engine::Destroy(&gameObject());
        return;
    }
    gameContext = this;
    GameManager::SetPackage(kPackageName);
    GameInterface::SetInterface(std::make_shared<GameInterfaceImp>());

    // The catalogue reads each model's default paint while it is built, so carModels is wired first;
    // car 0 is the first current car, so there must be one.
    CD_ASSERT(!carModels.empty(),
              "GameContext.carModels is empty: give the start scene's context every car model");
    if (!CarManager::Instance) ProcessScope::Create<CarManager>(static_cast<int>(carModels.size()));
    if (!PlayerManager::Instance) ProcessScope::Create<PlayerManager>();
    if (!SetManager::Instance) ProcessScope::Create<SetManager>();
    if (!MapManager::Instance) ProcessScope::Create<MapManager>();
    if (!GameMgr::Instance) ProcessScope::Create<GameMgr>();
    if (!ResManager::Instance) ProcessScope::Create<ResManager>();
    engine::Time::SetTimeScale(1);
}

void GameContext::OnDestroy() {
    // The registration outlives nothing it points at: the car models and templates go with it.
    if (gameContext == this) gameContext = nullptr;
}
