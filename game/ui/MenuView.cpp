#include "game/ui/MenuView.h"

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "game/core/CarManager.h"
#include "game/core/GameMgr.h"
#include "game/progress/PlayerManager.h"
#include "game/services/GameManager.h"
#include "game/ui/CarsView.h"
#include "game/ui/MessageWindow.h"
#include "game/ui/ScreenButtons.h"
#include "game/ui/ShareView.h"
#include "game/ui/StoreEntry.h"

namespace {

void OpenGarage() {
    if (auto* garage = CarsView::Instance) garage->ShowPanel();
}

// The shop's special-offer page when the scene has a shop; until then the garage, where the way
// through the shop would have ended.
void OpenGiftOffer() {
    if (StoreEntry::ShopAvailable())
        StoreEntry::ShowShopimgSpecialPanel();
    else
        OpenGarage();
}

}  // namespace

void MenuView::Awake() {
    PanelBase<MenuView>::Awake();
    constexpr const char* fix = "set it where the title menu is built";
    CD_WIRED(UIRoot, "MenuView", fix);
    CD_WIRED(messageWindow, "MenuView", fix);
    CD_WIRED(btnMore, "MenuView", fix);
    CD_WIRED(btnPlay, "MenuView", fix);
    CD_WIRED(btnExit, "MenuView", fix);
    CD_WIRED(btnGame1, "MenuView", fix);
    CD_WIRED(btnGame2, "MenuView", fix);

    RegisterBtn(btnMore, RegisterNull([this] { OnBtnMoreClick(); }));
    RegisterBtn(btnPlay, RegisterNull([this] { OnBtnPlayClick(); }));
    RegisterBtn(btnExit, RegisterNull([this] { OnBtnExitClick(); }));
    RegisterBtn(btnGame1, RegisterNum([this](int id) { OnBtnGameClick(id); }), 1);
    RegisterBtn(btnGame2, RegisterNum([this](int id) { OnBtnGameClick(id); }), 2);
    messageWindow->Init();
}

// A race or the results screen may have left time frozen; the garage runs in game time.
void MenuView::Start() {
    ShowPanel();
    engine::Time::SetTimeScale(1);
}

void MenuView::ShowPanel() {
    switch (GameMgr::bp) {
        case BackPanel::Normal:
            Show();
            break;
        case BackPanel::NextCar:
            CarManager::Get().GetNextCar();
            OpenGarage();
            break;
        case BackPanel::Cars:
        case BackPanel::CarUP:
            OpenGarage();
            break;
        case BackPanel::Gift:
            OpenGiftOffer();
            break;
    }
    GameManager::GameStart();
}

void MenuView::OnBtnMoreClick() {
    if (auto* share = ShareView::Instance) {
        share->ShowPanel();
        share->HideYesNo();
    }
}

// The first kGiftOffers presses of a process offer the gift packs the player lacks; every such press
// counts, owned packs or not.
void MenuView::OnBtnPlayClick() {
    ScreenButtons::Click();
    GameMgr& gm = GameMgr::Get();
    if (gm.showGiftNum < kGiftOffers) {
        Hide();
        ++gm.showGiftNum;
        const PlayerManager& player = PlayerManager::Get();
        const bool allPacks = player.Gift2() && player.Gift1() && player.Gift0();
        if (!allPacks && StoreEntry::ShopAvailable()) {
            StoreEntry::ShowShopimgSpecialPanel();
            return;
        }
    }
    OpenGarage();
    Hide();
}

// The quit confirmation follows the exit advert; the panel is looked up when the advert is done.
void MenuView::OnBtnExitClick() {
    ScreenButtons::Click();
    GameManager::ExitGame([] {
        if (auto* share = ShareView::Instance) share->ShowPanel();
    });
}

void MenuView::OnBtnGameClick(int id) {
    ScreenButtons::OpenSiblingGame(id);
}

void MenuView::OnBtnRankClick() {
    ScreenButtons::Click();
    GameManager::ShowLeaderboardsRequested(PlayerManager::Get().MaxScore(), 1);
}

void MenuView::OnBtnLevelClick() {
    ScreenButtons::Click();
    GameManager::ShowAchievementsRequested(PlayerManager::Get().MaxScore());
}
