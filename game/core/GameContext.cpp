#include "game/core/GameContext.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "game/core/Car.h"
#include "game/core/CarManager.h"
#include "game/core/GameData.h"
#include "game/core/GameMgr.h"
#include "game/core/ProcessScope.h"
#include "game/core/ResManager.h"
#include "game/progress/MapManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/SetManager.h"
#include "game/services/GameInterfaceImp.h"
#include "game/services/GameManager.h"
#include "game/store/StoreClass.h"
#include "game/ui/CarsView.h"
#include "game/ui/ScreenButtons.h"
#include "game/ui/ShopView.h"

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

namespace {

// The shop closes into the garage after a diamond or gift grant; without a shop in the scene, the
// garage opens directly.
void CloseShopIntoGarage() {
    if (auto* shop = ShopView::Instance)
        shop->HidePanel();
    else if (auto* garage = CarsView::Instance)
        garage->ShowPanel();
}

void SetGiftOwned(int gift) {
    PlayerManager& player = PlayerManager::Get();
    switch (gift) {
        case 0:
            player.Gift0(true);
            break;
        case 1:
            player.Gift1(true);
            break;
        default:
            player.Gift2(true);
            break;
    }
}

}  // namespace

void GameContext::GetDia(const std::string& productId) {
    for (size_t i = 0; i < ShopView::kDiamondProducts.size(); ++i) {
        if (productId != ShopView::kDiamondProducts[i]) continue;
        const int amount = GameData::diamonds[i];
        PlayerManager::Get().AddTickets(amount);
        ScreenButtons::Say("Get " + std::to_string(amount) + " Diamonds");
        CloseShopIntoGarage();
        return;
    }
    if (productId == StoreClass::removeads) {
        PlayerManager::Get().RemoveAds(true);
        if (auto* garage = CarsView::Instance) garage->btnRemoveAds->gameObject().SetActive(false);
        ScreenButtons::Say("RemoveAds successfully");
        return;
    }
    for (int gift = 0; gift < ShopView::kGiftCount; ++gift) {
        if (productId != ShopView::kGiftProducts[static_cast<size_t>(gift)]) continue;
        CarManager& catalogue = CarManager::Get();
        for (int id : ShopView::GiftCars(gift))
            if (id < static_cast<int>(catalogue.cars.size()))
                catalogue.cars[static_cast<size_t>(id)]->Locked(false);
        SetGiftOwned(gift);
        ScreenButtons::Say("Get gift");
        CloseShopIntoGarage();
        return;
    }
    engine::Log::Info("store", "GetDia: \"" + productId + "\" is no product; nothing granted");
}
