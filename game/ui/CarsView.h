#pragma once
// The garage screen: the current car on a display stand with its four stats, browsing every car
// (locked ones too), buying it, upgrading each stat level by level with coins or diamonds,
// repainting it, and the way on to map select once it is owned. Around that: the wallet and the
// garage's shortcuts (shop, gift packs, ad removal, free coins, roulette, leaderboard, settings...).
//
// The shown car is always CarManager::currentCar, so the car on the stand when the player goes on is
// the car raced; the paint being previewed lives in CarManager::currentColor and is dropped by every
// car change. Every purchase is in the saved data before its message shows.
//
// The bonus roulette (imgBonus, bonus, btnBonus, btnBonusBack, btnBonusStart) is optional: without
// its page and its Bonus the roulette buttons say it is coming; every other widget must be wired
// (checked in Awake).

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelBase.h"

class Bonus;
class Car;
class PlayShare;

class CarsView : public PanelBase<CarsView> {
public:
    static constexpr int kPaintPrice = 500;      // coins
    static constexpr int kTopLevel = 4;          // upgrade levels run 0..4
    static constexpr float kSpeedBarFull = 200;  // km/h at a full speed bar
    static constexpr float kStatBarFull = 50;    // brake, fuel and acceleration at a full bar

    // The display.
    engine::GameObject* CarPos = nullptr;         // mount of the car model; its parent is the stand
    engine::Weak<engine::GameObject> CurrCarObj;  // runtime: the model on the stand
    engine::Weak<PlayShare> playShare;            // runtime: the shown model's paint holder
    engine::GameObject* objLock = nullptr;        // shown while the shown car is locked
    engine::GameObject* objNext = nullptr;        // shown while it is owned
    // Pages.
    engine::Image* imgData = nullptr;        // stats
    engine::Image* imgColor = nullptr;       // paint
    std::vector<engine::Button*> btnColors;  // paint swatches; each swatch's image colour is its paint
    // Stats.
    engine::Text* txtCarCoin = nullptr;  // price of the shown car
    engine::Text* txtMaxSpeed = nullptr;
    engine::Text* txtMaxFuel = nullptr;
    engine::Text* txtBrake = nullptr;
    engine::Text* txtAcc = nullptr;
    engine::Image* imgSpeed = nullptr;  // stat bars (filled images)
    engine::Image* imgBrake = nullptr;
    engine::Image* imgFuel = nullptr;
    engine::Image* imgAcc = nullptr;
    // Optional bars behind the stat bars, filled to the stat's value at the next level (equal to the
    // stat bar at the top level), so a player sees what an upgrade buys before paying.
    engine::Image* imgSpeedNext = nullptr;
    engine::Image* imgBrakeNext = nullptr;
    engine::Image* imgFuelNext = nullptr;
    engine::Image* imgAccNext = nullptr;
    engine::Text* txtSpeedUpCoins = nullptr;  // next level's price, or "Max"
    engine::Text* txtBrakeUpCoins = nullptr;
    engine::Text* txtFuelUpCoins = nullptr;
    engine::Text* txtAccUpCoins = nullptr;
    std::vector<engine::Image*> coinordiamond;  // currency icons beside the upgrade prices
    std::string coin;                           // sprite paths of the two currency icons
    std::string diamond;
    // Wallet.
    engine::Text* txtPlayerCoin = nullptr;
    engine::Text* txtPlayerTickets = nullptr;
    // Roulette page and its roulette (optional).
    engine::Image* imgBonus = nullptr;
    Bonus* bonus = nullptr;

    // Buttons.
    engine::Button* btnBack = nullptr;
    engine::Button* btnNext = nullptr;
    engine::Button* btnNextCar = nullptr;
    engine::Button* btnPreCar = nullptr;
    engine::Button* btnBuyCar = nullptr;
    engine::Button* btnGetFree = nullptr;
    engine::Button* btnColorClose = nullptr;
    engine::Button* btnRemoveAds = nullptr;
    engine::Button* btnUpSpeed = nullptr;
    engine::Button* btnUpBrake = nullptr;
    engine::Button* btnUpFuel = nullptr;
    engine::Button* btnUpAcc = nullptr;
    engine::Button* btnRank = nullptr;
    engine::Button* btnLevel = nullptr;
    engine::Button* btnColor = nullptr;
    engine::Button* btnApplyColor = nullptr;
    engine::Button* btnRate = nullptr;
    engine::Button* btnShare = nullptr;
    engine::Button* btnSet = nullptr;
    engine::Button* btnGame1 = nullptr;
    engine::Button* btnGame2 = nullptr;
    engine::Button* btnBonus = nullptr;       // optional
    engine::Button* btnBonusBack = nullptr;   // optional
    engine::Button* btnBonusStart = nullptr;  // optional
    engine::Button* btnOpenShopPanel1 = nullptr;
    engine::Button* btnOpenShopPanel2 = nullptr;
    engine::Button* btnGift = nullptr;

    void Awake() override;

    // Opening and closing.
    void ShowPanel();
    void Hide() override;  // hides the root and the display stand
    void UpdateCoin();
    void UpdateTickets();

    // The display.
    void ShowCurrCar();
    void ShowCar(int id, Car& carInfo);
    void UpdateInfo(const Car& car);
    void ShowCarColor();
    void ShowOrHideColor();
    void DestroyCar();

    // Buttons.
    void ShowNextCar();
    void ShowPreCar();
    void OnBtnBuyCarClick();
    void OnBtnUpSpeedClick();
    void OnBtnUpBrakeClick();
    void OnBtnUpFuelClick();
    void OnBtnUpAccClick();
    void ShowColor();
    void OnBtnColorClick(engine::Button* btn);
    void OnBtnApplyColorClick();
    void OnBtnColorCloseClick();
    void OnBtnBackClick();
    void OnBtnNextClick();
    void OnBtnRemoveAdsClick();
    void OnBtnRankClick();
    void OnBtnLevelClick();
    void OnBtnSetClick();
    void OnBtnGameClick(int id);
    void ShowBonus(bool b);
    void BonusStart();
    void OnBtnOpenShopClick();
    void OnBtnGiftClick();
};
